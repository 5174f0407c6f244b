/*
 * Stands between the application and RestApi: it builds the request, starts the call, and passes
 * the reply through a check from RecordReplyChecks where one applies, then through a conversion to
 * the application's own types. A failed request and a rejected reply end in the same error
 * callback, so callers handle one kind of failure. Uploads first build a multi-part body and stop
 * before sending if there is none. The small helpers in the unnamed namespaces carry the common
 * logging and conversion steps, while the methods near the end mostly forward to the endpoint.
 */
#include "ApiRepository.h"

#include "api/account/ProfileSchemaResponse.h"
#include "api/account/ServerProfileResponse.h"
#include "api/account/UpdatePasswordRequest.h"
#include "api/account/UpdateProfileRequest.h"
#include "api/activities/ServerActivityData.h"
#include "api/activities/ServerActivityEventsData.h"
#include "api/activities/ServerDocumentFileJournalData.h"
#include "api/activities/ServerEventData.h"
#include "api/activities/ServerVaskEventTasksData.h"
#include "api/activities/rooms/ServerCreateRoomVaskVKSData.h"
#include "api/activities/rooms/ServerGetRoomVaskVKSData.h"
#include "api/answers/ServerAnswersRequest.h"
#include "api/answers/ServerBackupsRequest.h"
#include "api/auth/ServerAgentDataHeaderResponse.h"
#include "api/auth/ServerAgentDataResponse.h"
#include "api/auth/ServerCredentialsRequest.h"
#include "api/auth/SierAuthJsons.h"
#include "api/auth/SignInConversion.h"
#include "api/dimensions/DimensionsRequest.h"
#include "api/dimensions/VaskDimensionData.h"
#include "api/documents/ServerAddDocumentRequest.h"
#include "api/documents/ServerAttachmentData.h"
#include "api/documents/ServerGeneratePaperTemplateResponce.h"
#include "api/documents/ServerPaperTemplateData.h"
#include "api/documents/ServerPaperTemplateRequest.h"
#include "api/documents/ServerRenderPaperTemplateResponce.h"
#include "api/injunctions/ServerInjunctionData.h"
#include "api/injunctions/ServerViolationData.h"
#include "api/injunctions/ServerViolationDocumentData.h"
#include "api/notices/ServerFormData.h"
#include "api/notices/ServerNoticeData.h"
#include "api/notices/ServerSubmissionData.h"
#include "api/notifications/NotificationData.h"
#include "api/notifications/PagingResponse.h"
#include "api/planning/LatestVersionInfo.h"
#include "api/planning/RejectionReasonRequest.h"
#include "api/planning/ServerPlanningEventsResponse.h"
#include "api/planning/ServerPlanningTimeRequest.h"
#include "api/replies/LocationsData.h"
#include "api/replies/RejectionReasonResponse.h"
#include "api/replies/TaskData.h"
#include "api/signing/ServerActorEsiaOidRequest.h"
#include "api/signing/ServerSignDocumentsRequest.h"
#include "api/signing/ServerSignSignersResponse.h"
#include "api/support/IssueItem.h"
#include "api/support/ReportRequest.h"
#include "api/support/SupportProject.h"
#include "api/support/SupportSystemInfo.h"
#include "model/account/AgentDataHeader.h"
#include "model/account/ProfileData.h"
#include "model/address/ServerAddressResponse.h"
#include "model/content/ApiTaskUpdateFieldsData.h"
#include "model/content/attachments/AttachmentItem.h"
#include "model/content/attachments/SupportAttachmentItem.h"
#include "model/convert/ReserveDataConversion.h"
#include "model/reply/ServerReserveData.h"
#include "model/reply/progress/ServerAnswerResponseData.h"
#include "model/reply/signing/ServerSignDocumentsResponse.h"
#include "model/reply/vask/ServerVaskReserveData.h"
#include "model/tasks/MarkersDataItem.h"
#include "model/tasks/VksMeetingRequest.h"
#include "model/tasks/documents/PaperTemplateItem.h"
#include "model/tasks/filters/FiltersItem.h"
#include "model/tasks/filters/TaskFiltersData.h"
#include "model/tasks/notifications/NotificationItem.h"
#include "network/RecordReplyChecks.h"
#include "network/RestApi.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QNetworkConfigurationManager>

#include <algorithm>

namespace {

// Written by both generatePaperTemplates and renderPaperTemplates, so the log line alone does not
// tell which of them succeeded.
const char paperTemplateSuccessLine[] = "Get paper template - succesfully.";

} // namespace

// Uses the system's own list of network configurations; the other constructor lets the caller
// supply a different source for isWifiConnected.
ApiRepository::ApiRepository(RestApi *restApi)
    : ApiRepository(restApi, &ApiRepository::systemConfigurations)
{
}

// The methods use restApi without a null test, so it must be a valid object for as long as this
// one is used. The source is called later, on each Wi-Fi question, and must not be empty.
ApiRepository::ApiRepository(RestApi *restApi, const ConfigurationSource &configurations)
    : m_restApi(restApi)
    , m_configurations(configurations)
{
}

// Copies what isWifiConnected needs into plain entries of two integers and a name, so nothing
// outside this method depends on the bearer classes.
QList<NetworkConfigurationEntry> ApiRepository::systemConfigurations()
{
    // The bearer layer is deprecated in Qt 5.15 but is what this platform offers for the question.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    static_assert(NetworkConfigurationEntry::wlanBearer == QNetworkConfiguration::BearerWLAN, "bearer values");
    // The entry's constants are compared with plain integers taken from Qt's enums. Should the two
    // ever differ, the build stops here instead of the Wi-Fi test quietly matching the wrong
    // state.
    static_assert(NetworkConfigurationEntry::activeState == QNetworkConfiguration::Active, "state values");
    QList<NetworkConfigurationEntry> entries;
    // The manager lives only for this call. The entries hold copies of the values, so they stay
    // valid after it is gone.
    QNetworkConfigurationManager manager;
    for (const QNetworkConfiguration &configuration : manager.allConfigurations())
        entries.append({int(configuration.bearerType()), int(configuration.state()), configuration.name()});
    return entries;
    // This acts while compiling and not at run time, so it still restores the warnings although it
    // stands after the return.
    QT_WARNING_POP
}

// Changes the server on the shared RestApi, so it affects everyone who uses that object and not
// just this repository.
void ApiRepository::setBackend(const QString &host)
{
    m_restApi->setServerHost(host);
}

QString ApiRepository::baseUrl() const
{
    return m_restApi->baseUrl();
}

