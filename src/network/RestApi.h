#pragma once

#include "network/InterceptingNetworkManager.h"
#include "network/NetworkCallbacks.h"
#include "network/RestSender.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QTcpSocket>
#include <QVector>

#include <functional>
#include <memory>

struct DimensionsRequest;
struct IssueItem;
struct LatestVersionInfo;
struct NotificationData;
struct ReportRequest;
struct ServerActorEsiaOidRequest;
struct ServerAddDocumentRequest;
struct ServerDocumentFileJournalData;
struct ServerInjunctionData;
struct ServerSignDocumentsRequest;
struct ServerSignDocumentsResponse;
struct ServerSignSignersResponse;
struct ServerViolationData;
struct ServerViolationDocumentData;
struct SupportProject;
struct SupportSystemInfo;
struct PagingResponse;
struct ServerActivityData;
struct ServerActivityEventsData;
struct ServerAttachmentData;
struct ServerCreateRoomVaskVKSData;
struct ServerEventData;
struct ServerFormData;
struct ServerGeneratePaperTemplateResponce;
struct ServerGetRoomVaskVKSData;
struct ServerNoticeData;
struct ServerPaperTemplateData;
struct ServerPaperTemplateRequest;
struct ServerRenderPaperTemplateResponce;
struct ServerSubmissionData;
struct ServerVaskEventTasksData;
struct ServerVaskReserveData;
struct VaskDimensionData;

class AccountEndpoints;
class ActivityEndpoints;
class ExecutionEndpoints;
class InjunctionEndpoints;
class NoticeEndpoints;
class SigningEndpoints;
class SupportEndpoints;
class TaskListEndpoints;
class ApiTaskUpdateFieldsData;
class JsonNetworkManager;
class MultiPartNetworkManager;
class QHttpMultiPart;
class SettingsStore;
struct AgentDataHeader;
struct ProfileSchemaResponse;
struct ServerAgentDataHeaderResponse;
struct ServerAgentDataResponse;
struct ServerAnswersRequest;
struct ServerBackupsRequest;
struct ServerCredentialsRequest;
struct ServerProfileResponse;
struct SierAuthJsons;
struct UpdatePasswordRequest;
struct UpdateProfileRequest;
struct RejectionReasonRequest;
struct RejectionReasonResponse;
struct ServerAnswerResponseData;
struct ServerPlanningTimeRequest;
struct ServerReserveData;
struct VksMeetingRequest;
class OutgoingTaskFilters;
struct DailyTrackGeoJsonRequest;
struct LocationsData;
struct ServerAddressResponse;
struct ServerPlanningEventsResponse;
struct TaskData;
struct TaskFiltersData;

/**
 * The platform server's endpoints, one operation each. An operation builds path, query, body and
 * headers, sends them through a transport and reads the reply into a server record; every one ends in
 * exactly one of its two callbacks, the error one with the transport's text unchanged.
 */
class RestApi : public QObject
{
    Q_OBJECT

public:
    template <typename... Values>
    using Success = std::function<void(const Values &...)>;
    /** A large record handed over by value: the callback may drop it once it has what it needs. */
    template <typename Value>
    using HandedOver = std::function<void(Value)>;

    RestApi(JsonNetworkManager *jsonManager, MultiPartNetworkManager *multiPartManager, SettingsStore *settings);
    ~RestApi() override;

    /** Scheme, host and port of the platform server; the port is left out when it is not a valid one. */
    QString baseUrl() const;
    QString injunctionsBaseUrl() const;
    /** Scheme and host, for web links. */
    QString baseUrlWithoutPort() const;
    /** The id of the agent whose data the device holds, or 0 while none with a usable id is stored. */
    int signedInAgentId() const;

    void setServerHost(const QString &host);
    void setInjunctionsHost(const QString &host);

    /** Tries twice to open a connection to the server; blocks for up to about 6 s. */
    bool isServerReachable();

