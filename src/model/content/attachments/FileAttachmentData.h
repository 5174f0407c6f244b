/*
 * Holds one stored file row in memory and turns it into the AttachmentItem the rest of the model
 * works with. The row keeps coordinates and creation time as separate fields, which the conversion
 * joins into one AttachmentLocation. Equality covers every field, so two rows of the same file
 * differ as soon as one of them is marked uploaded.
 */
#pragma once

#include "model/content/attachments/AttachmentItem.h"
#include "model/kinds/ComponentType.h"

#include <QDateTime>
#include <QList>
#include <QString>

/** A stored file of an attachment answer (table "fileattachmentdata"). */
struct FileAttachmentData
{
    int id = 0;
    int componentId = 0;
    QString fileUrl;
    /** Address on the server once uploaded. */
    QString serverUrl;
    ComponentType type;
    int serverId = 0;
    int executionId = 0;
    bool uploaded = false;
    bool fromServer = false;
    /** Columns "latitude", "longitude". */
    QList<double> coordinates;
    QDateTime creationDateTime;
    QString sExecutionId;

    /* Leaves the ids at 0, both flags false, the coordinates empty and the date invalid, so the
       location built from such a row reports isEmpty(). */
    FileAttachmentData() = default;
    /* Neighbouring parameters share types (fileUrl and serverUrl, uploaded and fromServer), so
       swapped arguments still compile; keep to this order. */
    FileAttachmentData(int id, int componentId, const QString &fileUrl, const QString &serverUrl,
                       const ComponentType &type, int serverId, int executionId, bool uploaded, bool fromServer,
                       const QList<double> &coordinates, const QDateTime &creationDateTime,
                       const QString &sExecutionId)
        : id(id)
        , componentId(componentId)
        , fileUrl(fileUrl)
        , serverUrl(serverUrl)
        , type(type)
        , serverId(serverId)
        , executionId(executionId)
        , uploaded(uploaded)
        , fromServer(fromServer)
        , coordinates(coordinates)
        , creationDateTime(creationDateTime)
        , sExecutionId(sExecutionId)
    {
    }

    /** A row read back is no fresh capture; its size and distance are not stored. */
    AttachmentItem toAttachmentItem() const
    {
        /* The arguments go by position and not in this struct's order: componentId comes after
           fromServer here, but second in the constructor above. The constants false, 0 and -1 fill
           in what the row does not hold. */
        return AttachmentItem(id, fileUrl, serverUrl, type, serverId, executionId, false, uploaded, fromServer,
                              componentId, AttachmentLocation(coordinates, creationDateTime), 0, -1,
                              sExecutionId);
    }

    bool operator==(const FileAttachmentData &other) const
    {
        /* Coordinates are compared as exact doubles, so a value rounded on its way through storage
           makes two rows unequal. */
        return id == other.id && componentId == other.componentId && fileUrl == other.fileUrl
            && serverUrl == other.serverUrl && type == other.type && serverId == other.serverId
            && executionId == other.executionId && uploaded == other.uploaded && fromServer == other.fromServer
            && coordinates == other.coordinates && creationDateTime == other.creationDateTime
            && sExecutionId == other.sExecutionId;
    }
    bool operator!=(const FileAttachmentData &other) const { return !(*this == other); }
};
