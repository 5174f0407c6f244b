/*
 * Turns operations on an execution, its answers, its attachments and its paper templates into
 * single REST requests. A method fills the ids into a path, picks the HTTP verb and passes the
 * sender a reader from RestReplies that stands between the raw reply and the typed success
 * callback. Requests with fields go through sendJson, multipart bodies through sendUpload. Nothing
 * is remembered between calls, so the order in which an execution is assigned, answered or
 * cancelled is up to the caller. What differs from method to method is mainly the reader, the
 * reply use and whether the request is tied to the sign-in.
 */
#include "ExecutionEndpoints.h"

#include "api/answers/ServerAnswersRequest.h"
#include "api/answers/ServerBackupsRequest.h"
#include "api/documents/ServerAttachmentData.h"
#include "api/documents/ServerGeneratePaperTemplateResponce.h"
#include "api/documents/ServerPaperTemplateData.h"
#include "api/documents/ServerPaperTemplateRequest.h"
#include "api/documents/ServerRenderPaperTemplateResponce.h"
#include "api/planning/RejectionReasonRequest.h"
#include "api/planning/ServerPlanningTimeRequest.h"
#include "api/replies/RejectionReasonResponse.h"
#include "model/content/ApiTaskUpdateFieldsData.h"
#include "model/reply/ServerReserveData.h"
#include "model/reply/progress/ServerAnswerResponseData.h"
#include "model/tasks/VksMeetingRequest.h"
#include "network/PathFiller.h"
#include "network/RestReplies.h"
#include "network/RestSender.h"

#include <QJsonArray>

namespace {

using Type = InterceptingNetworkManager::Type;
using ReplyUse = InterceptingNetworkManager::ReplyUse;
using Session = InterceptingNetworkManager::Session;

} // namespace

ExecutionEndpoints::ExecutionEndpoints(RestSender &sender)
    : m_sender(sender)
{
}

void ExecutionEndpoints::getExecution(int executionId, const HandedOver<ServerReserveData> &success,
                                      const ErrorCallback &error)
{
    // The id takes the place of %1: execution 42 asks for "/api/v1/executions/42/questions".
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/questions"), {executionId}), Type::GET,
                      RestReplies::readingHandedOver(success), error);
}

void ExecutionEndpoints::assignTask(int executionId, bool backup, const HandedOver<ServerReserveData> &success,
                                    const ErrorCallback &error)
{
    // The flag travels in the second map; the first, which carries the request's fields in calls
    // such as cancelAssignedTask, stays empty. The two positions are not interchangeable. The
    // reply is read as in getExecution, so a caller can handle both results the same way.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/actor/executions/%1/assign"), {executionId}), Type::PUT,
                      RestReplies::readingHandedOver(success), error, {}, {{QStringLiteral("backup"), backup}});
}

void ExecutionEndpoints::cancelAssignedTask(int executionId, const RejectionReasonRequest &request,
                                            const Success<ApiTaskUpdateFieldsData> &success, const ErrorCallback &error)
{
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/actor/executions/%1/cancel"), {executionId}), Type::PUT,
                      RestReplies::readingRecord(success), error, request.toVariantMap());
}

void ExecutionEndpoints::getRejectionReasons(const Success<QList<RejectionReasonResponse>> &success,
                                             const ErrorCallback &error)
{
    // No execution id is sent, so the list does not depend on a particular task. The error
    // callback is passed twice, once to the reader and once to the sender, which gives both a way
    // to report a failure.
    m_sender.sendJson(QStringLiteral("/api/v1/executions/rejection_reasons"), Type::GET,
                      RestReplies::readingList(success, error), error);
}

void ExecutionEndpoints::sendAnswers(int executionId, const ServerAnswersRequest &request,
                                     const Success<ServerAnswerResponseData> &success, const ErrorCallback &error)
{
    // Not cut by the end of the sign-in: the server may take the answers all the same, and the use case records its
    // answer for the account that sent them, lest they go twice.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/answers"), {executionId}), Type::POST,
                      RestReplies::readingAnswerReply(success), error, request.toVariantMap(), {}, ReplyUse::Read,
                      Session::Unbound);
}

void ExecutionEndpoints::sendBackups(int executionId, const ServerBackupsRequest &request,
                                     const Success<ServerAnswerResponseData> &success, const ErrorCallback &error)
{
    // Shares the reply reader with sendAnswers but does not ask for Session::Unbound, so the
    // sender's default decides how the end of the sign-in affects it.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/backups"), {executionId}), Type::POST,
                      RestReplies::readingAnswerReply(success), error, request.toVariantMap());
}

void ExecutionEndpoints::updatePlannedTaskTime(int executionId, const ServerPlanningTimeRequest &request,
                                               const std::function<void()> &success, const ErrorCallback &error)
{
    // The reader and ReplyUse::Ignored belong together: success takes no value, and the reply's
    // content is not wanted. If a caller ever needs something from the reply, both have to change.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/plan"), {executionId}), Type::POST,
                      RestReplies::ignoringReply(success), error, request.toVariantMap(), {}, ReplyUse::Ignored);
}