    // Sign-in and profile.
    void launchAuthRequest(const ServerCredentialsRequest &credentials,
                           const Success<ServerAgentDataResponse, ServerAgentDataHeaderResponse> &success,
                           const ErrorCallback &error);
    /** Starts the external sign-in: clears the transport's sign-in flag, and sets it on success. */
    void launchSierAuthRequest(const QString &clientKey, const SierAuthJsons &jsons, const QJsonObject &esiaUserInfo,
                               const Success<ServerAgentDataHeaderResponse> &success, const ErrorCallback &error);
    /**
     * Ends the external sign-in: asks the profile with the sign-in's own values, not the stored ones; the
     * transport's sign-in flag is cleared whatever the outcome.
     */
    void launchProfileSierSignInRequest(const AgentDataHeader &headers, const Success<ServerAgentDataResponse> &success,
                                        const ErrorCallback &error);
    void launchProfileRequest(const Success<ServerProfileResponse> &success, const ErrorCallback &error);
    void getProfileSchema(const Success<ProfileSchemaResponse> &success, const ErrorCallback &error);
    /** The profile fields go as the query, the avatar in the body. */
    void updateProfile(const UpdateProfileRequest &request, QHttpMultiPart *body,
                       const Success<ServerProfileResponse> &success, const ErrorCallback &error);
    void changePassword(const UpdatePasswordRequest &request, const Success<ServerProfileResponse> &success,
                        const ErrorCallback &error);
    /** The selfie goes with the given user's headers, who may not be stored yet. */
    void uploadSelfie(QHttpMultiPart *body, const AgentDataHeader &headers, const std::function<void()> &success,
                      const ErrorCallback &error);

    // Execution content and answers.
    void getExecution(int executionId, const HandedOver<ServerReserveData> &success, const ErrorCallback &error);
    void assignTask(int executionId, bool backup, const HandedOver<ServerReserveData> &success,
                    const ErrorCallback &error);
    void cancelAssignedTask(int executionId, const RejectionReasonRequest &request,
                            const Success<ApiTaskUpdateFieldsData> &success, const ErrorCallback &error);
    void getRejectionReasons(const Success<QList<RejectionReasonResponse>> &success, const ErrorCallback &error);
    /** A false flag from the server still comes through the success callback. */
    void sendAnswers(int executionId, const ServerAnswersRequest &request,
                     const Success<ServerAnswerResponseData> &success, const ErrorCallback &error);
    void sendBackups(int executionId, const ServerBackupsRequest &request,
                     const Success<ServerAnswerResponseData> &success, const ErrorCallback &error);
    void updatePlannedTaskTime(int executionId, const ServerPlanningTimeRequest &request,
                               const std::function<void()> &success, const ErrorCallback &error);
    void meetingPlan(int executionId, int meetingTime, const Success<VksMeetingRequest> &success,
                     const ErrorCallback &error);
    void meetingPlanUpdate(int executionId, const QString &status, const Success<VksMeetingRequest> &success,
                           const ErrorCallback &error);

    // Task list, task, filters and planned events.
    void launchFiltersRequest(const Success<TaskFiltersData> &success, const ErrorCallback &error);
    /** The set is written at once; it may go away as soon as the call returns. */
    void launchLocationsRequest(const OutgoingTaskFilters &filters, const Success<LocationsData> &success,
                                const ErrorCallback &error);
    void launchTaskRequest(int executionId, const Success<TaskData> &success, const ErrorCallback &error);
    /**
     * The three values are not sent, and only the reply's shape is read: a list of events gives one
     * record of two empty lists, any other reply the error of a list that did not come.
     */
    void launchGetMyEventsRequest(int, const QString &, const QString &,
                                  const Success<QList<ServerPlanningEventsResponse>> &success,
                                  const ErrorCallback &error);

    // Address search, daily track and video-conference logs.
    void getAddresses(const QString &search, const Success<QVector<ServerAddressResponse>> &success,
                      const ErrorCallback &error);
    /** Searches `search` within the address part named by `part`. */
    void getAddressesByComponent(const QString &search, const QString &part,
                                 const Success<QVector<ServerAddressResponse>> &success, const ErrorCallback &error);
    void sendDailyTrack(const DailyTrackGeoJsonRequest &track, const std::function<void()> &success,
                        const ErrorCallback &error);
    /** A refusal of the server is no failure: success receives a text for either outcome. */
    void sendVksLogRequest(const QString &roomId, const QJsonObject &log, const Success<QString> &success,
                           const ErrorCallback &error);
    void sendVksVideoRecordEmail(const QString &roomId, const QString &email, const Success<QString> &success,
                                 const ErrorCallback &error);
    // Execution uploads and paper templates.
    void uploadPhoto(int executionId, int questionComponentId, QHttpMultiPart *body,
                     const Success<ServerAttachmentData> &success, const ErrorCallback &error);
    void uploadAudio(int executionId, int questionComponentId, QHttpMultiPart *body,
                     const Success<ServerAttachmentData> &success, const ErrorCallback &error);
    void uploadVideo(int executionId, QHttpMultiPart *body, const Success<ServerAttachmentData> &success,
                     const ErrorCallback &error);
    void uploadDocument(int executionId, QHttpMultiPart *body, const Success<ServerAttachmentData> &success,
                        const ErrorCallback &error);
    void getPapersTemplates(int executionId, const Success<QList<ServerPaperTemplateData>> &success,
                            const ErrorCallback &error);
    /** A reply without a document address (or a blank one) fails with the first text of its "file" list. */
    void generatePapersTemplates(int executionId, int templateId, const ServerBackupsRequest &request,
                                 const Success<ServerGeneratePaperTemplateResponce> &success,
                                 const ErrorCallback &error);
    /** A reply without a file address fails with the first text of its "file" list. */
    void renderPaperTemplates(const ServerPaperTemplateRequest &request,
                              const Success<ServerRenderPaperTemplateResponce> &success, const ErrorCallback &error);