// Built from the address without its port, unlike baseUrl, which is the one to use for requests.
QString ApiRepository::webLink() const
{
    return m_restApi->baseUrlWithoutPort();
}

bool ApiRepository::isServerReachable()
{
    return m_restApi->isServerReachable();
}

// Asks the source anew on each call and remembers nothing, so the answer is only as old as the
// call.
bool ApiRepository::isWifiConnected() const
{
    for (const NetworkConfigurationEntry &entry : m_configurations()) {
        // Both conditions must hold for the same entry. A known but inactive Wi-Fi network next to
        // an active wired one gives false, because neither entry passes both tests.
        if (entry.bearerType == NetworkConfigurationEntry::wlanBearer
            && entry.state == NetworkConfigurationEntry::activeState) {
            qInfo() << "You are connected to Wi-Fi:" << entry.name;
            return true;
        }
    }
    // Also the answer when the source returns an empty list.
    return false;
}

namespace {

/** Writes the failure line, formatted with the message, then hands the message on unchanged. */
ErrorCallback loggingError(const QString &format, const ErrorCallback &error)
{
    // The format needs a %1 for the message: "Getting tasks error: %1" with the text "timeout"
    // logs "Getting tasks error: timeout". Both values are captured by copy, because the callback
    // can run after the method that made it has returned. The failure keeps its kind, so callers
    // can still tell one cause from another.
    return [format, error](const NetworkFailure &message) {
        qWarning().noquote() << format.arg(message.text);
        if (error)
            error(message);
    };
}

/**
 * Writes the success line, if any, converts the reply and hands the result on. The line comes
 * first, so a log read after a failing conversion still shows that the reply arrived.
 */
template <typename Result, typename Reply, typename Convert>
std::function<void(const Reply &)> converting(const char *successLine, Convert convert,
                                              const std::function<void(const Result &)> &success)
{
    // Only the pointer to the success line is captured, so the text must live as long as the
    // program, as string literals and the constants of this file do. A null pointer means that
    // nothing is logged.
    return [successLine, convert, success](const Reply &reply) {
        if (successLine)
            qInfo() << successLine;
        // The conversion runs even when there is no success callback; only the handing over
        // depends on it.
        const Result result = convert(reply);
        if (success)
            success(result);
    };
}

} // namespace

// Signs in with e-mail and password and hands over the account together with the header values
// that later requests need.
void ApiRepository::login(const QString &email, const QString &password,
                          const std::function<void(const AgentData &, const AgentDataHeader &)> &success,
                          const ErrorCallback &error)
{
    // One callback serves both the failed request and the reply without sign-in values, so either
    // is logged once and reported once.
    const auto failed = [error](const NetworkFailure &message) {
        qWarning() << "Login error:" << message.text;
        if (error)
            error(message);
    };
    m_restApi->launchAuthRequest(
        ServerCredentialsRequest(email, password),
        [success, failed](const ServerAgentDataResponse &agent, const ServerAgentDataHeaderResponse &headers) {
            // Stored, such a reply would leave every later request unauthenticated. The agent it names
            // need not be usable: the profile asked next decides who signed in.
            if (!RecordReplyChecks::hasSignInValues(headers)) {
                // The request itself succeeded, so the failure has to be made here. It is marked
                // Unreadable, which sets it apart from the Unsendable that bodyMade reports when
                // nothing was sent.
                failed(NetworkFailure(RecordReplyChecks::signInValuesMissingText(), NetworkFailure::Unreadable));
                // Without this return the caller would get an error followed by a success for the
                // same sign-in.
                return;
            }
            qInfo() << "Authorized.";
            if (success)
                success(toAgentData(agent), toAgentDataHeader(headers));
        },
        failed);
}

// First half of the external sign-in. It hands over only the header values; the account itself
// comes from launchProfileSierSignInRequest, which has to be called with those values afterwards.
void ApiRepository::loginSier(const QString &clientKey, const QJsonObject &userInfo,
                              const QJsonObject &organizationInfo, const QJsonObject &esiaUserInfo,
                              const QJsonObject &esiaRoles, const std::function<void(const AgentDataHeader &)> &success,
                              const ErrorCallback &error)
{
    // Passed twice below: to the reply check, for an answer without sign-in values, and to the
    // request, for one that failed.
    const ErrorCallback failed = [error](const NetworkFailure &message) {
        qWarning() << "Login SIER error:" << message.text;
        if (error)
            error(message);
    };
    // Without its sign-in values the profile would be asked with the values stored, another account's.
    m_restApi->launchSierAuthRequest(
        clientKey, SierAuthJsons(clientKey, userInfo, organizationInfo, esiaUserInfo, esiaRoles), esiaUserInfo,
        RecordReplyChecks::identifiedReply<ServerAgentDataHeaderResponse>(
            RecordReplyChecks::hasSignInValues, RecordReplyChecks::signInValuesMissingText(),
            [success](const ServerAgentDataHeaderResponse &headers) {
                // Reached only after the sign-in values passed the check, so the line is not
                // written for a reply that is then refused.
                qInfo() << "Authorized.";
                if (success)
                    success(toAgentDataHeader(headers));
            },
            failed),
        failed);
}

// Second half of the external sign-in, which asks for the profile with the given headers. A reply
// whose agent id is 0 or less is turned into a failure: id 7 goes on to success, id 0 ends in the
// error callback.
void ApiRepository::launchProfileSierSignInRequest(int esiaOid, const AgentDataHeader &headers,
                                                   const std::function<void(const AgentData &)> &success,
                                                   const ErrorCallback &error)
{
    const ErrorCallback failed = [error](const NetworkFailure &message) {
        qWarning().noquote() << QStringLiteral("Getting profile error: %1").arg(message.text);
        if (error)
            error(message);
    };
    // The profile decides who signs in: one of nobody would be stored as the account.
    m_restApi->launchProfileSierSignInRequest(headers,
                                              RecordReplyChecks::identifiedReply<ServerAgentDataResponse>(
                                                  [](const ServerAgentDataResponse &agent) { return agent.id > 0; },
                                                  tr("Сервер не вернул профиль: данные не изменены"),
                                                  [esiaOid, success](const ServerAgentDataResponse &agent) {
                                                      qInfo() << "Getting profile - succesfully.";
                                                      AgentData data = toAgentData(agent);
                                                      // The identifier is not taken from the reply: the
                                                      // caller's value is put in after the conversion and
                                                      // replaces whatever the conversion left there.
                                                      data.esiaOid = esiaOid;
                                                      if (success)
                                                          success(data);
                                                  },
                                                  failed),
                                              failed);
}

