/*
 * Sends the calls for the task list and its filters, address search, the recorded daily track and
 * the video-call log and archive. Replies made of lists are checked for their shape before a
 * record is read, so a malformed one reaches the error callback and does not look like an empty
 * list. The video-call operations differ: both outcomes of their flag reach success, as a text to
 * show. Two local helpers hold the readers that several methods share.
 */
#include "TaskListEndpoints.h"

#include "api/planning/ServerPlanningEventsResponse.h"
#include "api/replies/LocationsData.h"
#include "api/replies/TaskData.h"
#include "api/track/DailyTrackGeoJsonRequest.h"
#include "model/address/ServerAddressResponse.h"
#include "model/tasks/filters/TaskFiltersData.h"
#include "network/PathFiller.h"
#include "network/RestReplies.h"
#include "network/RestSender.h"
#include "network/filters/OutgoingTaskFilters.h"

#include <QJsonArray>

namespace {

using Type = InterceptingNetworkManager::Type;
using ReplyUse = InterceptingNetworkManager::ReplyUse;
using Session = InterceptingNetworkManager::Session;

} // namespace

// The object keeps a reference, so the sender has to outlive it.
TaskListEndpoints::TaskListEndpoints(RestSender &sender)
    : m_sender(sender)
{
}

void TaskListEndpoints::launchFiltersRequest(const Success<TaskFiltersData> &success, const ErrorCallback &error)
{
    // The keys come from the record type itself, so the shape check and the record's reader can be
    // kept in step in one place. At least one of the lists must be there; a missing one alone does
    // not fail the reply.
    m_sender.sendJson(QStringLiteral("/api/v1/actor/filters"), Type::GET,
                      RestReplies::readingListsRecord(TaskFiltersData::listKeys(), success, error), error);
}

void TaskListEndpoints::launchLocationsRequest(const OutgoingTaskFilters &filters,
                                               const Success<LocationsData> &success, const ErrorCallback &error)
{
    // A POST although it reads data, because the filters travel as the JSON body. The reply is
    // held to the list rule, so an object with none of the expected lists does not clear the
    // caller's tasks.
    m_sender.sendJson(QStringLiteral("/api/v1/actor/executions"), Type::POST,
                      RestReplies::readingListsRecord(LocationsData::listKeys(), success, error), error,
                      filters.toVariantMap());
}

void TaskListEndpoints::launchTaskRequest(int executionId, const Success<TaskData> &success, const ErrorCallback &error)
{
    // One task is read as a plain record, without the list check that the two calls above make.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/actor/executions/%1"), {executionId}), Type::GET,
                      RestReplies::readingRecord(success), error);
}

void TaskListEndpoints::launchGetMyEventsRequest(int, const QString &, const QString &,
                                                 const Success<QList<ServerPlanningEventsResponse>> &success,
                                                 const ErrorCallback &error)
{
    // The events' own form is not known to the client, so only the list's shape is read.
    m_sender.sendJson(QStringLiteral("/api/v1/events"), Type::GET,
                      RestReplies::listReply(RestReplies::replyArrayKey, error,
                                             [success](const QJsonObject &, const QJsonArray &) {
                                                 // The elements are not read: a valid reply gives a
                                                 // list with one default-built response, whether the
                                                 // array held none or five. The caller may take it as
                                                 // a sign that the call succeeded, not as a count of
                                                 // events.
                                                 if (success)
                                                     success({ServerPlanningEventsResponse()});
                                             }),
                      error);
}

