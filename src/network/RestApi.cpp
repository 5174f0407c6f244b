/*
 * Gives the app one entry point for its server calls and passes each on to one of eight endpoint
 * groups. The constructor builds a single m_sender from the settings and the two network managers,
 * hands it to the groups and puts both managers into the settings' session. Requests go through
 * the groups, and their outcome comes back through the success and error callbacks, which are
 * passed on unchanged. The work done here itself is the signed-in agent's id, read from the
 * settings, and a blocking reachability probe that reuses one socket.
 */
#include "RestApi.h"

#include "common/constants/NetworkConstants.h"
#include "common/utils/UrlUtils.h"
#include "network/AccountEndpoints.h"
#include "network/ActivityEndpoints.h"
#include "network/ExecutionEndpoints.h"
#include "network/InjunctionEndpoints.h"
#include "network/JsonNetworkManager.h"
#include "network/MultiPartNetworkManager.h"
#include "network/NoticeEndpoints.h"
#include "network/SigningEndpoints.h"
#include "network/SupportEndpoints.h"
#include "network/TaskListEndpoints.h"
#include "storage/settings/SettingsStore.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace {

/** The injunction and violation server; a deployment value. */
const QString injunctionsHost = QStringLiteral("injunctions.vendrolix.example");

// Counts the first try as well, so 2 means one repeat.
constexpr int probeAttempts = 2;
// Serves both as the longest wait for one connection and as the pause between tries. Two tries
// that run out of time take about 1500 + 1500 + 1500 = 4500 ms; two that are refused at once take
// little more than the 1500 ms pause.
constexpr int probeWaitMs = 1500;

} // namespace

// All three pointers are dereferenced during construction, so none may be null. The host, port and
// scheme are read from the settings here and then kept by m_sender; the methods below ask m_sender
// for them, not the settings. Members are built in the order the class declares them, whatever the
// order of this list, so m_sender must be declared before the endpoint groups that receive it.
RestApi::RestApi(JsonNetworkManager *jsonManager, MultiPartNetworkManager *multiPartManager, SettingsStore *settings)
    : m_settings(settings)
    , m_sender(jsonManager, multiPartManager, settings->serverUrl(), injunctionsHost, settings->port(),
               settings->isHttps())
    , m_accountEndpoints(std::make_unique<AccountEndpoints>(m_sender))
    , m_executionEndpoints(std::make_unique<ExecutionEndpoints>(m_sender))
    , m_taskListEndpoints(std::make_unique<TaskListEndpoints>(m_sender))
    , m_noticeEndpoints(std::make_unique<NoticeEndpoints>(m_sender))
    , m_activityEndpoints(std::make_unique<ActivityEndpoints>(m_sender))
    , m_signingEndpoints(std::make_unique<SigningEndpoints>(m_sender))
    , m_injunctionEndpoints(std::make_unique<InjunctionEndpoints>(m_sender))
    , m_supportEndpoints(std::make_unique<SupportEndpoints>(m_sender))
{
    jsonManager->setSslConfiguration(nullptr);
    multiPartManager->setSslConfiguration(nullptr);
    // Every request is the signed-in account's unless it says otherwise (Session::Unbound).
    jsonManager->setSession(settings->session());
    // Uploads go through the other manager, so it needs the same session; set on one alone, JSON
    // calls and uploads could run under different accounts.
    multiPartManager->setSession(settings->session());
}

// std::unique_ptr needs the complete endpoint classes to delete them, so the destructor is
// defaulted here, where their headers are included.
RestApi::~RestApi() = default;

int RestApi::signedInAgentId() const
{
    // The settings are asked on each call and nothing is cached. No agent and an id of 0 or less
    // both give 0, so callers need to test for 0 alone: an id of 17 returns 17, an id of -1
    // returns 0.
    const boost::optional<AgentData> agent = m_settings->agent();
    return agent && agent->id > 0 ? agent->id : 0;
}

QString RestApi::baseUrl() const
{
    return m_sender.baseUrl();
}

QString RestApi::injunctionsBaseUrl() const
{
    return m_sender.injunctionsBaseUrl();
}

QString RestApi::baseUrlWithoutPort() const
{
    return m_sender.baseUrlWithoutPort();
}

void RestApi::setServerHost(const QString &host)
{
    m_sender.setServerHost(host);
}

