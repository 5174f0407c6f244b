#pragma once

#include "network/NetworkCallbacks.h"
#include "network/UploadBodies.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QVector>

#include <functional>

class RestApi;
struct AgentData;
struct AgentDataHeader;
class OutgoingTaskFilters;
struct DailyTrackGeoJsonRequest;
struct EventItem;
struct FiltersItem;
struct MarkersDataItem;
struct RejectionReasonItem;
struct ReserveData;
struct TaskItem;
struct PaperTemplateItem;
class AttachmentItem;
class QHttpMultiPart;
struct DimensionsRequest;
struct IssueItem;
struct LatestVersionInfo;
struct NotificationItem;
struct PagingResponse;
struct ProfileData;
struct ProfileSchema;
struct ReportRequest;
struct ServerActivityData;
struct ServerActivityEventsData;
struct ServerActorEsiaOidRequest;
struct ServerAddDocumentRequest;
struct ServerAddressResponse;
struct ServerCreateRoomVaskVKSData;
struct ServerDocumentFileJournalData;
struct ServerFormData;
struct ServerGetRoomVaskVKSData;
struct ServerInjunctionData;
struct ServerNoticeData;
struct ServerSignDocumentsRequest;
struct ServerSignDocumentsResponse;
struct ServerSignSignersResponse;
struct ServerSubmissionData;
struct ServerVaskEventTasksData;
struct ServerVaskReserveData;
struct ServerViolationData;
struct ServerViolationDocumentData;
struct SupportAttachmentItem;
struct SupportProject;
struct SupportSystemInfo;
struct VaskDimensionData;
struct VksMeetingRequest;
struct ServerAnswersRequest;
struct ServerAnswerResponseData;
struct ServerPaperTemplateRequest;
struct ServerRenderPaperTemplateResponce;

/**
 * One network configuration as the Wi-Fi test sees it: the values of Qt's bearer type and state
 * flags of a network configuration, and its name.
 */
struct NetworkConfigurationEntry
{
    /** Qt's bearer types: 2 is WLAN, 3 and up are cellular. */
    static constexpr int wlanBearer = 2;
    /** Defined, discovered and active together. */
    static constexpr int activeState = 14;

    int bearerType = 0;
    int state = 0;
    QString name;
};

/**
 * The use-case face of the REST client: each operation calls one RestApi operation, converts the
 * server records into domain records and hands them, or the error text unchanged, to its callbacks.
 */
class ApiRepository : public QObject
{
    Q_OBJECT

public:
    template <typename... Values>
    using Success = std::function<void(const Values &...)>;
    using ConfigurationSource = std::function<QList<NetworkConfigurationEntry>()>;

    explicit ApiRepository(RestApi *restApi);
    /** With the network configurations taken from the given source instead of the system. */
    ApiRepository(RestApi *restApi, const ConfigurationSource &configurations);

    /** The configurations the system's network configuration manager knows. */
    static QList<NetworkConfigurationEntry> systemConfigurations();

    void setBackend(const QString &host);
    QString baseUrl() const;
    QString webLink() const;
    bool isServerReachable();
    /** True while a WLAN configuration is fully active. */
    bool isWifiConnected() const;

    // Sign-in.
    void login(const QString &email, const QString &password,
               const std::function<void(const AgentData &, const AgentDataHeader &)> &success,
               const ErrorCallback &error);
    void loginSier(const QString &clientKey, const QJsonObject &userInfo, const QJsonObject &organizationInfo,
                   const QJsonObject &esiaUserInfo, const QJsonObject &esiaRoles,
                   const std::function<void(const AgentDataHeader &)> &success, const ErrorCallback &error);
    /**
     * The user's id at the identity provider is kept here, not sent, and set on the agent data. The
     * request carries the given sign-in values, which need not be stored.
     */
    void launchProfileSierSignInRequest(int esiaOid, const AgentDataHeader &headers,
                                        const std::function<void(const AgentData &)> &success,
                                        const ErrorCallback &error);

