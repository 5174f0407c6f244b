/*
 * Plain value record of a meeting request, compared field by field. A default-made one has
 * vksRequestId 0 and so counts as no request.
 */
#pragma once

#include <QString>

/** The stored meeting request of a task; vksRequestId 0 means the task has none. */
struct VksMeetingRequestDbItem
{
    int executionId = 0; // the task's key, not the request's own execution id
    int actorId = 0;
    qint64 createdAt = 0;
    int executionIdInsideStruct = 0;
    int vksRequestId = 0;
    qint64 meetingTime = 0;
    QString status;
    qint64 updatedAt = 0;

    VksMeetingRequestDbItem() = default;
    // The first two arguments are both int, as are the fourth and fifth, so swapped ids still
    // compile; keep to the field order.
    VksMeetingRequestDbItem(int executionId, int actorId, qint64 createdAt,
                            int executionIdInsideStruct, int vksRequestId, qint64 meetingTime,
                            const QString &status, qint64 updatedAt)
        : executionId(executionId), actorId(actorId), createdAt(createdAt),
          executionIdInsideStruct(executionIdInsideStruct), vksRequestId(vksRequestId),
          meetingTime(meetingTime), status(status), updatedAt(updatedAt)
    {
    }

    // Covers all eight fields, so two records that differ only in updatedAt are unequal. A field
    // added to the struct has to be added here too.
    bool operator==(const VksMeetingRequestDbItem &other) const
    {
        return executionId == other.executionId && actorId == other.actorId
            && createdAt == other.createdAt
            && executionIdInsideStruct == other.executionIdInsideStruct
            && vksRequestId == other.vksRequestId && meetingTime == other.meetingTime
            && status == other.status && updatedAt == other.updatedAt;
    }
    bool operator!=(const VksMeetingRequestDbItem &other) const { return !(*this == other); }
};
