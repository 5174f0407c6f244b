/*
 * Ties an entity value to the ids of its attachments, as plain data read from JSON.
 */
#pragma once

#include <QJsonObject>
#include <QList>

/** The attachment entries one entity value refers to, inside a project component parameters entry. */
struct ServerEntityValueAttachmentsData
{
    int entityValueId = 0;
    QList<int> attachmentIds;

    ServerEntityValueAttachmentsData() = default;
    ServerEntityValueAttachmentsData(int entityValueId, const QList<int> &attachmentIds)
        : entityValueId(entityValueId)
        , attachmentIds(attachmentIds)
    {
    }

    static ServerEntityValueAttachmentsData fromJson(const QJsonObject &json);

    bool operator==(const ServerEntityValueAttachmentsData &other) const
    {
        /* List equality depends on order: attachment ids 1, 2 and 2, 1 make two unequal records
           even for the same entity value. */
        return entityValueId == other.entityValueId && attachmentIds == other.attachmentIds;
    }
    bool operator!=(const ServerEntityValueAttachmentsData &other) const { return !(*this == other); }
};