    // Notices and submissions.
    void getNotices(const Success<QList<ServerNoticeData>> &success, const ErrorCallback &error);
    void getNoticeForms(const QString &noticeKey, const Success<QList<ServerFormData>> &success,
                        const ErrorCallback &error);
    void getNoticeSubmissions(const QString &noticeKey, int page, int perPage,
                              const Success<QList<ServerSubmissionData>> &success, const ErrorCallback &error);
    void createNewSubmission(const QString &noticeKey, const QString &formId,
                             const Success<ServerVaskReserveData> &success, const ErrorCallback &error);
    void getSubmissionAnswers(const QString &noticeKey, const QString &submissionId,
                              const Success<ServerVaskReserveData> &success, const ErrorCallback &error);
    /** A false flag from the server still comes through the success callback. */
    void sendSubmissionAnswers(const QString &noticeKey, const QString &submissionId,
                               const ServerAnswersRequest &request, const Success<ServerAnswerResponseData> &success,
                               const ErrorCallback &error);

    // Activities.
    void getVaskDimensions(const DimensionsRequest &request,
                           const Success<QList<VaskDimensionData>, PagingResponse> &success,
                           const ErrorCallback &error);
    void getVaskDimensionsWithFilter(const DimensionsRequest &request,
                                     const Success<QList<VaskDimensionData>, PagingResponse> &success,
                                     const ErrorCallback &error);
    void getActivitiesList(int activityTypeId, int page, const QString &search, const QString &viewType,
                           const Success<QList<ServerActivityData>> &success, const ErrorCallback &error);
    void getActivityCard(int activityTypeId, const QString &appealId, const Success<ServerActivityData> &success,
                         const ErrorCallback &error);
    void getActivityEvents(int activityTypeId, const QString &appealId,
                           const Success<ServerActivityEventsData> &success, const ErrorCallback &error);
    /** An offline request also asks the server for what offline work needs. */
    void getEventTasks(int activityTypeId, const QString &appealId, const QString &eventId,
                       const QString &subserviceGuid, const QString &subserviceId, bool offline,
                       const Success<ServerVaskEventTasksData> &success, const ErrorCallback &error);
    /** Hands over the reply's bytes as they came (a PDF, an image). */
    void getActivityDocument(const QString &documentId, const Success<QByteArray> &success,
                             const ErrorCallback &error);
    /**
     * Completes an event. Only a reply holding "success": true is a success; any other fails with
     * the reply's "message", or with a text of its own when it has none.
     */
    void competeEvent(int activityTypeId, const QString &appealId, const QString &eventId,
                      const std::function<void()> &success, const ErrorCallback &error);
    /** Completes the whole activity; any successful reply is a success. */
    void completeAction(int activityTypeId, const QString &appealId, const std::function<void()> &success,
                        const ErrorCallback &error);
    /** Needs "success": true like `competeEvent`. */
    void updateActivityPlanTime(int activityTypeId, const QString &appealId, const QString &meetingTime,
                                const std::function<void()> &success, const ErrorCallback &error);
    void sendAnswersToVask(int activityTypeId, const QString &appealId, const QString &subserviceGuid,
                           int standardEntityId, const QString &executionId, const ServerAnswersRequest &answers,
                           const Success<ServerEventData> &success, const ErrorCallback &error);
    void uploadDocumentToVask(QHttpMultiPart *body, const Success<ServerAttachmentData> &success,
                              const ErrorCallback &error);

    // Activity video rooms and print forms.
    void createRoomVaskVKS(int activityTypeId, const QString &appealId,
                           const Success<ServerCreateRoomVaskVKSData> &success, const ErrorCallback &error);
    void getRoomVaskVKSInfo(int activityTypeId, const QString &appealId,
                            const Success<ServerGetRoomVaskVKSData> &success, const ErrorCallback &error);
    /** Needs "success": true like `competeEvent`. */
    void closeRoomVaskVKS(int activityTypeId, const QString &appealId, const std::function<void()> &success,
                          const ErrorCallback &error);
    void vaskGetPaperTemplate(int activityTypeId, const QString &appealId, const QString &printFormId,
                              const Success<ServerRenderPaperTemplateResponce> &success, const ErrorCallback &error);

