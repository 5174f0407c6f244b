/*
 * Maps each activity operation to one HTTP request: it fills the path, splits the values between
 * body and query, and picks the reader that turns the reply into a record, a list, raw bytes or a
 * bare confirmation. Most paths start from one activity type and one appeal, which appealPath
 * builds. The object keeps no state besides the sender, so calls do not depend on each other here.
 * Where a reader can itself reject a reply, the error callback is passed twice, once to the reader
 * and once for the request.
 */
#include "ActivityEndpoints.h"

#include "api/activities/ServerActivityData.h"
#include "api/activities/ServerActivityEventsData.h"
#include "api/activities/ServerActivityPageData.h"
#include "api/activities/ServerEventData.h"
#include "api/activities/ServerVaskEventTasksData.h"
#include "api/activities/rooms/ServerCreateRoomVaskVKSData.h"
#include "api/activities/rooms/ServerGetRoomVaskVKSData.h"
#include "api/answers/ServerAnswersRequest.h"
#include "api/dimensions/DimensionsRequest.h"
#include "api/dimensions/VaskDimensionData.h"
#include "api/documents/ServerAttachmentData.h"
#include "api/documents/ServerRenderPaperTemplateResponce.h"
#include "api/notifications/PagingResponse.h"
#include "common/utils/JsonRecordReaders.h"
#include "network/JsonNetworkManager.h"
#include "network/PathFiller.h"
#include "network/RestReplies.h"
#include "network/RestSender.h"

#include <QJsonArray>

namespace {

using Type = InterceptingNetworkManager::Type;
using ReplyUse = InterceptingNetworkManager::ReplyUse;

// Shared by the plain and the filtered dimension search, whose replies have the same shape: the
// items lie under "content", and the paging values are read from the object around them. That is
// why the callback needs both the whole reply and the array.
JsonSuccessCallback dimensionsReply(const RestApi::Success<QList<VaskDimensionData>, PagingResponse> &success,
                                    const ErrorCallback &error)
{
    return RestReplies::listReply(
        QStringLiteral("content"), error, [success](const QJsonObject &reply, const QJsonArray &items) {
            if (success)
                success(jsonRecordList<VaskDimensionData>(items), PagingResponse::fromJson(reply));
        });
}

/** The path of an activity (appeal) with what follows it. */
QString appealPath(int activityTypeId, const QString &appealId, const QString &rest = QString())
{
    // The ending is joined to the pattern before the values are filled in, so it must be plain
    // text without placeholders of its own. Type 5, appeal "a1" and "/steps" give
    // /api/v1/actor/activity_type/5/appeals/a1/steps. Paths that need a third value call fillPath
    // directly.
    return fillPath(QStringLiteral("/api/v1/actor/activity_type/%1/appeals/%2") + rest, {activityTypeId, appealId});
}

} // namespace

// The sender is only referred to, so it has to live longer than this object.
ActivityEndpoints::ActivityEndpoints(RestSender &sender)
    : m_sender(sender)
{
}

// The plain search has no body: the whole request goes into the query.
void ActivityEndpoints::getVaskDimensions(const DimensionsRequest &request,
                                          const Success<QList<VaskDimensionData>, PagingResponse> &success,
                                          const ErrorCallback &error)
{
    m_sender.sendJson(QStringLiteral("/api/v1/actor/dimensions"), Type::GET, dimensionsReply(success, error), error, {},
                      request.toVariantMap());
}

// Uses the same path as the plain search but with POST, because the filters travel in the body.
// The values from toVariantMap still go in the query, as they do there.
void ActivityEndpoints::getVaskDimensionsWithFilter(const DimensionsRequest &request,
                                                    const Success<QList<VaskDimensionData>, PagingResponse> &success,
                                                    const ErrorCallback &error)
{
    m_sender.sendJson(QStringLiteral("/api/v1/actor/dimensions"), Type::POST, dimensionsReply(success, error), error,
                      request.filtersToVariantMap(), request.toVariantMap());
}

