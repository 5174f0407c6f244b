/*
 * Turns the server's JSON for a video meeting plan into plain values. The factory reads each key,
 * passes the three time texts through one helper that brings them into a fixed range, and hands
 * everything to the constructor. Missing keys raise no error: they end as 0 or an empty text.
 */
#include "VksMeetingRequest.h"

#include <QDateTime>
#include <QJsonValue>

namespace {

// The server's times are ISO texts; they are kept as unsigned 32-bit seconds, which is what the
// task cache stores, so times outside that range read as its largest value.
qint64 secondsFromIsoText(const QJsonValue &value)
{
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODate);
    // A missing key, a JSON number or a malformed text lands here, because toString() then gives a
    // text that does not parse; 0 therefore means "no time".
    if (!time.isValid())
        return 0;
    const qint64 seconds = time.toSecsSinceEpoch();
    constexpr qint64 outOfRange = 4294967295LL;
    // One second before the epoch gives -1 and is stored as 4294967295, while 60 seconds after it
    // gives 60.
    if (seconds < 0 || seconds >= outOfRange)
        return outOfRange;
    return seconds;
}

} // namespace

VksMeetingRequest::VksMeetingRequest(int actorId, qint64 createdAt, int executionId, int id,
                                     qint64 meetingTime, const QString &status, qint64 updatedAt)
    : actorId(actorId)
    , createdAt(createdAt)
    , executionId(executionId)
    , id(id)
    , meetingTime(meetingTime)
    , status(status)
    , updatedAt(updatedAt)
{
}

VksMeetingRequest VksMeetingRequest::fromJson(const QJsonObject &json)
{
    return VksMeetingRequest(json.value(QLatin1String("actor_id")).toInt(0),
                             secondsFromIsoText(json.value(QLatin1String("created_at"))),
                             json.value(QLatin1String("execution_id")).toInt(0),
                             json.value(QLatin1String("id")).toInt(0),
                             secondsFromIsoText(json.value(QLatin1String("meeting_time"))),
                             json.value(QLatin1String("status")).toString(),
                             secondsFromIsoText(json.value(QLatin1String("updated_at"))));
}

bool VksMeetingRequest::operator==(const VksMeetingRequest &other) const
{
    return actorId == other.actorId && createdAt == other.createdAt
        && executionId == other.executionId && id == other.id && meetingTime == other.meetingTime
        && status == other.status && updatedAt == other.updatedAt;
}