namespace {

// Shared by both address searches, so they accept the same reply: a top-level array of objects. An
// empty array is a search without matches and ends in success.
JsonSuccessCallback readingAddresses(const RestApi::Success<QVector<ServerAddressResponse>> &success,
                                     const ErrorCallback &error)
{
    return RestReplies::listReply(RestReplies::replyArrayKey, error,
                                  [success](const QJsonObject &, const QJsonArray &items) {
                                      // The type's own list reader builds a QVector here, which is
                                      // why the generic readingList, which hands over a QList, is
                                      // not used.
                                      if (success)
                                          success(ServerAddressResponse::listFromJsonArray(items));
                                  });
}

/** Hands one of two texts by a flag of the reply; a missing flag counts as false. */
JsonSuccessCallback readingOutcome(const RestApi::Success<QString> &success, const QString &key,
                                   const QString &whenTrue, const QString &whenFalse)
{
    // Captures by value, because the key and the texts are arguments of a call that has ended when
    // the reply arrives. Capturing by reference would leave them dangling.
    return [=](const QJsonObject &reply, const RawHeaderPairs &) {
        // A false flag is an outcome and not an error, so it goes to success with the second text.
        // A flag that is not a JSON boolean, such as 1, also gives that second text.
        if (success)
            success(reply.value(key).toBool(false) ? whenTrue : whenFalse);
    };
}

} // namespace

void TaskListEndpoints::getAddresses(const QString &search, const Success<QVector<ServerAddressResponse>> &success,
                                     const ErrorCallback &error)
{
    // The search text goes as a query value, not as part of the path, so it needs no place in the
    // address.
    m_sender.sendJson(QStringLiteral("/api/v3/addresses/"), Type::GET, readingAddresses(success, error), error, {},
                      {{QStringLiteral("search"), search}});
}

void TaskListEndpoints::getAddressesByComponent(const QString &search, const QString &part,
                                                const Success<QVector<ServerAddressResponse>> &success,
                                                const ErrorCallback &error)
{
    // `part` goes to the server as given, next to the search text; no value is checked or replaced
    // here.
    m_sender.sendJson(QStringLiteral("/api/v3/addresses/components/"), Type::GET, readingAddresses(success, error),
                      error, {}, {{QStringLiteral("search"), search}, {QStringLiteral("part"), part}});
}

// Success carries no data: once a reply is delivered, its content is not looked at, and a
// "success": false in it would not be noticed. ReplyUse::Ignored tells the manager the same. The
// format in the query goes with the GeoJSON body, so the two have to change together.
void TaskListEndpoints::sendDailyTrack(const DailyTrackGeoJsonRequest &track, const std::function<void()> &success,
                                       const ErrorCallback &error)
{
    // Not cut by the end of the sign-in: the server may take the points all the same, and the use case deletes them
    // for the account that recorded them, wherever they lie by then, lest they go twice.
    m_sender.sendJson(QStringLiteral("/api/v1/daily_track"), Type::POST, RestReplies::ignoringReply(success), error,
                      track.toVariantMap(), {{QStringLiteral("format"), QStringLiteral("geo_json")}},
                      ReplyUse::Ignored, Session::Unbound);
}

void TaskListEndpoints::sendVksLogRequest(const QString &roomId, const QJsonObject &log,
                                          const Success<QString> &success, const ErrorCallback &error)
{
    // The log object is the body itself, with no key wrapped around it. A caller that must tell a
    // refused log from an accepted one sees only the text, as both arrive through success.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/actor/vks/%1/log"), {roomId}), Type::POST,
                      readingOutcome(success, QStringLiteral("success"), RestApi::tr("Лог успешно отправлен на сервер"),
                                     RestApi::tr("Лог не отправлен на сервер")),
                      error, log.toVariantMap());
}

void TaskListEndpoints::sendVksVideoRecordEmail(const QString &roomId, const QString &email,
                                                const Success<QString> &success, const ErrorCallback &error)
{
    // Here false means that the recording is accepted but still being processed, so the second
    // text speaks of a delay and not of a failure. The room id travels in the body, unlike in the
    // log call, where it is part of the path.
    m_sender.sendJson(
        QStringLiteral("/api/v1/actor/vks/archive_request"), Type::POST,
        readingOutcome(success, QStringLiteral("is_ready_to_send"), RestApi::tr("Запись успешно отправлена на сервер"),
                       RestApi::tr("Запись получена сервером для обработки. Отправка может занять время.")),
        error, {{QStringLiteral("room_id"), roomId}, {QStringLiteral("email"), email}});
}