// Fetches one page of a type's appeals. The search and view type are sent even when empty, and the
// type goes both into the path and into the query.
void ActivityEndpoints::getActivitiesList(int activityTypeId, int page, const QString &search, const QString &viewType,
                                          const Success<QList<ServerActivityData>> &success, const ErrorCallback &error)
{
    m_sender.sendJson(
        fillPath(QStringLiteral("/api/v1/actor/activity_type/%1/appeals"), {activityTypeId}), Type::GET,
        RestReplies::listReply(QStringLiteral("content"), error,
                               [activityTypeId, success](const QJsonObject &reply, const QJsonArray &) {
                                   // The ready-made array is ignored because the page record reads
                                   // the whole reply and needs the activity type, which is passed
                                   // in from the request. Only its content is handed on, so the
                                   // caller gets no paging values and has to keep track of the
                                   // page number itself.
                                   if (success)
                                       success(ServerActivityPageData::fromJson(reply, activityTypeId).content);
                               }),
        error, {},
        {{QStringLiteral("activity_type_id"), activityTypeId},
         {QStringLiteral("page"), page},
         {QStringLiteral("search"), search},
         {QStringLiteral("view_type"), viewType}});
}

// Reads the reply with its own callback because ServerActivityData::fromJson takes the activity
// type as a second argument, which readingRecord is not given.
void ActivityEndpoints::getActivityCard(int activityTypeId, const QString &appealId,
                                        const Success<ServerActivityData> &success, const ErrorCallback &error)
{
    m_sender.sendJson(appealPath(activityTypeId, appealId), Type::GET,
                      [activityTypeId, success](const QJsonObject &reply, const RawHeaderPairs &) {
                          if (success)
                              success(ServerActivityData::fromJson(reply, activityTypeId));
                      },
                      error, {},
                      {{QStringLiteral("activity_type_id"), activityTypeId}, {QStringLiteral("id"), appealId}});
}

void ActivityEndpoints::getActivityEvents(int activityTypeId, const QString &appealId,
                                          const Success<ServerActivityEventsData> &success, const ErrorCallback &error)
{
    m_sender.sendJson(appealPath(activityTypeId, appealId, QStringLiteral("/steps")), Type::GET,
                      RestReplies::readingRecord(success), error);
}

// Asks for the steps of one event, where getActivityEvents asks for those of the whole appeal. The
// two subservice values go into the query even when they are empty.
void ActivityEndpoints::getEventTasks(int activityTypeId, const QString &appealId, const QString &eventId,
                                      const QString &subserviceGuid, const QString &subserviceId, bool offline,
                                      const Success<ServerVaskEventTasksData> &success, const ErrorCallback &error)
{
    QVariantMap query{{QStringLiteral("subservice_guid"), subserviceGuid},
                      {QStringLiteral("subservice_id"), subserviceId}};
    // An online request leaves the key out altogether; there is no opposite value to send.
    if (offline)
        query.insert(QStringLiteral("request_type"), QStringLiteral("offline"));
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/actor/activity_type/%1/appeals/%2/events/%3/steps"),
                               {activityTypeId, appealId, eventId}),
                      Type::GET, RestReplies::readingRecord(success), error, {}, query);
}

// The reply is a file and not JSON, so the request goes to the manager's getRaw directly. The base
// address and the interceptors' headers, which sendJson is not asked for elsewhere in this class,
// must therefore be passed by hand.
void ActivityEndpoints::getActivityDocument(const QString &documentId, const Success<QByteArray> &success,
                                            const ErrorCallback &error)
{
    m_sender.jsonManager()->getRaw(
        m_sender.baseUrl(), fillPath(QStringLiteral("/api/v1/actor/documents/%1"), {documentId}),
        [success](const QByteArray &bytes, const RawHeaderPairs &) {
            if (success)
                success(bytes);
        },
        error, {}, m_sender.jsonManager()->interceptorHeaders());
}

// A reply can arrive and still not confirm the completion. The inner error covers that case, and
// the outer one covers a request that failed.
void ActivityEndpoints::competeEvent(int activityTypeId, const QString &appealId, const QString &eventId,
                                     const std::function<void()> &success, const ErrorCallback &error)
{
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/actor/activity_type/%1/appeals/%2/events/%3/complete"),
                               {activityTypeId, appealId, eventId}),
                      Type::POST, RestReplies::confirmedReply(success, error), error);
}

