/*
 * Turns one JSON object into a submission record and compares two such records. fromJson reads
 * texts and the actor id straight from their keys, while each time key goes through
 * submissionTime, which takes a number or a text of digits and answers an invalid date-time for a
 * null, absent or out-of-range value. The results meet in one positional constructor call, so the
 * order of its arguments must stay in step with the constructor.
 */
#include "ServerSubmissionData.h"

#include "common/utils/JsonUtils.h"

#include <QJsonValue>
#include <QVariant>

#include <limits>

namespace {

// The largest count of seconds that still fits 64 bits after the multiplication by 1000:
// 9223372036854775807 / 1000 = 9223372036854775.
constexpr qint64 maxSeconds = std::numeric_limits<qint64>::max() / 1000;

/** Seconds since the epoch; a text of digits counts too, any other value gives the epoch itself. */
QDateTime submissionTime(const QJsonValue &value)
{
    // Without this early return a null or absent value would convert to 0 and pass for a real time
    // at the epoch.
    if (value.isNull() || value.isUndefined())
        return QDateTime();
    // A number beyond 64 bits gives 0 rather than an undefined cast.
    const qint64 seconds = value.isDouble() ? jsonTruncatedInt64(value) : value.toVariant().toLongLong();
    // Has to come before the multiplication, since signed overflow is undefined in C++.
    if (seconds > maxSeconds || seconds < -maxSeconds)
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000);
}

} // namespace

// Seven date-times stand side by side here, so two swapped arguments would still compile.
ServerSubmissionData::ServerSubmissionData(const QString &id, const QString &number, int actorId,
                                           const QString &status, const QDateTime &createdAt,
                                           const QDateTime &sentAt, const QDateTime &completedAt,
                                           const QDateTime &approvedAt, const QDateTime &considerationAt,
                                           const QDateTime &deliveredAt, const QDateTime &refusedAt,
                                           const QString &considerationStatus,
                                           const QList<ServerSubmissionDimensionData> &dimensions,
                                           const QString &noticeName, const QString &formName)
    : id(id)
    , number(number)
    , actorId(actorId)
    , status(status)
    , createdAt(createdAt)
    , sentAt(sentAt)
    , completedAt(completedAt)
    , approvedAt(approvedAt)
    , considerationAt(considerationAt)
    , deliveredAt(deliveredAt)
    , refusedAt(refusedAt)
    , considerationStatus(considerationStatus)
    , dimensions(dimensions)
    , noticeName(noticeName)
    , formName(formName)
{
}

ServerSubmissionData ServerSubmissionData::fromJson(const QJsonObject &json)
{
    const auto text = [&json](const char *key) { return json.value(QLatin1String(key)).toString(); };
    const auto time = [&json](const char *key) { return submissionTime(json.value(QLatin1String(key))); };
    return ServerSubmissionData(
        text("id"), text("number"), json.value(QLatin1String("actor_id")).toInt(), text("status"),
        time("created_at"), time("sent_at"), time("completed_at"), time("approved_at"), time("consideration_at"),
        time("delivered_at"), time("refused_at"), text("status"),
        ServerSubmissionDimensionData::listFromJson(json.value(QLatin1String("dimensions")).toArray()),
        text("notice_name"), text("form_name"));
}

bool ServerSubmissionData::operator==(const ServerSubmissionData &other) const
{
    // Dimensions compare as a list: the same pairs in another order make two submissions unequal.
    return id == other.id && number == other.number && actorId == other.actorId && status == other.status
        && createdAt == other.createdAt && sentAt == other.sentAt && completedAt == other.completedAt
        && approvedAt == other.approvedAt && considerationAt == other.considerationAt
        && deliveredAt == other.deliveredAt && refusedAt == other.refusedAt
        && considerationStatus == other.considerationStatus && dimensions == other.dimensions
        && noticeName == other.noticeName && formName == other.formName;
}