// The injunction host is kept apart from the main one: setServerHost does not take it, and the
// probe below does not try it.
void RestApi::setInjunctionsHost(const QString &host)
{
    m_sender.setInjunctionsHost(host);
}

// Blocks the caller until a TCP connection to the main server opens or the tries run out. True
// says that the port accepts connections, not that the server answers HTTP or that a TLS handshake
// would succeed. Events of this thread are still delivered while a try waits, so other slots may
// run before this returns, and callers must allow for state that changes meanwhile.
bool RestApi::isServerReachable()
{
    // Without a valid port the URLs use the scheme's default, and so does the probe.
    const quint16 port = isValidPort(m_sender.port()) ? quint16(m_sender.port()) : (m_sender.isHttps() ? 443 : 80);
    for (int attempt = 1; attempt <= probeAttempts; ++attempt) {
        m_socket.disconnectFromHost();
        // A probe that succeeded leaves the socket connected, and one that timed out may leave it
        // connecting. disconnectFromHost can wait for pending data, while abort resets the socket
        // at once; without that, connectToHost would be refused, and a connection left from before
        // could pass for a new one.
        m_socket.abort();
        // Returns at once; the name look-up and the connection itself go on while the event loop
        // below runs. Either IPv4 or IPv6 will do.
        m_socket.connectToHost(m_sender.serverHost(), port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
        // The wait is skipped when the connection is already there, since its signal would have
        // come before anything listened for it.
        if (m_socket.state() != QAbstractSocket::ConnectedState) {
            // The loop is the receiver of the timer and of both socket signals. When it leaves
            // this block those connections go with it, so a late time-out or signal cannot reach a
            // later try.
            QEventLoop loop;
            // Bounds the wait for a host that neither accepts nor refuses, where the system's own
            // connection time-out can be far longer.
            QTimer::singleShot(probeWaitMs, &loop, &QEventLoop::quit);
            connect(&m_socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
            // A refused connection or a failed name look-up ends the wait early instead of using
            // up the whole time.
            connect(&m_socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // The loop ends alike on success, error and time-out, so the socket's state decides, not
        // the way the loop ended. On success the socket stays open until the next probe resets it.
        if (m_socket.state() == QAbstractSocket::ConnectedState)
            return true;
        // No pause follows the last try, as nothing comes after it: with two tries there is one
        // pause. Unlike the wait above, the sleep delivers no events to this thread.
        if (attempt < probeAttempts)
            QThread::msleep(probeWaitMs);
    }
    return false;
}

// Sign-in and profile.

void RestApi::launchAuthRequest(const ServerCredentialsRequest &credentials,
                                const Success<ServerAgentDataResponse, ServerAgentDataHeaderResponse> &success,
                                const ErrorCallback &error)
{
    m_accountEndpoints->launchAuthRequest(credentials, success, error);
}

// Hands over header data alone, whereas launchAuthRequest hands over the agent's data together
// with it.
void RestApi::launchSierAuthRequest(const QString &clientKey, const SierAuthJsons &jsons,
                                    const QJsonObject &esiaUserInfo,
                                    const Success<ServerAgentDataHeaderResponse> &success, const ErrorCallback &error)
{
    m_accountEndpoints->launchSierAuthRequest(clientKey, jsons, esiaUserInfo, success, error);
}

// The headers come from the caller here; launchProfileRequest takes none.
void RestApi::launchProfileSierSignInRequest(const AgentDataHeader &headers,
                                             const Success<ServerAgentDataResponse> &success,
                                             const ErrorCallback &error)
{
    m_accountEndpoints->launchProfileSierSignInRequest(headers, success, error);
}

void RestApi::launchProfileRequest(const Success<ServerProfileResponse> &success, const ErrorCallback &error)
{
    m_accountEndpoints->launchProfileRequest(success, error);
}

void RestApi::getProfileSchema(const Success<ProfileSchemaResponse> &success, const ErrorCallback &error)
{
    m_accountEndpoints->getProfileSchema(success, error);
}

// The multipart body is passed on as a bare pointer. Here, as in the other uploads of this class,
// nothing keeps or deletes it, so its lifetime is not settled at this level.
void RestApi::updateProfile(const UpdateProfileRequest &request, QHttpMultiPart *body,
                            const Success<ServerProfileResponse> &success, const ErrorCallback &error)
{
    m_accountEndpoints->updateProfile(request, body, success, error);
}

void RestApi::changePassword(const UpdatePasswordRequest &request, const Success<ServerProfileResponse> &success,
                             const ErrorCallback &error)
{
    m_accountEndpoints->changePassword(request, success, error);
}

// Success carries no data, so a caller that needs the changed profile has to ask for it
// separately.
void RestApi::uploadSelfie(QHttpMultiPart *body, const AgentDataHeader &headers, const std::function<void()> &success,
                           const ErrorCallback &error)
{
    m_accountEndpoints->uploadSelfie(body, headers, success, error);
}

// Execution content, answers, uploads and paper templates.

void RestApi::getExecution(int executionId, const HandedOver<ServerReserveData> &success, const ErrorCallback &error)
{
    m_executionEndpoints->getExecution(executionId, success, error);
}

// Delivers the same ServerReserveData through the same HandedOver callback type as getExecution,
// so one handler can serve both calls.
void RestApi::assignTask(int executionId, bool backup, const HandedOver<ServerReserveData> &success,
                         const ErrorCallback &error)
{
    m_executionEndpoints->assignTask(executionId, backup, success, error);
}

// Answers with the task's updated fields rather than the ServerReserveData that assignTask gives,
// so the two need different handlers.
void RestApi::cancelAssignedTask(int executionId, const RejectionReasonRequest &request,
                                 const Success<ApiTaskUpdateFieldsData> &success, const ErrorCallback &error)
{
    m_executionEndpoints->cancelAssignedTask(executionId, request, success, error);
}

void RestApi::getRejectionReasons(const Success<QList<RejectionReasonResponse>> &success, const ErrorCallback &error)
{
    m_executionEndpoints->getRejectionReasons(success, error);
}

void RestApi::sendAnswers(int executionId, const ServerAnswersRequest &request,
                          const Success<ServerAnswerResponseData> &success, const ErrorCallback &error)
{
    m_executionEndpoints->sendAnswers(executionId, request, success, error);
}

// Shares its answer type with sendAnswers but not its request type, so the compiler catches a
// request sent to the wrong one.
void RestApi::sendBackups(int executionId, const ServerBackupsRequest &request,
                          const Success<ServerAnswerResponseData> &success, const ErrorCallback &error)
{
    m_executionEndpoints->sendBackups(executionId, request, success, error);
}

void RestApi::updatePlannedTaskTime(int executionId, const ServerPlanningTimeRequest &request,
                                    const std::function<void()> &success, const ErrorCallback &error)
{
    m_executionEndpoints->updatePlannedTaskTime(executionId, request, success, error);
}

void RestApi::meetingPlan(int executionId, int meetingTime, const Success<VksMeetingRequest> &success,
                          const ErrorCallback &error)
{
    m_executionEndpoints->meetingPlan(executionId, meetingTime, success, error);
}

// Despite its name, VksMeetingRequest is what success receives, both here and in meetingPlan.
void RestApi::meetingPlanUpdate(int executionId, const QString &status, const Success<VksMeetingRequest> &success,
                                const ErrorCallback &error)
{
    m_executionEndpoints->meetingPlanUpdate(executionId, status, success, error);
}

// Belongs to an execution and one of its question components. The overload without ids goes to the
// support endpoints instead; the arguments alone choose between them, so dropping the two ids
// still compiles but sends the photo elsewhere.
void RestApi::uploadPhoto(int executionId, int questionComponentId, QHttpMultiPart *body,
                          const Success<ServerAttachmentData> &success, const ErrorCallback &error)
{
    m_executionEndpoints->uploadPhoto(executionId, questionComponentId, body, success, error);
}

void RestApi::uploadAudio(int executionId, int questionComponentId, QHttpMultiPart *body,
                          const Success<ServerAttachmentData> &success, const ErrorCallback &error)
{
    m_executionEndpoints->uploadAudio(executionId, questionComponentId, body, success, error);
}

// Takes no question component, unlike photo and audio uploads; the same holds for uploadDocument.
void RestApi::uploadVideo(int executionId, QHttpMultiPart *body, const Success<ServerAttachmentData> &success,
                          const ErrorCallback &error)
{
    m_executionEndpoints->uploadVideo(executionId, body, success, error);
}

void RestApi::uploadDocument(int executionId, QHttpMultiPart *body, const Success<ServerAttachmentData> &success,
                             const ErrorCallback &error)
{
    m_executionEndpoints->uploadDocument(executionId, body, success, error);
}

void RestApi::getPapersTemplates(int executionId, const Success<QList<ServerPaperTemplateData>> &success,
                                 const ErrorCallback &error)
{
    m_executionEndpoints->getPapersTemplates(executionId, success, error);
}

// Takes the same request type as sendBackups, so a change to ServerBackupsRequest touches both
// calls.
void RestApi::generatePapersTemplates(int executionId, int templateId, const ServerBackupsRequest &request,
                                      const Success<ServerGeneratePaperTemplateResponce> &success,
                                      const ErrorCallback &error)
{
    m_executionEndpoints->generatePapersTemplates(executionId, templateId, request, success, error);
}

// No execution id is passed, unlike in the two template calls above; the request object is all the
// caller supplies.
void RestApi::renderPaperTemplates(const ServerPaperTemplateRequest &request,
                                   const Success<ServerRenderPaperTemplateResponce> &success,
                                   const ErrorCallback &error)
{
    m_executionEndpoints->renderPaperTemplates(request, success, error);
}

// Task list, filters, planned events, address search, daily track and video-conference logs.

void RestApi::launchFiltersRequest(const Success<TaskFiltersData> &success, const ErrorCallback &error)
{
    m_taskListEndpoints->launchFiltersRequest(success, error);
}

void RestApi::launchLocationsRequest(const OutgoingTaskFilters &filters, const Success<LocationsData> &success,
                                     const ErrorCallback &error)
{
    m_taskListEndpoints->launchLocationsRequest(filters, success, error);
}

// Takes an execution id as getExecution does but yields TaskData, not ServerReserveData.
void RestApi::launchTaskRequest(int executionId, const Success<TaskData> &success, const ErrorCallback &error)
{
    m_taskListEndpoints->launchTaskRequest(executionId, success, error);
}

// The two strings have the same type, so swapping them compiles without a warning; the order must
// stay the one launchGetMyEventsRequest of the task list endpoints expects.
void RestApi::launchGetMyEventsRequest(int value0, const QString &value1, const QString &value2,
                                       const Success<QList<ServerPlanningEventsResponse>> &success,
                                       const ErrorCallback &error)
{
    m_taskListEndpoints->launchGetMyEventsRequest(value0, value1, value2, success, error);
}

void RestApi::getAddresses(const QString &search, const Success<QVector<ServerAddressResponse>> &success,
                           const ErrorCallback &error)
{
    m_taskListEndpoints->getAddresses(search, success, error);
}

// Gives the same result type as getAddresses, so one handler can take both; the search text comes
// before the part.
void RestApi::getAddressesByComponent(const QString &search, const QString &part,
                                      const Success<QVector<ServerAddressResponse>> &success,
                                      const ErrorCallback &error)
{
    m_taskListEndpoints->getAddressesByComponent(search, part, success, error);
}

void RestApi::sendDailyTrack(const DailyTrackGeoJsonRequest &track, const std::function<void()> &success,
                             const ErrorCallback &error)
{
    m_taskListEndpoints->sendDailyTrack(track, success, error);
}

void RestApi::sendVksLogRequest(const QString &roomId, const QJsonObject &log, const Success<QString> &success,
                                const ErrorCallback &error)
{
    m_taskListEndpoints->sendVksLogRequest(roomId, log, success, error);
}

void RestApi::sendVksVideoRecordEmail(const QString &roomId, const QString &email, const Success<QString> &success,
                                      const ErrorCallback &error)
{
    m_taskListEndpoints->sendVksVideoRecordEmail(roomId, email, success, error);
}

// Notices and submissions.

void RestApi::getNotices(const Success<QList<ServerNoticeData>> &success, const ErrorCallback &error)
{
    m_noticeEndpoints->getNotices(success, error);
}

void RestApi::getNoticeForms(const QString &noticeKey, const Success<QList<ServerFormData>> &success,
                             const ErrorCallback &error)
{
    m_noticeEndpoints->getNoticeForms(noticeKey, success, error);
}

// Both page and perPage are plain ints, so the compiler cannot catch a swap. Neither is checked
// here, and the values go on as given.
void RestApi::getNoticeSubmissions(const QString &noticeKey, int page, int perPage,
                                   const Success<QList<ServerSubmissionData>> &success, const ErrorCallback &error)
{
    m_noticeEndpoints->getNoticeSubmissions(noticeKey, page, perPage, success, error);
}

void RestApi::createNewSubmission(const QString &noticeKey, const QString &formId,
                                  const Success<ServerVaskReserveData> &success, const ErrorCallback &error)
{
    m_noticeEndpoints->createNewSubmission(noticeKey, formId, success, error);
}

// Returns the same type as createNewSubmission, so a new and an existing submission can be opened
// by the same code.
void RestApi::getSubmissionAnswers(const QString &noticeKey, const QString &submissionId,
                                   const Success<ServerVaskReserveData> &success, const ErrorCallback &error)
{
    m_noticeEndpoints->getSubmissionAnswers(noticeKey, submissionId, success, error);
}

// Uses the request and answer types of sendAnswers, but the target is named by a notice and a
// submission instead of an execution id.
void RestApi::sendSubmissionAnswers(const QString &noticeKey, const QString &submissionId,
                                    const ServerAnswersRequest &request,
                                    const Success<ServerAnswerResponseData> &success, const ErrorCallback &error)
{
    m_noticeEndpoints->sendSubmissionAnswers(noticeKey, submissionId, request, success, error);
}

// Activities, their video rooms and print forms.

void RestApi::getVaskDimensions(const DimensionsRequest &request,
                                const Success<QList<VaskDimensionData>, PagingResponse> &success,
                                const ErrorCallback &error)
{
    m_activityEndpoints->getVaskDimensions(request, success, error);
}

// Has the same parameters and callbacks as getVaskDimensions and differs here just in the endpoint
// method it calls, so the compiler will not notice one used for the other. Paging data reaches
// success as the second argument.
void RestApi::getVaskDimensionsWithFilter(const DimensionsRequest &request,
                                          const Success<QList<VaskDimensionData>, PagingResponse> &success,
                                          const ErrorCallback &error)
{
    m_activityEndpoints->getVaskDimensionsWithFilter(request, success, error);
}

void RestApi::getActivitiesList(int activityTypeId, int page, const QString &search, const QString &viewType,
                                const Success<QList<ServerActivityData>> &success, const ErrorCallback &error)
{
    m_activityEndpoints->getActivitiesList(activityTypeId, page, search, viewType, success, error);
}

void RestApi::getActivityCard(int activityTypeId, const QString &appealId, const Success<ServerActivityData> &success,
                              const ErrorCallback &error)
{
    m_activityEndpoints->getActivityCard(activityTypeId, appealId, success, error);
}

void RestApi::getActivityEvents(int activityTypeId, const QString &appealId,
                                const Success<ServerActivityEventsData> &success, const ErrorCallback &error)
{
    m_activityEndpoints->getActivityEvents(activityTypeId, appealId, success, error);
}

// Five ids go in, four of them strings in a row: appeal, event, subservice GUID, subservice id. A
// swap among them compiles, so check the order when changing a call. The offline flag is passed on
// and changes nothing at this level.
void RestApi::getEventTasks(int activityTypeId, const QString &appealId, const QString &eventId,
                            const QString &subserviceGuid, const QString &subserviceId, bool offline,
                            const Success<ServerVaskEventTasksData> &success, const ErrorCallback &error)
{
    m_activityEndpoints->getEventTasks(activityTypeId, appealId, eventId, subserviceGuid, subserviceId, offline,
                                       success, error);
}

// Success receives the document as raw bytes, not as a parsed structure.
void RestApi::getActivityDocument(const QString &documentId, const Success<QByteArray> &success,
                                  const ErrorCallback &error)
{
    m_activityEndpoints->getActivityDocument(documentId, success, error);
}

void RestApi::competeEvent(int activityTypeId, const QString &appealId, const QString &eventId,
                           const std::function<void()> &success, const ErrorCallback &error)
{
    m_activityEndpoints->competeEvent(activityTypeId, appealId, eventId, success, error);
}

// Names the activity and appeal alone; competeEvent takes an event id as well.
void RestApi::completeAction(int activityTypeId, const QString &appealId, const std::function<void()> &success,
                             const ErrorCallback &error)
{
    m_activityEndpoints->completeAction(activityTypeId, appealId, success, error);
}

// The time is a string here, while meetingPlan takes an int; the two are not interchangeable.
void RestApi::updateActivityPlanTime(int activityTypeId, const QString &appealId, const QString &meetingTime,
                                     const std::function<void()> &success, const ErrorCallback &error)
{
    m_activityEndpoints->updateActivityPlanTime(activityTypeId, appealId, meetingTime, success, error);
}

// Takes the same answers type as sendAnswers but hands back ServerEventData, so a handler written
// for sendAnswers does not fit.
void RestApi::sendAnswersToVask(int activityTypeId, const QString &appealId, const QString &subserviceGuid,
                                int standardEntityId, const QString &executionId, const ServerAnswersRequest &answers,
                                const Success<ServerEventData> &success, const ErrorCallback &error)
{
    m_activityEndpoints->sendAnswersToVask(activityTypeId, appealId, subserviceGuid, standardEntityId, executionId,
                                           answers, success, error);
}

void RestApi::uploadDocumentToVask(QHttpMultiPart *body, const Success<ServerAttachmentData> &success,
                                   const ErrorCallback &error)
{
    m_activityEndpoints->uploadDocumentToVask(body, success, error);
}

void RestApi::createRoomVaskVKS(int activityTypeId, const QString &appealId,
                                const Success<ServerCreateRoomVaskVKSData> &success, const ErrorCallback &error)
{
    m_activityEndpoints->createRoomVaskVKS(activityTypeId, appealId, success, error);
}

// Creating, querying and closing a room all name it by activity type and appeal, so the caller
// needs no room id to find or close it.
void RestApi::getRoomVaskVKSInfo(int activityTypeId, const QString &appealId,
                                 const Success<ServerGetRoomVaskVKSData> &success, const ErrorCallback &error)
{
    m_activityEndpoints->getRoomVaskVKSInfo(activityTypeId, appealId, success, error);
}

void RestApi::closeRoomVaskVKS(int activityTypeId, const QString &appealId, const std::function<void()> &success,
                               const ErrorCallback &error)
{
    m_activityEndpoints->closeRoomVaskVKS(activityTypeId, appealId, success, error);
}

// Gives the same answer type as renderPaperTemplates, so the code that shows a rendered form can
// be shared.
void RestApi::vaskGetPaperTemplate(int activityTypeId, const QString &appealId, const QString &printFormId,
                                   const Success<ServerRenderPaperTemplateResponce> &success,
                                   const ErrorCallback &error)
{
    m_activityEndpoints->vaskGetPaperTemplate(activityTypeId, appealId, printFormId, success, error);
}

// Signing, identity look-up and document files.

void RestApi::sendSignDocumentsRequest(const ServerSignDocumentsRequest &request,
                                       const Success<ServerSignDocumentsResponse> &success, const ErrorCallback &error,
                                       InterceptingNetworkManager::Session session)
{
    // The session is chosen per call, as in addViolationAttachmentFile; the other methods of this
    // class have no such parameter.
    m_signingEndpoints->sendSignDocumentsRequest(request, success, error, session);
}

void RestApi::getSignRequestState(int signRequestId, const Success<ServerSignDocumentsResponse> &success,
                                  const ErrorCallback &error)
{
    m_signingEndpoints->getSignRequestState(signRequestId, success, error);
}

void RestApi::getSignRequestSigners(const QString &ogrn, const Success<QList<ServerSignSignersResponse>> &success,
                                    const ErrorCallback &error)
{
    m_signingEndpoints->getSignRequestSigners(ogrn, success, error);
}

void RestApi::findEsiaOidByActorInfo(const ServerActorEsiaOidRequest &request, const Success<int> &success,
                                     const ErrorCallback &error)
{
    m_signingEndpoints->findEsiaOidByActorInfo(request, success, error);
}

// Both this and findEsiaOidByActorInfo hand over a bare int, so the types do not tell the two
// results apart; keep their handlers separate.
void RestApi::getEsiaOidFindStatus(int envelopeId, const Success<int> &success, const ErrorCallback &error)
{
    m_signingEndpoints->getEsiaOidFindStatus(envelopeId, success, error);
}

// The id is an int, unlike the string id of getActivityDocument, and the result is a structure,
// not raw bytes.
void RestApi::getDocumentFile(int documentFileId, const Success<ServerDocumentFileJournalData> &success,
                              const ErrorCallback &error)
{
    m_signingEndpoints->getDocumentFile(documentFileId, success, error);
}

// Injunctions and violations, on the injunction server.

void RestApi::getInjunctionsList(const Success<QList<ServerInjunctionData>> &success, const ErrorCallback &error)
{
    m_injunctionEndpoints->getInjunctionsList(success, error);
}

void RestApi::getViolations(const QString &injunctionId, const Success<QList<ServerViolationData>> &success,
                            const ErrorCallback &error)
{
    m_injunctionEndpoints->getViolations(injunctionId, success, error);
}

void RestApi::setViewedToInjunction(const QString &injunctionId, const std::function<void()> &success,
                                    const ErrorCallback &error)
{
    m_injunctionEndpoints->setViewedToInjunction(injunctionId, success, error);
}

void RestApi::confirmViolationFix(const QString &violationId, const Success<ServerViolationData> &success,
                                  const ErrorCallback &error)
{
    m_injunctionEndpoints->confirmViolationFix(violationId, success, error);
}

// The new attachment is addressed by its violation; updating and deleting one take the document's
// id instead. Both ids are strings, so a mix-up compiles.
void RestApi::addViolationAttachmentFile(const QString &violationId, QHttpMultiPart *body,
                                         const Success<ServerViolationDocumentData> &success,
                                         const ErrorCallback &error, InterceptingNetworkManager::Session session)
{
    m_injunctionEndpoints->addViolationAttachmentFile(violationId, body, success, error, session);
}

// Takes a request object and no multipart body, so a file's content cannot be passed through this
// call.
void RestApi::updateViolationAttachmentFile(const QString &documentId, const ServerAddDocumentRequest &request,
                                            const Success<ServerViolationDocumentData> &success,
                                            const ErrorCallback &error)
{
    m_injunctionEndpoints->updateViolationAttachmentFile(documentId, request, success, error);
}

void RestApi::deleteViolationAttachmentFile(const QString &documentId, const std::function<void()> &success,
                                            const ErrorCallback &error)
{
    m_injunctionEndpoints->deleteViolationAttachmentFile(documentId, success, error);
}

// Support, notifications and version.

void RestApi::launchSupportIssuesRequest(const Success<QList<IssueItem>> &success, const ErrorCallback &error)
{
    m_supportEndpoints->launchSupportIssuesRequest(success, error);
}

void RestApi::launchSupportIssueRequest(int issueId, const Success<IssueItem> &success, const ErrorCallback &error)
{
    m_supportEndpoints->launchSupportIssueRequest(issueId, success, error);
}

void RestApi::launchSupportDimensionsRequest(const Success<QList<SupportProject>> &success, const ErrorCallback &error)
{
    m_supportEndpoints->launchSupportDimensionsRequest(success, error);
}

// Hands back an IssueItem, as launchSupportIssueRequest does, so a caller can refresh its copy
// with the same handler.
void RestApi::cancelIssue(int issueId, const Success<IssueItem> &success, const ErrorCallback &error)
{
    m_supportEndpoints->cancelIssue(issueId, success, error);
}

void RestApi::launchSendReportRequest(const ReportRequest &request, const SupportSystemInfo &systemInfo,
                                      const Success<IssueItem> &success, const ErrorCallback &error)
{
    m_supportEndpoints->launchSendReportRequest(request, systemInfo, success, error);
}

// The overload for support: it takes no execution or question component, and its answer type is
// the same as the other's.
void RestApi::uploadPhoto(QHttpMultiPart *body, const Success<ServerAttachmentData> &success,
                          const ErrorCallback &error)
{
    m_supportEndpoints->uploadPhoto(body, success, error);
}

// Success takes three values: the notifications, the paging data and an int. updatedFrom is
// unsigned, so a negative value would turn into a huge one: -1 becomes 18446744073709551615.
void RestApi::getNotificationHistory(int page, quint64 updatedFrom,
                                     const Success<QList<NotificationData>, PagingResponse, int> &success,
                                     const ErrorCallback &error)
{
    m_supportEndpoints->getNotificationHistory(page, updatedFrom, success, error);
}

void RestApi::markNotificationAsReaded(int notificationId, const Success<int> &success, const ErrorCallback &error)
{
    m_supportEndpoints->markNotificationAsReaded(notificationId, success, error);
}

// Yields an int like the call for a single notification, but takes no id, so it cannot be narrowed
// to some of them.
void RestApi::markAllNotificationsAsReaded(const Success<int> &success, const ErrorCallback &error)
{
    m_supportEndpoints->markAllNotificationsAsReaded(success, error);
}

// Platform comes before channel; both are strings, so a swap compiles.
void RestApi::latestVersion(const QString &platform, const QString &channel, const Success<LatestVersionInfo> &success,
                            const ErrorCallback &error)
{
    m_supportEndpoints->latestVersion(platform, channel, success, error);
}
