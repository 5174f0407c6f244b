#pragma once

#include "model/content/attachments/AttachmentLocation.h"
#include "model/kinds/ComponentType.h"

#include <QMetaType>
#include <QString>

/** One file attached to an answer: photo, video, audio or document (table "fileattachmentdata"). */
class AttachmentItem
{
public:
    int id = 0;
    /** Local file path or address. */
    QString fileUrl;
    QString serverUrl;
    ComponentType type = ComponentType(ComponentType::Unknown);
    int serverId = 0;
    int executionId = 0;
    /** False only for an attachment read back from the table. */
    bool isFresh = true;
    bool uploaded = false;
    bool fromServer = false;
    int componentId = 0;
    AttachmentLocation location;
    QString sExecutionId;

    AttachmentItem() = default;
    AttachmentItem(int id, const QString &fileUrl, const QString &serverUrl, const ComponentType &type,
                   int serverId, int executionId, bool isFresh, bool uploaded, bool fromServer, int componentId,
                   const AttachmentLocation &location, qint64 size, int distance, const QString &sExecutionId)
        : id(id)
        , fileUrl(fileUrl)
        , serverUrl(serverUrl)
        , type(type)
        , serverId(serverId)
        , executionId(executionId)
        , isFresh(isFresh)
        , uploaded(uploaded)
        , fromServer(fromServer)
        , componentId(componentId)
        , location(location)
        , sExecutionId(sExecutionId)
        , m_size(size)
        , m_distance(distance)
    {
    }

    qint64 size() const { return m_size; }
    void setSize(qint64 size) { m_size = size; }
    /** The server holds the file: it is recorded as uploaded, with the address the server gave. */
    bool isOnServer() const { return uploaded && !serverUrl.isEmpty(); }
    int distance() const { return m_distance; }
    void setDistance(int distance) { m_distance = distance; }

    bool operator==(const AttachmentItem &other) const
    {
        return id == other.id && fileUrl == other.fileUrl && serverUrl == other.serverUrl && type == other.type
            && serverId == other.serverId && executionId == other.executionId && isFresh == other.isFresh
            && uploaded == other.uploaded && fromServer == other.fromServer && componentId == other.componentId
            && location == other.location && m_size == other.m_size && m_distance == other.m_distance
            && sExecutionId == other.sExecutionId;
    }
    bool operator!=(const AttachmentItem &other) const { return !(*this == other); }

private:
    /** Bytes; 0 when unknown, as the table reader gives it. */
    qint64 m_size = 0;
    /** Metres between the task's point and the photo's; -1 until the distance check measures it. */
    int m_distance = -1;
};

Q_DECLARE_METATYPE(AttachmentItem)