// The reply's content plays no part here, so it is marked as ignored; competeEvent, by contrast,
// has to read it for the confirmation.
void ActivityEndpoints::completeAction(int activityTypeId, const QString &appealId,
                                       const std::function<void()> &success, const ErrorCallback &error)
{
    m_sender.sendJson(appealPath(activityTypeId, appealId, QStringLiteral("/complete")), Type::POST,
                      RestReplies::ignoringReply(success), error, {}, {}, ReplyUse::Ignored);
}

// The time is sent as the caller wrote it, without parsing or checking its format.
void ActivityEndpoints::updateActivityPlanTime(int activityTypeId, const QString &appealId, const QString &meetingTime,
                                               const std::function<void()> &success, const ErrorCallback &error)
{
    m_sender.sendJson(appealPath(activityTypeId, appealId, QStringLiteral("/meeting_plan")), Type::POST,
                      RestReplies::confirmedReply(success, error), error,
                      {{QStringLiteral("meeting_time"), meetingTime}});
}

// The answers form the body, while the subservice, entity and execution that they belong to go
// into the query. The execution id is a string here.
void ActivityEndpoints::sendAnswersToVask(int activityTypeId, const QString &appealId, const QString &subserviceGuid,
                                          int standardEntityId, const QString &executionId,
                                          const ServerAnswersRequest &answers, const Success<ServerEventData> &success,
                                          const ErrorCallback &error)
{
    m_sender.sendJson(appealPath(activityTypeId, appealId, QStringLiteral("/steps/update")), Type::PUT,
                      RestReplies::readingRecord(success), error, answers.toVariantMap(),
                      {{QStringLiteral("subservice_guid"), subserviceGuid},
                       {QStringLiteral("standard_entity_id"), standardEntityId},
                       {QStringLiteral("execution_id"), executionId}},
                      // Its answer is recorded for the account that sent it, whatever became of the sign-in meanwhile.
                      InterceptingNetworkManager::ReplyUse::Read, InterceptingNetworkManager::Session::Unbound);
}

// The path names neither activity nor appeal, so anything that ties the file to one has to be
// inside the body.
void ActivityEndpoints::uploadDocumentToVask(QHttpMultiPart *body, const Success<ServerAttachmentData> &success,
                                             const ErrorCallback &error)
{
    m_sender.sendUpload(QStringLiteral("/api/v1/actor/document_files"), Type::POST, body,
                        RestReplies::readingRecord(success), error);
}

// The three room calls share one path and differ by verb: POST creates the room, GET reads it and
// DELETE closes it.
void ActivityEndpoints::createRoomVaskVKS(int activityTypeId, const QString &appealId,
                                          const Success<ServerCreateRoomVaskVKSData> &success,
                                          const ErrorCallback &error)
{
    m_sender.sendJson(appealPath(activityTypeId, appealId, QStringLiteral("/room")), Type::POST,
                      RestReplies::readingRecord(success), error);
}

void ActivityEndpoints::getRoomVaskVKSInfo(int activityTypeId, const QString &appealId,
                                           const Success<ServerGetRoomVaskVKSData> &success, const ErrorCallback &error)
{
    m_sender.sendJson(appealPath(activityTypeId, appealId, QStringLiteral("/room")), Type::GET,
                      RestReplies::readingRecord(success), error);
}

void ActivityEndpoints::closeRoomVaskVKS(int activityTypeId, const QString &appealId,
                                         const std::function<void()> &success, const ErrorCallback &error)
{
    m_sender.sendJson(appealPath(activityTypeId, appealId, QStringLiteral("/room")), Type::DELETE,
                      RestReplies::confirmedReply(success, error), error);
}

// The print form is a third path value, so the path is filled directly and not through appealPath.
void ActivityEndpoints::vaskGetPaperTemplate(int activityTypeId, const QString &appealId, const QString &printFormId,
                                             const Success<ServerRenderPaperTemplateResponce> &success,
                                             const ErrorCallback &error)
{
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/actor/activity_type/%1/appeals/%2/print_forms/%3"),
                               {activityTypeId, appealId, printFormId}),
                      Type::GET, RestReplies::readingRecord(success), error);
}