// Tasks, executions and planning.

void ApiRepository::getTasks(const OutgoingTaskFilters &filters,
                             const std::function<void(const MarkersDataItem &)> &success, const ErrorCallback &error)
{
    // The same callback goes to the check and to the request. Making it once keeps the log text
    // equal for both and avoids wrapping the caller's error twice.
    const ErrorCallback failed = loggingError(QStringLiteral("Getting tasks error: %1"), error);
    // The check wraps the conversion, so the success line and the conversion come after it, and a
    // rejected reply is logged only as an error. The other methods that use converting inside a
    // check follow the same order.
    m_restApi->launchLocationsRequest(
        filters,
        RecordReplyChecks::taskListReply(
            converting<MarkersDataItem, LocationsData>("Getting tasks - succesfully.", toMarkersDataItem, success),
            failed),
        failed);
}

// The task id is used twice, for the request and for the check, so that the reply can be compared
// with the task that was asked for.
void ApiRepository::getTaskShort(int taskId, const std::function<void(const TaskItem &)> &success,
                                 const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Getting task short error: %1"), error);
    m_restApi->launchTaskRequest(
        taskId,
        RecordReplyChecks::taskReply(
            taskId, converting<TaskItem, TaskData>("Getting task short - succesfully.", toTaskItem, success), failed),
        failed);
}

void ApiRepository::getFilters(const std::function<void(const FiltersItem &)> &success, const ErrorCallback &error)
{
    // The conversion is a lambda because FiltersItem is made by its constructor, which cannot be
    // passed as a function the way toTaskItem is.
    const ErrorCallback failed = loggingError(QStringLiteral("Getting filters error: %1"), error);
    m_restApi->launchFiltersRequest(
        RecordReplyChecks::filtersReply(converting<FiltersItem, TaskFiltersData>(
                                            "Getting filters - succesfully.",
                                            [](const TaskFiltersData &data) { return FiltersItem(data); }, success),
                                        failed),
        failed);
}

// Loads the content of one execution. Failures go to the caller without a log line from here,
// unlike in assignTask.
void ApiRepository::getExecution(int executionId, const std::function<void(const ReserveData &)> &success,
                                 const ErrorCallback &error)
{
    // The reply's record goes before the content is stored: the two are never held together longer
    // than the conversion takes.
    m_restApi->getExecution(executionId,
                            RecordReplyChecks::executionReply(
                                executionId,
                                [success](ServerReserveData reply) {
                                    // The reply is taken by value, so this callback has its own
                                    // record that it may empty after the conversion.
                                    const ReserveData reserve = makeReserveData(reply);
                                    // Assigning an empty record releases the content before
                                    // success runs. Moving this below the callback would keep both
                                    // forms in memory for as long as the caller works on the
                                    // result.
                                    reply = ServerReserveData();
                                    if (success)
                                        success(reserve);
                                },
                                error),
                            error);
}

// Assigns the execution and receives its whole content in the answer, which is why the reply is
// treated as in getExecution. The backup choice is passed on to the endpoint unchanged.
void ApiRepository::assignTask(int executionId, bool backup, const std::function<void(const ReserveData &)> &success,
                               const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Assign task error: %1"), error);
    m_restApi->assignTask(executionId, backup,
                          RecordReplyChecks::executionReply(
                              executionId,
                              [success](ServerReserveData reply) {
                                  qInfo() << "Assign task - succesfully.";
                                  // Lets waiting events such as timers and repaints run before the
                                  // conversion. User input and socket notifiers are held back, so
                                  // no click and no new socket data is handled in the middle of
                                  // this reply; they are delivered later. Other code can still run
                                  // here, so state read before this line may have changed after
                                  // it.
                                  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                                                  | QEventLoop::ExcludeSocketNotifiers);
                                  const ReserveData reserve = makeReserveData(reply);
                                  // As in getExecution, the raw record is emptied before the
                                  // caller stores the converted one.
                                  reply = ServerReserveData();
                                  if (success)
                                      success(reserve);
                              },
                              failed),
                          failed);
}

// The comment and the reason id travel as one request record. The reply holds updated task fields,
// of which the caller gets only the actor id.
void ApiRepository::cancelAssignedTask(int executionId, const QString &comment, int rejectionReasonId,
                                       const std::function<void(int)> &success, const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Cancel assigned task error: %1"), error);
    m_restApi->cancelAssignedTask(executionId, RejectionReasonRequest(comment, rejectionReasonId),
                                  RecordReplyChecks::cancelReply(
                                      [success](const ApiTaskUpdateFieldsData &fields) {
                                          qInfo() << "Cancel assigned task - succesfully.";
                                          if (success)
                                              success(fields.actorId());
                                      },
                                      failed),
                                  failed);
}

void ApiRepository::getRejectionReasons(const std::function<void(const QList<RejectionReasonItem> &)> &success,
                                        const ErrorCallback &error)
{
    // Neither outcome is logged here: the null pointer leaves out the success line, and the
    // caller's error is used without a wrapper.
    m_restApi->getRejectionReasons(
        RecordReplyChecks::rejectionReasonsReply(converting<QList<RejectionReasonItem>, QList<RejectionReasonResponse>>(
                                                     nullptr,
                                                     [](const QList<RejectionReasonResponse> &reasons) {
                                                         // Reasons keep the order of the reply. An empty
                                                         // reply that passes the check gives an empty list
                                                         // and still counts as a success.
                                                         QList<RejectionReasonItem> items;
                                                         for (const RejectionReasonResponse &reason : reasons)
                                                             items.append(rejectionReasonToItem(reason));
                                                         return items;
                                                     },
                                                     success),
                                                 error),
        error);
}

void ApiRepository::updatePlannedTaskTime(int executionId, qint64 start, qint64 finish,
                                          const std::function<void()> &success, const ErrorCallback &error)
{
    // Start and finish are passed on as given: nothing here tests that the start comes before the
    // finish.
    m_restApi->updatePlannedTaskTime(executionId, ServerPlanningTimeRequest(start, finish), success, error);
}