    // Tasks, executions and planning.
    void getTasks(const OutgoingTaskFilters &filters, const std::function<void(const MarkersDataItem &)> &success,
                  const ErrorCallback &error);
    void getTaskShort(int taskId, const std::function<void(const TaskItem &)> &success, const ErrorCallback &error);
    void getFilters(const std::function<void(const FiltersItem &)> &success, const ErrorCallback &error);
    void getExecution(int executionId, const std::function<void(const ReserveData &)> &success,
                      const ErrorCallback &error);
    /** Lets pending events run once before the reply is converted. */
    void assignTask(int executionId, bool backup, const std::function<void(const ReserveData &)> &success,
                    const ErrorCallback &error);
    /** Success receives the actor id of the reply. */
    void cancelAssignedTask(int executionId, const QString &comment, int rejectionReasonId,
                            const std::function<void(int)> &success, const ErrorCallback &error);
    void getRejectionReasons(const std::function<void(const QList<RejectionReasonItem> &)> &success,
                             const ErrorCallback &error);
    void updatePlannedTaskTime(int executionId, qint64 start, qint64 finish, const std::function<void()> &success,
                               const ErrorCallback &error);
    /** The events of every planning record, joined in order. */
    void getEvents(int value, const QString &first, const QString &second,
                   const std::function<void(const QList<EventItem> &)> &success, const ErrorCallback &error);
    void sendDailyTrack(const DailyTrackGeoJsonRequest &track, const std::function<void()> &success,
                        const ErrorCallback &error);

    /**
     * What an answer sending hands over: the server's own flag and, where its reply named it, when the server
     * answered by its own clock.
     */
    using AnswersReply = std::function<void(const ServerAnswerResponseData &reply)>;

    // Answers, backups and paper templates.
    void sendAnswers(int executionId, const ServerAnswersRequest &request, const AnswersReply &success,
                     const ErrorCallback &error);
    void sendBackups(int executionId, const ServerAnswersRequest &request, const AnswersReply &success,
                     const ErrorCallback &error);
    void sendSubmissionAnswers(const QString &noticeKey, const QString &submissionId,
                               const ServerAnswersRequest &request, const AnswersReply &success,
                               const ErrorCallback &error);
    /**
     * A reply counts when it is the event of the appeal the answers went to: success then receives a success,
     * without the server's time (the event is read, not the reply's headers).
     */
    void sendAnswersToVask(int activityTypeId, const QString &appealId, const QString &subserviceGuid,
                           int standardEntityId, const QString &executionId, const ServerAnswersRequest &request,
                           const AnswersReply &success, const ErrorCallback &error);
    /** Fills the template from the given answers; success receives the document's address. */
    void generatePaperTemplates(int executionId, int paperTemplateId, const ServerAnswersRequest &request,
                                const std::function<void(const QString &)> &success, const ErrorCallback &error);
    void renderPaperTemplates(const ServerPaperTemplateRequest &request,
                              const std::function<void(const ServerRenderPaperTemplateResponce &)> &success,
                              const ErrorCallback &error);
    void getPaperTemplates(int executionId, const std::function<void(const QList<PaperTemplateItem> &)> &success,
                           const ErrorCallback &error);
    void vaskGetPaperTemplate(int activityTypeId, const QString &appealId, const QString &printFormId,
                              const std::function<void(const ServerRenderPaperTemplateResponce &)> &success,
                              const ErrorCallback &error);

    // Uploads. A file that cannot be opened ends the call with an error, and nothing is sent.
    void uploadSelfie(const QString &photoPath, const QVector<double> &position, const AgentDataHeader &headers,
                      const std::function<void()> &success, const ErrorCallback &error);
    /** Success receives the attachment the reply describes (server id, address, size). */
    void sendPhoto(const AttachmentItem &attachment, const std::function<void(const AttachmentItem &)> &success,
                   const ErrorCallback &error);
    void sendAudio(const AttachmentItem &attachment, const std::function<void(const AttachmentItem &)> &success,
                   const ErrorCallback &error);
    void sendVideo(const AttachmentItem &attachment, const std::function<void(const AttachmentItem &)> &success,
                   const ErrorCallback &error);
    void sendDocument(const AttachmentItem &attachment, const std::function<void(const AttachmentItem &)> &success,
                      const ErrorCallback &error);
    void sendSupportPhoto(const SupportAttachmentItem &attachment,
                          const std::function<void(const SupportAttachmentItem &)> &success,
                          const ErrorCallback &error);
    void addViolationComment(const QString &violationId, const QString &comment,
                             const Success<ServerViolationDocumentData> &success, const ErrorCallback &error);
    /**
     * Not cut by the end of the sign-in: its answer reaches the callbacks whoever is signed in by then, for the use
     * case that keeps the upload to take.
     */
    void addViolationAttachmentFile(const QString &violationId, const ServerAddDocumentRequest &request,
                                    const Success<ServerViolationDocumentData> &success, const ErrorCallback &error);