void ExecutionEndpoints::meetingPlan(int executionId, int meetingTime, const Success<VksMeetingRequest> &success,
                                     const ErrorCallback &error)
{
    // The same path serves meetingPlanUpdate, and only the verb tells the two apart: POST here
    // with a time, PUT there with a status. The time is passed on as given, with no range check or
    // conversion.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/meeting_plan"), {executionId}), Type::POST,
                      RestReplies::readingRecord(success), error, {}, {{QStringLiteral("meeting_time"), meetingTime}});
}

void ExecutionEndpoints::meetingPlanUpdate(int executionId, const QString &status,
                                           const Success<VksMeetingRequest> &success, const ErrorCallback &error)
{
    // The status text goes out unchecked, so the caller must supply a value the server knows.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/meeting_plan"), {executionId}), Type::PUT,
                      RestReplies::readingRecord(success), error, {}, {{QStringLiteral("status"), status}});
}

void ExecutionEndpoints::uploadPhoto(int executionId, int questionComponentId, QHttpMultiPart *body,
                                     const Success<ServerAttachmentData> &success, const ErrorCallback &error)
{
    // In sendUpload the component id sits in the first map, right after the callbacks, whereas
    // sendJson calls here put single values in the second. The empty map and ReplyUse::Read are
    // spelled out because C++ arguments are positional and Session comes last. As with
    // sendAnswers, Session::Unbound lets the upload outlive the sign-in. The multipart body is not
    // deleted here; its lifetime is a matter between the caller and sendUpload.
    m_sender.sendUpload(fillPath(QStringLiteral("/api/v1/executions/%1/images"), {executionId}), Type::POST, body,
                        RestReplies::readingRecord(success), error,
                        {{QStringLiteral("question_component_id"), questionComponentId}}, {}, ReplyUse::Read,
                        Session::Unbound);
}

void ExecutionEndpoints::uploadAudio(int executionId, int questionComponentId, QHttpMultiPart *body,
                                     const Success<ServerAttachmentData> &success, const ErrorCallback &error)
{
    // Differs from uploadPhoto only in the path, so a change to how component ids or sessions are
    // sent belongs in both.
    m_sender.sendUpload(fillPath(QStringLiteral("/api/v1/executions/%1/audios"), {executionId}), Type::POST, body,
                        RestReplies::readingRecord(success), error,
                        {{QStringLiteral("question_component_id"), questionComponentId}}, {}, ReplyUse::Read,
                        Session::Unbound);
}

void ExecutionEndpoints::uploadVideo(int executionId, QHttpMultiPart *body,
                                     const Success<ServerAttachmentData> &success, const ErrorCallback &error)
{
    // The path ends in a slash, unlike those of the other three uploads. HTTP treats the two
    // spellings as different addresses, so trimming it for uniformity would change the request. No
    // component id is sent: the path ties the video to the execution alone.
    m_sender.sendUpload(fillPath(QStringLiteral("/api/v1/executions/%1/videos/"), {executionId}), Type::POST, body,
                        RestReplies::readingRecord(success), error, {}, {}, ReplyUse::Read, Session::Unbound);
}

void ExecutionEndpoints::uploadDocument(int executionId, QHttpMultiPart *body,
                                        const Success<ServerAttachmentData> &success, const ErrorCallback &error)
{
    // Like a video, the document is tied to the execution as a whole and not to one question
    // component.
    m_sender.sendUpload(fillPath(QStringLiteral("/api/v1/executions/%1/document_file"), {executionId}), Type::POST,
                        body, RestReplies::readingRecord(success), error, {}, {}, ReplyUse::Read, Session::Unbound);
}

void ExecutionEndpoints::getPapersTemplates(int executionId, const Success<QList<ServerPaperTemplateData>> &success,
                                            const ErrorCallback &error)
{
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/paper_templates"), {executionId}), Type::GET,
                      RestReplies::readingList(success, error), error);
}

void ExecutionEndpoints::generatePapersTemplates(int executionId, int templateId, const ServerBackupsRequest &request,
                                                 const Success<ServerGeneratePaperTemplateResponce> &success,
                                                 const ErrorCallback &error)
{
    // The order of the ids matters: execution 7 and template 3 give
    // "/api/v1/executions/7/paper_templates/3". The body has the same type as that of sendBackups.
    // The reader is told which reply field holds the document's address, and gets the error
    // callback as well.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/paper_templates/%2"), {executionId, templateId}),
                      Type::PUT, RestReplies::documentReply(QStringLiteral("document_url"), success, error), error,
                      request.toVariantMap());
}

void ExecutionEndpoints::renderPaperTemplates(const ServerPaperTemplateRequest &request,
                                              const Success<ServerRenderPaperTemplateResponce> &success,
                                              const ErrorCallback &error)
{
    // The only v3 path here, and one without an execution: the template id comes from the request
    // itself, whose map is also sent. The address is looked up under "url", not "document_url" as
    // in generatePapersTemplates, so the two readers cannot be swapped.
    m_sender.sendJson(
        fillPath(QStringLiteral("/api/v3/paper_templates/%1/render_paper_template"), {request.templateId}), Type::POST,
        RestReplies::documentReply(QStringLiteral("url"), success, error), error, request.toVariantMap());
}