// Loads planning events. The reply goes straight to the conversion, with no check from
// RecordReplyChecks between them.
void ApiRepository::getEvents(int value, const QString &first, const QString &second,
                              const std::function<void(const QList<EventItem> &)> &success,
                              const ErrorCallback &error)
{
    m_restApi->launchGetMyEventsRequest(
        value, first, second,
        converting<QList<EventItem>, QList<ServerPlanningEventsResponse>>(
            nullptr,
            [](const QList<ServerPlanningEventsResponse> &responses) {
                // One response can hold several events, so the lists are joined into a single flat
                // one. Two responses that hold 2 and 3 events give 5 items, in the order of the
                // reply.
                QList<EventItem> events;
                for (const ServerPlanningEventsResponse &response : responses)
                    events.append(toEventItems(response));
                return events;
            },
            success),
        error);
}

// Nothing is converted or logged: the track and both callbacks go to the endpoint as they are.
void ApiRepository::sendDailyTrack(const DailyTrackGeoJsonRequest &track, const std::function<void()> &success,
                                   const ErrorCallback &error)
{
    m_restApi->sendDailyTrack(track, success, error);
}

// Answers, backups and paper templates.

void ApiRepository::sendAnswers(int executionId, const ServerAnswersRequest &request, const AnswersReply &success,
                                const ErrorCallback &error)
{
    // The answer already has the type the caller expects, so both callbacks are passed through
    // untouched.
    m_restApi->sendAnswers(executionId, request, success, error);
}

// Takes the same request type as sendAnswers and wraps it here, so a caller can prepare its
// answers once and choose afterwards whether they go as answers or as a backup.
void ApiRepository::sendBackups(int executionId, const ServerAnswersRequest &request, const AnswersReply &success,
                                const ErrorCallback &error)
{
    m_restApi->sendBackups(executionId, ServerBackupsRequest(request), success, error);
}

// The answers belong to a submission of a notice, so two string keys take the place of the
// execution id.
void ApiRepository::sendSubmissionAnswers(const QString &noticeKey, const QString &submissionId,
                                          const ServerAnswersRequest &request, const AnswersReply &success,
                                          const ErrorCallback &error)
{
    m_restApi->sendSubmissionAnswers(noticeKey, submissionId, request, success, error);
}

// Sends answers for an activity but reports through the same callback type as the other answer
// methods, so callers need no separate handling.
void ApiRepository::sendAnswersToVask(int activityTypeId, const QString &appealId, const QString &subserviceGuid,
                                      int standardEntityId, const QString &executionId,
                                      const ServerAnswersRequest &request, const AnswersReply &success,
                                      const ErrorCallback &error)
{
    // The appeal id goes to the check as well, so that the event in the reply can be compared with
    // the appeal that was answered.
    m_restApi->sendAnswersToVask(activityTypeId, appealId, subserviceGuid, standardEntityId, executionId, request,
                                 RecordReplyChecks::eventReply(
                                     appealId,
                                     [success](const ServerEventData &event) {
                                         qInfo().noquote() << event.appealId;
                                         // The event itself is dropped. The caller gets a record
                                         // built from true, because this server reply has a
                                         // different shape from the one AnswersReply carries.
                                         if (success)
                                             success(ServerAnswerResponseData(true));
                                     },
                                     error),
                                 error);
}

// Has the server generate a document from the given answers, which are wrapped as a backup request
// just as in sendBackups. Only the address of the document is handed on.
void ApiRepository::generatePaperTemplates(int executionId, int paperTemplateId, const ServerAnswersRequest &request,
                                           const std::function<void(const QString &)> &success,
                                           const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Failed to get paper template: %1"), error);
    m_restApi->generatePapersTemplates(executionId, paperTemplateId, ServerBackupsRequest(request),
                                       [success](const ServerGeneratePaperTemplateResponce &reply) {
                                           qInfo() << paperTemplateSuccessLine;
                                           if (success)
                                               success(reply.documentUrl);
                                       },
                                       failed);
}

// Unlike generatePaperTemplates, this passes the whole reply to the caller, after the document
// check. Both methods write the same log texts.
void ApiRepository::renderPaperTemplates(const ServerPaperTemplateRequest &request,
                                         const std::function<void(const ServerRenderPaperTemplateResponce &)> &success,
                                         const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Failed to get paper template: %1"), error);
    m_restApi->renderPaperTemplates(request,
                                    RecordReplyChecks::paperDocumentReply(
                                        [success](const ServerRenderPaperTemplateResponce &reply) {
                                            qInfo() << paperTemplateSuccessLine;
                                            if (success)
                                                success(reply);
                                        },
                                        failed),
                                    failed);
}

// Lists the templates of one execution. Failures are not logged here.
void ApiRepository::getPaperTemplates(int executionId,
                                      const std::function<void(const QList<PaperTemplateItem> &)> &success,
                                      const ErrorCallback &error)
{
    m_restApi->getPapersTemplates(executionId,
                                  RecordReplyChecks::paperTemplatesReply(
                                      [success](const QList<ServerPaperTemplateData> &templates) {
                                          // The items are converted whether or not there is a
                                          // success callback. The room is reserved beforehand
                                          // because the final size is known.
                                          QList<PaperTemplateItem> items;
                                          items.reserve(templates.size());
                                          for (const ServerPaperTemplateData &data : templates)
                                              items.append(toPaperTemplateItem(data));
                                          if (success)
                                              success(items);
                                      },
                                      error),
                                  error);
}

// The reply needs no conversion, so the caller's success goes directly into the check, and neither
// outcome is logged here.
void ApiRepository::vaskGetPaperTemplate(int activityTypeId, const QString &appealId, const QString &printFormId,
                                         const std::function<void(const ServerRenderPaperTemplateResponce &)> &success,
                                         const ErrorCallback &error)
{
    m_restApi->vaskGetPaperTemplate(activityTypeId, appealId, printFormId,
                                    RecordReplyChecks::paperDocumentReply(success, error), error);
}

// Uploads.

namespace {

/** A body that could not be made ends the use case at once, with its text and nothing sent. */
bool bodyMade(QHttpMultiPart *body, const QString &failure, const ErrorCallback &error)
{
    // Only tests the pointer. The body stays with the caller, who passes it on to the request.
    if (body)
        return true;
    // The error runs at once, before the calling method returns, and not later as an answer from
    // the network would. Callers must be ready for that.
    if (error)
        error(NetworkFailure(failure, NetworkFailure::Unsendable));
    // False means that the failure has already been reported, so the calling method has to stop
    // without calling the error again.
    return false;
}

} // namespace