    // Profile, support, notifications and version.
    void getProfile(const std::function<void(const ProfileData &)> &success, const ErrorCallback &error);
    /** The profile fields go as they are; its avatar path, when set, as the new avatar. */
    void updateProfile(const ProfileData &profile, const std::function<void(const ProfileData &)> &success,
                       const ErrorCallback &error);
    void changePassword(const QString &currentPassword, const QString &newPassword, const QString &confirmation,
                        const std::function<void(const ProfileData &)> &success, const ErrorCallback &error);
    void getProfileSchema(const std::function<void(const ProfileSchema &)> &success, const ErrorCallback &error);
    void getSupportIssues(const Success<QList<IssueItem>> &success, const ErrorCallback &error);
    void getSupportIssue(int issueId, const Success<IssueItem> &success, const ErrorCallback &error);
    void cancelIssue(int issueId, const Success<IssueItem> &success, const ErrorCallback &error);
    void sendReport(const ReportRequest &request, const SupportSystemInfo &systemInfo,
                    const Success<IssueItem> &success, const ErrorCallback &error);
    /** The support projects with their topics. */
    void getDimensions(const Success<QList<SupportProject>> &success, const ErrorCallback &error);
    void getNotificationHistory(int page, quint64 updatedFrom,
                                const std::function<void(const QList<NotificationItem> &, const PagingResponse &,
                                                         int)> &success,
                                const ErrorCallback &error);
    void markNotificationAsReaded(int notificationId, const std::function<void(int)> &success,
                                  const ErrorCallback &error);
    void markAllNotificationsAsReaded(const std::function<void(int)> &success, const ErrorCallback &error);
    void latestVersion(const QString &platform, const QString &channel, const Success<LatestVersionInfo> &success,
                       const ErrorCallback &error);

