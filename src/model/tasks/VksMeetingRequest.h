#pragma once

#include <QJsonObject>
#include <QString>

/** The plan of a video meeting of an execution; times are seconds since the epoch. */
struct VksMeetingRequest
{
    int actorId = 0;
    qint64 createdAt = 0;
    int executionId = 0;
    int id = 0;
    qint64 meetingTime = 0;
    QString status;
    qint64 updatedAt = 0;

    VksMeetingRequest() = default;
    VksMeetingRequest(int actorId, qint64 createdAt, int executionId, int id, qint64 meetingTime,
                      const QString &status, qint64 updatedAt);

    /** Reads the whole meeting-plan reply or a task's "vks_meeting_request" object. */
    static VksMeetingRequest fromJson(const QJsonObject &json);

    bool operator==(const VksMeetingRequest &other) const;
    bool operator!=(const VksMeetingRequest &other) const { return !(*this == other); }
};