// Sends the selfie with the headers given, not with stored ones, since it can belong to a sign-in
// that is not finished.
void ApiRepository::uploadSelfie(const QString &photoPath, const QVector<double> &position,
                                 const AgentDataHeader &headers, const std::function<void()> &success,
                                 const ErrorCallback &error)
{
    // Passed by address to the body builder, so its text can explain a missing body; bodyMade uses
    // it only in that case.
    QString failure;
    QHttpMultiPart *body = selfieBody(photoPath, position, &failure);
    if (bodyMade(body, failure, error))
        m_restApi->uploadSelfie(body, headers, success, error);
}

// Common path of the four attachment methods. The kind decides how the body is built and, for
// ordinary executions, which endpoint receives it.
void ApiRepository::sendAttachment(const AttachmentItem &attachment, AttachmentUploadKind kind,
                                   const std::function<void(const AttachmentItem &)> &success,
                                   const ErrorCallback &error)
{
    QString failure;
    QHttpMultiPart *body = attachmentBody(attachment, kind, &failure);
    // Tested before the endpoint is chosen, so none of the branches below has to deal with a
    // missing body.
    if (!bodyMade(body, failure, error))
        return;
    // A filled sExecutionId takes precedence over the kind. A photo with sExecutionId "a1" goes to
    // uploadDocumentToVask and never reaches the photo case below, although its body was still
    // built as a photo.
    if (!attachment.sExecutionId.isEmpty()) {
        m_restApi->uploadDocumentToVask(body, RecordReplyChecks::attachmentReply(success, error), error);
        return;
    }
    // There is no default case, so a new kind needs its own branch here: without one the method
    // would end with no request and no callback.
    switch (kind) {
    case AttachmentUploadKind::Photo:
        // Photos and audio name the component as well as the execution; video and documents name
        // only the execution.
        m_restApi->uploadPhoto(attachment.executionId, attachment.componentId, body,
                               RecordReplyChecks::attachmentReply(success, error), error);
        break;
    case AttachmentUploadKind::Audio:
        m_restApi->uploadAudio(attachment.executionId, attachment.componentId, body,
                               RecordReplyChecks::attachmentReply(success, error), error);
        break;
    case AttachmentUploadKind::Video:
        m_restApi->uploadVideo(attachment.executionId, body, RecordReplyChecks::attachmentReply(success, error), error);
        break;
    case AttachmentUploadKind::Document:
        m_restApi->uploadDocument(attachment.executionId, body, RecordReplyChecks::attachmentReply(success, error),
                                  error);
        break;
    }
}

// This method and the three after it only fix the kind, which keeps the choice of endpoint in one
// place. The attachment must therefore be of the kind the method names, since sendAttachment is
// not told anything else.
void ApiRepository::sendPhoto(const AttachmentItem &attachment,
                              const std::function<void(const AttachmentItem &)> &success, const ErrorCallback &error)
{
    sendAttachment(attachment, AttachmentUploadKind::Photo, success, error);
}

void ApiRepository::sendAudio(const AttachmentItem &attachment,
                              const std::function<void(const AttachmentItem &)> &success, const ErrorCallback &error)
{
    sendAttachment(attachment, AttachmentUploadKind::Audio, success, error);
}

void ApiRepository::sendVideo(const AttachmentItem &attachment,
                              const std::function<void(const AttachmentItem &)> &success, const ErrorCallback &error)
{
    sendAttachment(attachment, AttachmentUploadKind::Video, success, error);
}

void ApiRepository::sendDocument(const AttachmentItem &attachment,
                                 const std::function<void(const AttachmentItem &)> &success,
                                 const ErrorCallback &error)
{
    sendAttachment(attachment, AttachmentUploadKind::Document, success, error);
}

// Uploads a photo for a support report, which belongs to no execution or component, so the short
// form of uploadPhoto is used.
void ApiRepository::sendSupportPhoto(const SupportAttachmentItem &attachment,
                                     const std::function<void(const SupportAttachmentItem &)> &success,
                                     const ErrorCallback &error)
{
    QString failure;
    QHttpMultiPart *body = supportPhotoBody(attachment, &failure);
    if (!bodyMade(body, failure, error))
        return;
    // Copied because the callback may run when the caller's attachment no longer exists; capturing
    // the reference would leave it dangling.
    const QString path = attachment.filePath;
    m_restApi->uploadPhoto(body,
                           RecordReplyChecks::uploadReply(
                               [path, success](const ServerAttachmentData &reply) {
                                   // Joins both sides into one new item: the id and address come
                                   // from the server, the path from the local file. The caller's
                                   // original item is not changed.
                                   if (success)
                                       success(SupportAttachmentItem(reply.id, path, reply.url));
                               },
                               error),
                           error);
}

// A comment is sent through the same endpoint as an attached file, with its text packed into a
// multi-part body.
void ApiRepository::addViolationComment(const QString &violationId, const QString &comment,
                                        const std::function<void(const ServerViolationDocumentData &)> &success,
                                        const ErrorCallback &error)
{
    // No document id is given to the check, because the document is only being created.
    // updateViolationAttachmentFile, which changes an existing one, does give its id.
    m_restApi->addViolationAttachmentFile(violationId, violationCommentBody(comment),
                                          RecordReplyChecks::violationDocumentReply(QString(), success, error), error);
}

void ApiRepository::addViolationAttachmentFile(const QString &violationId, const ServerAddDocumentRequest &request,
                                               const std::function<void(const ServerViolationDocumentData &)> &success,
                                               const ErrorCallback &error)
{
    QString failure;
    QHttpMultiPart *body = violationDocumentBody(request, &failure);
    // Not cut by the end of the sign-in: the server may take the file all the same, and the use case keeps the
    // upload until its answer says so, lest the document go twice.
    if (bodyMade(body, failure, error))
        m_restApi->addViolationAttachmentFile(
            violationId, body, RecordReplyChecks::violationDocumentReply(QString(), success, error), error,
            InterceptingNetworkManager::Session::Unbound);
}

// Profile, support, notifications and version.

namespace {

// Lets records that already have the application's form use converting, which wants a conversion,
// for its logging and its test of the callback.
template <typename Record>
Record unchanged(const Record &record)
{
    return record;
}

// Written after updateProfile and after changePassword, so a password change also shows up in the
// log as a profile update.
const char profileUpdatedLine[] = "Profile updated - succesfully.";
// Shared by the list of issues, the single issue and the support projects; the line alone does not
// tell which one was loaded.
const char supportIssuesLine[] = "Getting support issues - succesfully.";
// Serves getSupportIssue and getDimensions through loggingError. getSupportIssues writes a similar
// line by itself, with the message in quotes.
const QString supportIssuesFailure = QStringLiteral("Getting support issues error: %1");

} // namespace