    // Forwarded to the endpoint of the same name: no conversion, no log line. As above, a reply the client
    // keeps or acts on (a card, event steps, a meeting, a sign request, a violation or its document)
    // counts only when it names what it answers; any other reply is the error "Сервер не вернул ...".
    // Activities.
    void getActivitiesList(int activityTypeId, int page, const QString &search, const QString &viewType, const Success<QList<ServerActivityData>> &success, const ErrorCallback &error);
    void getActivityCard(int activityTypeId, const QString &appealId, const Success<ServerActivityData> &success, const ErrorCallback &error);
    void getActivityEvents(int activityTypeId, const QString &appealId, const Success<ServerActivityEventsData> &success, const ErrorCallback &error);
    void getEventTasks(int activityTypeId, const QString &appealId, const QString &eventId, const QString &subserviceGuid, const QString &subserviceId, bool offline, const Success<ServerVaskEventTasksData> &success, const ErrorCallback &error);
    void getActivityDocument(const QString &documentId, const Success<QByteArray> &success, const ErrorCallback &error);
    void competeEvent(int activityTypeId, const QString &appealId, const QString &eventId, const std::function<void()> &success, const ErrorCallback &error);
    void completeAction(int activityTypeId, const QString &appealId, const std::function<void()> &success, const ErrorCallback &error);
    void updateActivityPlanTime(int activityTypeId, const QString &appealId, const QString &meetingTime, const std::function<void()> &success, const ErrorCallback &error);
    void getVaskDimensions(const DimensionsRequest &request, const Success<QList<VaskDimensionData>, PagingResponse> &success, const ErrorCallback &error);
    void getVaskDimensionsWithFilter(const DimensionsRequest &request, const Success<QList<VaskDimensionData>, PagingResponse> &success, const ErrorCallback &error);
    // Video conferences of activities and tasks.
    void createRoomVaskVKS(int activityTypeId, const QString &appealId, const Success<ServerCreateRoomVaskVKSData> &success, const ErrorCallback &error);
    void getRoomVaskVKSInfo(int activityTypeId, const QString &appealId, const Success<ServerGetRoomVaskVKSData> &success, const ErrorCallback &error);
    void closeRoomVaskVKS(int activityTypeId, const QString &appealId, const std::function<void()> &success, const ErrorCallback &error);
    void meetingPlan(int executionId, int meetingTime, const Success<VksMeetingRequest> &success, const ErrorCallback &error);
    void meetingPlanUpdate(int executionId, const QString &status, const Success<VksMeetingRequest> &success, const ErrorCallback &error);
    void sendVksLogRequest(const QString &roomId, const QJsonObject &log, const Success<QString> &success, const ErrorCallback &error);
    void sendVksVideoRecordEmail(const QString &roomId, const QString &email, const Success<QString> &success, const ErrorCallback &error);
    // Signing, identity look-up and document files.
    void sendSignDocumentsRequest(const ServerSignDocumentsRequest &request, const Success<ServerSignDocumentsResponse> &success, const ErrorCallback &error);
    /**
     * The same request for a journal, not cut by the end of the sign-in: the signers may have it all the same,
     * and its use case decides whose reply it is.
     */
    void sendJournalSignRequest(const ServerSignDocumentsRequest &request, const Success<ServerSignDocumentsResponse> &success, const ErrorCallback &error);
    void getSignRequestState(int signRequestId, const Success<ServerSignDocumentsResponse> &success, const ErrorCallback &error);
    void getSignRequestSigners(const QString &ogrn, const Success<QList<ServerSignSignersResponse>> &success, const ErrorCallback &error);
    void findEsiaOidByActorInfo(const ServerActorEsiaOidRequest &request, const Success<int> &success, const ErrorCallback &error);
    void getEsiaOidFindStatus(int envelopeId, const Success<int> &success, const ErrorCallback &error);
    void getDocumentFile(int documentFileId, const Success<ServerDocumentFileJournalData> &success, const ErrorCallback &error);
    // Injunctions and violations.
    void getInjunctionsList(const Success<QList<ServerInjunctionData>> &success, const ErrorCallback &error);
    void setViewedToInjunction(const QString &injunctionId, const std::function<void()> &success, const ErrorCallback &error);
    void getViolations(const QString &injunctionId, const Success<QList<ServerViolationData>> &success, const ErrorCallback &error);
    void confirmViolationFix(const QString &violationId, const Success<ServerViolationData> &success, const ErrorCallback &error);
    void updateViolationAttachmentFile(const QString &documentId, const ServerAddDocumentRequest &request, const Success<ServerViolationDocumentData> &success, const ErrorCallback &error);
    void deleteViolationAttachmentFile(const QString &documentId, const std::function<void()> &success, const ErrorCallback &error);
    // Notices and submissions.
    void getNotices(const Success<QList<ServerNoticeData>> &success, const ErrorCallback &error);
    void getNoticeForms(const QString &noticeKey, const Success<QList<ServerFormData>> &success, const ErrorCallback &error);
    void getNoticeSubmissions(const QString &noticeKey, int page, int perPage, const Success<QList<ServerSubmissionData>> &success, const ErrorCallback &error);
    void createNewSubmission(const QString &noticeKey, const QString &formId, const Success<ServerVaskReserveData> &success, const ErrorCallback &error);
    void getSubmissionAnswers(const QString &noticeKey, const QString &submissionId, const Success<ServerVaskReserveData> &success, const ErrorCallback &error);
    // Address search.
    void getAddresses(const QString &search, const Success<QVector<ServerAddressResponse>> &success, const ErrorCallback &error);
    void getAddressesByComponent(const QString &search, const QString &part, const Success<QVector<ServerAddressResponse>> &success, const ErrorCallback &error);

private:
    void sendAttachment(const AttachmentItem &attachment, AttachmentUploadKind kind,
                        const std::function<void(const AttachmentItem &)> &success, const ErrorCallback &error);

    RestApi *m_restApi;
    ConfigurationSource m_configurations;
};