    // Signing, identity look-up and document files.
    void sendSignDocumentsRequest(
        const ServerSignDocumentsRequest &request, const Success<ServerSignDocumentsResponse> &success,
        const ErrorCallback &error,
        InterceptingNetworkManager::Session session = InterceptingNetworkManager::Session::Bound);
    void getSignRequestState(int signRequestId, const Success<ServerSignDocumentsResponse> &success,
                             const ErrorCallback &error);
    void getSignRequestSigners(const QString &ogrn, const Success<QList<ServerSignSignersResponse>> &success,
                               const ErrorCallback &error);
    /** Starts the look-up; success receives its envelope id. */
    void findEsiaOidByActorInfo(const ServerActorEsiaOidRequest &request, const Success<int> &success,
                                const ErrorCallback &error);
    /** Success receives the id found, or -1 while the server has no result. */
    void getEsiaOidFindStatus(int envelopeId, const Success<int> &success, const ErrorCallback &error);
    void getDocumentFile(int documentFileId, const Success<ServerDocumentFileJournalData> &success,
                         const ErrorCallback &error);

    // Injunctions and violations, on the injunction server.
    void getInjunctionsList(const Success<QList<ServerInjunctionData>> &success, const ErrorCallback &error);
    void getViolations(const QString &injunctionId, const Success<QList<ServerViolationData>> &success,
                       const ErrorCallback &error);
    void setViewedToInjunction(const QString &injunctionId, const std::function<void()> &success,
                               const ErrorCallback &error);
    void confirmViolationFix(const QString &violationId, const Success<ServerViolationData> &success,
                             const ErrorCallback &error);
    /** Session::Unbound for an upload whose answer its use case takes whoever is signed in by then. */
    void addViolationAttachmentFile(
        const QString &violationId, QHttpMultiPart *body, const Success<ServerViolationDocumentData> &success,
        const ErrorCallback &error,
        InterceptingNetworkManager::Session session = InterceptingNetworkManager::Session::Bound);
    void updateViolationAttachmentFile(const QString &documentId, const ServerAddDocumentRequest &request,
                                       const Success<ServerViolationDocumentData> &success,
                                       const ErrorCallback &error);
    void deleteViolationAttachmentFile(const QString &documentId, const std::function<void()> &success,
                                       const ErrorCallback &error);

    // Support, notifications and version.
    void launchSupportIssuesRequest(const Success<QList<IssueItem>> &success, const ErrorCallback &error);
    void launchSupportIssueRequest(int issueId, const Success<IssueItem> &success, const ErrorCallback &error);
    void launchSupportDimensionsRequest(const Success<QList<SupportProject>> &success, const ErrorCallback &error);
    void cancelIssue(int issueId, const Success<IssueItem> &success, const ErrorCallback &error);
    /** The device facts go as the report's own headers, in place of the interceptors' ones. */
    void launchSendReportRequest(const ReportRequest &request, const SupportSystemInfo &systemInfo,
                                 const Success<IssueItem> &success, const ErrorCallback &error);
    /** The support photo upload. */
    void uploadPhoto(QHttpMultiPart *body, const Success<ServerAttachmentData> &success, const ErrorCallback &error);
    void getNotificationHistory(int page, quint64 updatedFrom,
                                const Success<QList<NotificationData>, PagingResponse, int> &success,
                                const ErrorCallback &error);
    /** A refusal only changes the log line: success receives the unread count either way. */
    void markNotificationAsReaded(int notificationId, const Success<int> &success, const ErrorCallback &error);
    void markAllNotificationsAsReaded(const Success<int> &success, const ErrorCallback &error);
    void latestVersion(const QString &platform, const QString &channel, const Success<LatestVersionInfo> &success,
                       const ErrorCallback &error);

private:
    SettingsStore *m_settings;
    RestSender m_sender;
    std::unique_ptr<AccountEndpoints> m_accountEndpoints;
    std::unique_ptr<ExecutionEndpoints> m_executionEndpoints;
    std::unique_ptr<TaskListEndpoints> m_taskListEndpoints;
    std::unique_ptr<NoticeEndpoints> m_noticeEndpoints;
    std::unique_ptr<ActivityEndpoints> m_activityEndpoints;
    std::unique_ptr<SigningEndpoints> m_signingEndpoints;
    std::unique_ptr<InjunctionEndpoints> m_injunctionEndpoints;
    std::unique_ptr<SupportEndpoints> m_supportEndpoints;
    QTcpSocket m_socket;
};