void ApiRepository::getProfile(const std::function<void(const ProfileData &)> &success, const ErrorCallback &error)
{
    // Failures are logged here, whereas updateProfile and changePassword use the same check but
    // pass the caller's error on without a log line.
    const ErrorCallback failed = loggingError(QStringLiteral("Getting profile error: %1"), error);
    m_restApi->launchProfileRequest(
        RecordReplyChecks::profileReply(
            m_restApi->signedInAgentId(),
            converting<ProfileData, ServerProfileResponse>("Getting profile - succesfully.", toProfileData, success),
            failed),
        failed);
}

// The profile is used twice: avatarBody makes the multi-part body from it, and
// UpdateProfileRequest takes the fields. Both are made before the method returns, so no callback
// refers to the caller's profile.
void ApiRepository::updateProfile(const ProfileData &profile, const std::function<void(const ProfileData &)> &success,
                                  const ErrorCallback &error)
{
    QString failure;
    // Nothing is sent without a body, so a null result here stops the change of the other fields
    // too.
    QHttpMultiPart *body = avatarBody(profile, &failure);
    if (bodyMade(body, failure, error))
        m_restApi->updateProfile(
            UpdateProfileRequest(profile), body,
            RecordReplyChecks::profileReply(
                m_restApi->signedInAgentId(),
                converting<ProfileData, ServerProfileResponse>(profileUpdatedLine, toProfileData, success), error),
            error);
}

// The confirmation is sent to the server along with both passwords; the two new values are not
// compared here. The answer is a profile, so it gets the same check and conversion as after
// updateProfile.
void ApiRepository::changePassword(const QString &currentPassword, const QString &newPassword,
                                   const QString &confirmation, const std::function<void(const ProfileData &)> &success,
                                   const ErrorCallback &error)
{
    m_restApi->changePassword(
        UpdatePasswordRequest(currentPassword, newPassword, confirmation),
        RecordReplyChecks::profileReply(
            m_restApi->signedInAgentId(),
            converting<ProfileData, ServerProfileResponse>(profileUpdatedLine, toProfileData, success), error),
        error);
}

// The schema is checked and converted like a profile, but without the signed-in agent's id.
void ApiRepository::getProfileSchema(const std::function<void(const ProfileSchema &)> &success,
                                     const ErrorCallback &error)
{
    m_restApi->getProfileSchema(
        RecordReplyChecks::profileSchemaReply(
            converting<ProfileSchema, ProfileSchemaResponse>(nullptr, toProfileSchema, success), error),
        error);
}

void ApiRepository::getSupportIssues(const std::function<void(const QList<IssueItem> &)> &success,
                                     const ErrorCallback &error)
{
    // Written out instead of using loggingError, so the message text is quoted in the log. What
    // the caller receives is the same.
    const ErrorCallback failed = [error](const NetworkFailure &message) {
        qWarning() << "Getting support issues error: " << message.text;
        if (error)
            error(message);
    };
    // The records need no conversion: converting adds only the log line and the test for an empty
    // callback.
    m_restApi->launchSupportIssuesRequest(
        RecordReplyChecks::supportIssuesReply(
            converting<QList<IssueItem>, QList<IssueItem>>(supportIssuesLine, unchanged<QList<IssueItem>>, success),
            failed),
        failed);
}

// The id goes into the request and into the check, so that a reply can be held against the issue
// that was asked for.
void ApiRepository::getSupportIssue(int issueId, const std::function<void(const IssueItem &)> &success,
                                    const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(supportIssuesFailure, error);
    m_restApi->launchSupportIssueRequest(
        issueId,
        RecordReplyChecks::issueReply(
            issueId, converting<IssueItem, IssueItem>(supportIssuesLine, unchanged<IssueItem>, success), failed),
        failed);
}

// The server answers with the issue itself, so the caller can replace its copy with the record it
// receives instead of loading it again.
void ApiRepository::cancelIssue(int issueId, const std::function<void(const IssueItem &)> &success,
                                const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Cancel support issue error: %1"), error);
    m_restApi->cancelIssue(
        issueId,
        RecordReplyChecks::issueReply(
            issueId, converting<IssueItem, IssueItem>("Issue canceled - succesfully.", unchanged<IssueItem>, success),
            failed),
        failed);
}

// Sends a new report with the system details kept in a separate record, and gets back the issue
// made from it.
void ApiRepository::sendReport(const ReportRequest &request, const SupportSystemInfo &systemInfo,
                               const std::function<void(const IssueItem &)> &success, const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Sending report issue error: %1"), error);
    m_restApi->launchSendReportRequest(
        request, systemInfo,
        RecordReplyChecks::issueReply(
            0, converting<IssueItem, IssueItem>("Sending report issue - succesfully.", unchanged<IssueItem>, success),
            failed),
        failed);
}

// Loads the support projects, although both of its log texts speak of support issues.
void ApiRepository::getDimensions(const std::function<void(const QList<SupportProject> &)> &success,
                                  const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(supportIssuesFailure, error);
    m_restApi->launchSupportDimensionsRequest(
        RecordReplyChecks::supportProjectsReply(converting<QList<SupportProject>, QList<SupportProject>>(
                                                    supportIssuesLine, unchanged<QList<SupportProject>>, success),
                                                failed),
        failed);
}

void ApiRepository::getNotificationHistory(
    int page, quint64 updatedFrom,
    const std::function<void(const QList<NotificationItem> &, const PagingResponse &, int)> &success,
    const ErrorCallback &error)
{
    // Covers a failed request as well as a reply that the notification check rejects.
    const ErrorCallback failed = loggingError(QStringLiteral("Getting notifications error: %1"), error);
    m_restApi->getNotificationHistory(
        page, updatedFrom,
        RecordReplyChecks::notificationsReply(
            [success](const QList<NotificationData> &notifications, const PagingResponse &paging, int unreadCount) {
                qInfo() << "Getting notifications - succesfully.";
                QList<NotificationItem> items;
                items.reserve(notifications.size());
                for (const NotificationData &notification : notifications)
                    items.append(notificationDataToItem(notification));
                if (success)
                    success(items, paging, unreadCount);
            },
            failed),
        failed);
}

// The number in the reply goes to the caller as it came, without a check or a log line; the same
// holds for marking all notifications.
void ApiRepository::markNotificationAsReaded(int notificationId, const std::function<void(int)> &success,
                                             const ErrorCallback &error)
{
    m_restApi->markNotificationAsReaded(notificationId, success, error);
}

