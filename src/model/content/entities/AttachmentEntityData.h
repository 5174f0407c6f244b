#pragma once

#include <QString>
#include <QVariant>

/** A file attached to an entity value (table "attachmententitydata"). */
struct AttachmentEntityData
{
    QVariant id;
    QString url;
    int executionId = 0;
    int componentId = 0;
    int entityValueId = 0;
    QString sExecutionId;

    AttachmentEntityData() = default;
    AttachmentEntityData(const QVariant &id, const QString &url, int executionId, int componentId,
                         int entityValueId, const QString &sExecutionId)
        : id(id)
        , url(url)
        , executionId(executionId)
        , componentId(componentId)
        , entityValueId(entityValueId)
        , sExecutionId(sExecutionId)
    {
    }

    /** The local file once downloaded. */
    void setUrl(const QString &newUrl) { url = newUrl; }

    bool operator==(const AttachmentEntityData &other) const
    {
        return id == other.id && url == other.url && executionId == other.executionId
            && componentId == other.componentId && entityValueId == other.entityValueId
            && sExecutionId == other.sExecutionId;
    }
    bool operator!=(const AttachmentEntityData &other) const { return !(*this == other); }
};