void ApiRepository::markAllNotificationsAsReaded(const std::function<void(int)> &success, const ErrorCallback &error)
{
    m_restApi->markAllNotificationsAsReaded(success, error);
}

// The platform and channel are passed on as given. The version record goes through its check but
// is not converted.
void ApiRepository::latestVersion(const QString &platform, const QString &channel,
                                  const std::function<void(const LatestVersionInfo &)> &success,
                                  const ErrorCallback &error)
{
    m_restApi->latestVersion(platform, channel, RecordReplyChecks::latestVersionReply(success, error), error);
}

// Forwarded to the endpoint of the same name; kept records pass their identity check first.

// Activities.

void ApiRepository::getActivitiesList(int activityTypeId, int page, const QString &search, const QString &viewType, const Success<QList<ServerActivityData>> &success, const ErrorCallback &error)
{
    // The list check is given neither the page nor the type, unlike the card check below, which
    // gets the appeal id.
    m_restApi->getActivitiesList(activityTypeId, page, search, viewType,
                                 RecordReplyChecks::activitiesReply(success, error), error);
}

void ApiRepository::getActivityCard(int activityTypeId, const QString &appealId, const Success<ServerActivityData> &success, const ErrorCallback &error)
{
    // The appeal id is passed to the check so that the card can be compared with the one asked
    // for.
    m_restApi->getActivityCard(activityTypeId, appealId, RecordReplyChecks::activityCardReply(appealId, success, error),
                               error);
}

void ApiRepository::getActivityEvents(int activityTypeId, const QString &appealId, const Success<ServerActivityEventsData> &success, const ErrorCallback &error)
{
    m_restApi->getActivityEvents(activityTypeId, appealId,
                                 RecordReplyChecks::activityEventsReply(appealId, success, error), error);
}

void ApiRepository::getEventTasks(int activityTypeId, const QString &appealId, const QString &eventId, const QString &subserviceGuid, const QString &subserviceId, bool offline, const Success<ServerVaskEventTasksData> &success, const ErrorCallback &error)
{
    // Steps belong to one event of one appeal, so the check gets both ids.
    m_restApi->getEventTasks(activityTypeId, appealId, eventId, subserviceGuid, subserviceId, offline,
                             RecordReplyChecks::eventStepsReply(appealId, eventId, success, error), error);
}

void ApiRepository::getActivityDocument(const QString &documentId, const Success<QByteArray> &success, const ErrorCallback &error)
{
    // The reply is a file's bytes with no record in it to check, so success is passed directly.
    m_restApi->getActivityDocument(documentId, success, error);
}

void ApiRepository::competeEvent(int activityTypeId, const QString &appealId, const QString &eventId, const std::function<void()> &success, const ErrorCallback &error)
{
    // Completing an event, completing the activity and changing the plan time return no record, so
    // their callbacks go through unchanged.
    m_restApi->competeEvent(activityTypeId, appealId, eventId, success, error);
}

void ApiRepository::completeAction(int activityTypeId, const QString &appealId, const std::function<void()> &success, const ErrorCallback &error)
{
    m_restApi->completeAction(activityTypeId, appealId, success, error);
}

void ApiRepository::updateActivityPlanTime(int activityTypeId, const QString &appealId, const QString &meetingTime, const std::function<void()> &success, const ErrorCallback &error)
{
    m_restApi->updateActivityPlanTime(activityTypeId, appealId, meetingTime, success, error);
}

void ApiRepository::getVaskDimensions(const DimensionsRequest &request, const Success<QList<VaskDimensionData>, PagingResponse> &success, const ErrorCallback &error)
{
    // The filtered search below uses the same check, as both replies carry a list together with
    // its paging values.
    m_restApi->getVaskDimensions(request, RecordReplyChecks::collectionReply(success, error), error);
}

void ApiRepository::getVaskDimensionsWithFilter(const DimensionsRequest &request, const Success<QList<VaskDimensionData>, PagingResponse> &success, const ErrorCallback &error)
{
    m_restApi->getVaskDimensionsWithFilter(request, RecordReplyChecks::collectionReply(success, error), error);
}

// Video conferences of activities and tasks.

void ApiRepository::createRoomVaskVKS(int activityTypeId, const QString &appealId, const Success<ServerCreateRoomVaskVKSData> &success, const ErrorCallback &error)
{
    // Creating a room passes the type and the appeal to the check; reading the room's details
    // passes neither.
    m_restApi->createRoomVaskVKS(activityTypeId, appealId,
                                 RecordReplyChecks::createdRoomReply(activityTypeId, appealId, success, error), error);
}

void ApiRepository::getRoomVaskVKSInfo(int activityTypeId, const QString &appealId, const Success<ServerGetRoomVaskVKSData> &success, const ErrorCallback &error)
{
    m_restApi->getRoomVaskVKSInfo(activityTypeId, appealId, RecordReplyChecks::roomInfoReply(success, error), error);
}

void ApiRepository::closeRoomVaskVKS(int activityTypeId, const QString &appealId, const std::function<void()> &success, const ErrorCallback &error)
{
    // Closing returns no record, so there is nothing to check at this level.
    m_restApi->closeRoomVaskVKS(activityTypeId, appealId, success, error);
}

void ApiRepository::meetingPlan(int executionId, int meetingTime, const Success<VksMeetingRequest> &success, const ErrorCallback &error)
{
    // Planning a meeting and changing its status both answer with the meeting, and both check it
    // against the same execution id.
    m_restApi->meetingPlan(executionId, meetingTime, RecordReplyChecks::meetingReply(executionId, success, error),
                           error);
}

void ApiRepository::meetingPlanUpdate(int executionId, const QString &status, const Success<VksMeetingRequest> &success, const ErrorCallback &error)
{
    m_restApi->meetingPlanUpdate(executionId, status, RecordReplyChecks::meetingReply(executionId, success, error),
                                 error);
}

void ApiRepository::sendVksLogRequest(const QString &roomId, const QJsonObject &log, const Success<QString> &success, const ErrorCallback &error)
{
    // The log and the e-mail request answer with a string, which is handed over without a check.
    m_restApi->sendVksLogRequest(roomId, log, success, error);
}

void ApiRepository::sendVksVideoRecordEmail(const QString &roomId, const QString &email, const Success<QString> &success, const ErrorCallback &error)
{
    m_restApi->sendVksVideoRecordEmail(roomId, email, success, error);
}

// Signing, identity look-up and document files.

void ApiRepository::sendSignDocumentsRequest(const ServerSignDocumentsRequest &request, const Success<ServerSignDocumentsResponse> &success, const ErrorCallback &error)
{
    // A new sign request has no id yet, so zero is passed where getSignRequestState passes the
    // known one.
    m_restApi->sendSignDocumentsRequest(request, RecordReplyChecks::signRequestReply(0, success, error), error);
}

void ApiRepository::sendJournalSignRequest(const ServerSignDocumentsRequest &request,
                                           const Success<ServerSignDocumentsResponse> &success,
                                           const ErrorCallback &error)
{
    // Differs from sendSignDocumentsRequest only in the session argument: this request is not
    // bound to the sign-in that started it.
    m_restApi->sendSignDocumentsRequest(request, RecordReplyChecks::signRequestReply(0, success, error), error,
                                        InterceptingNetworkManager::Session::Unbound);
}

void ApiRepository::getSignRequestState(int signRequestId, const Success<ServerSignDocumentsResponse> &success, const ErrorCallback &error)
{
    // The id is known by now, so it goes to the check along with the request.
    m_restApi->getSignRequestState(signRequestId, RecordReplyChecks::signRequestReply(signRequestId, success, error),
                                   error);
}

void ApiRepository::getSignRequestSigners(const QString &ogrn, const Success<QList<ServerSignSignersResponse>> &success, const ErrorCallback &error)
{
    m_restApi->getSignRequestSigners(ogrn, RecordReplyChecks::signersReply(success, error), error);
}

void ApiRepository::findEsiaOidByActorInfo(const ServerActorEsiaOidRequest &request, const Success<int> &success, const ErrorCallback &error)
{
    // The result is a bare number, handed on as it came; the same is true of the status request
    // that follows.
    m_restApi->findEsiaOidByActorInfo(request, success, error);
}

void ApiRepository::getEsiaOidFindStatus(int envelopeId, const Success<int> &success, const ErrorCallback &error)
{
    m_restApi->getEsiaOidFindStatus(envelopeId, success, error);
}

void ApiRepository::getDocumentFile(int documentFileId, const Success<ServerDocumentFileJournalData> &success, const ErrorCallback &error)
{
    // Checked against the file id that was asked for.
    m_restApi->getDocumentFile(documentFileId, RecordReplyChecks::documentFileReply(documentFileId, success, error),
                               error);
}

// Injunctions and violations.

void ApiRepository::getInjunctionsList(const Success<QList<ServerInjunctionData>> &success, const ErrorCallback &error)
{
    // The list is asked for without any key, so the check has no id to compare with.
    m_restApi->getInjunctionsList(RecordReplyChecks::injunctionsReply(success, error), error);
}

void ApiRepository::setViewedToInjunction(const QString &injunctionId, const std::function<void()> &success, const ErrorCallback &error)
{
    m_restApi->setViewedToInjunction(injunctionId, success, error);
}

void ApiRepository::getViolations(const QString &injunctionId, const Success<QList<ServerViolationData>> &success, const ErrorCallback &error)
{
    // The check gets the injunction id, so the violations can be held against the injunction they
    // were asked for.
    m_restApi->getViolations(injunctionId, RecordReplyChecks::violationsReply(injunctionId, success, error), error);
}

void ApiRepository::confirmViolationFix(const QString &violationId, const Success<ServerViolationData> &success, const ErrorCallback &error)
{
    // The answer is the violation itself, checked by its id, so the caller receives its state
    // after the confirmation.
    m_restApi->confirmViolationFix(violationId, RecordReplyChecks::violationReply(violationId, success, error), error);
}

void ApiRepository::updateViolationAttachmentFile(const QString &documentId, const ServerAddDocumentRequest &request, const Success<ServerViolationDocumentData> &success, const ErrorCallback &error)
{
    // The request record goes on as it is: no multi-part body is built here, so this method has no
    // early exit through bodyMade as adding a file does.
    m_restApi->updateViolationAttachmentFile(
        documentId, request, RecordReplyChecks::violationDocumentReply(documentId, success, error), error);
}

void ApiRepository::deleteViolationAttachmentFile(const QString &documentId, const std::function<void()> &success, const ErrorCallback &error)
{
    // A deletion leaves no record to hand over, so success takes no arguments.
    m_restApi->deleteViolationAttachmentFile(documentId, success, error);
}

// Notices and submissions.

void ApiRepository::getNotices(const Success<QList<ServerNoticeData>> &success, const ErrorCallback &error)
{
    m_restApi->getNotices(RecordReplyChecks::noticesReply(success, error), error);
}

void ApiRepository::getNoticeForms(const QString &noticeKey, const Success<QList<ServerFormData>> &success, const ErrorCallback &error)
{
    // The forms are asked for by notice key, but the key is not given to the check.
    m_restApi->getNoticeForms(noticeKey, RecordReplyChecks::noticeFormsReply(success, error), error);
}

void ApiRepository::getNoticeSubmissions(const QString &noticeKey, int page, int perPage, const Success<QList<ServerSubmissionData>> &success, const ErrorCallback &error)
{
    // The page and its size go on without a range check, and the caller gets the submissions
    // without paging values.
    m_restApi->getNoticeSubmissions(noticeKey, page, perPage, RecordReplyChecks::submissionsReply(success, error),
                                    error);
}

void ApiRepository::createNewSubmission(const QString &noticeKey, const QString &formId, const Success<ServerVaskReserveData> &success, const ErrorCallback &error)
{
    // A new submission comes back in the same record type as the answers of an existing one, so
    // both methods share a check and callers can open either in the same way.
    m_restApi->createNewSubmission(noticeKey, formId, RecordReplyChecks::submissionReply(success, error), error);
}

void ApiRepository::getSubmissionAnswers(const QString &noticeKey, const QString &submissionId, const Success<ServerVaskReserveData> &success, const ErrorCallback &error)
{
    m_restApi->getSubmissionAnswers(noticeKey, submissionId, RecordReplyChecks::submissionReply(success, error), error);
}

// Address search.

void ApiRepository::getAddresses(const QString &search, const Success<QVector<ServerAddressResponse>> &success, const ErrorCallback &error)
{
    // Both address searches return the same records and use the same check; the second one also
    // passes the part to the endpoint.
    m_restApi->getAddresses(search, RecordReplyChecks::addressesReply(success, error), error);
}

void ApiRepository::getAddressesByComponent(const QString &search, const QString &part, const Success<QVector<ServerAddressResponse>> &success, const ErrorCallback &error)
{
    m_restApi->getAddressesByComponent(search, part, RecordReplyChecks::addressesReply(success, error), error);
}
