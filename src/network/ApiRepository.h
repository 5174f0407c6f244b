#pragma once

#include "network/NetworkCallbacks.h"

#include <QList>
#include <QObject>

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
struct ServerAnswersRequest;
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
    /** The user's id at the identity provider is kept here, not sent, and set on the agent data. */
    void launchProfileSierSignInRequest(int esiaOid, const std::function<void(const AgentData &)> &success,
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
    // Answers, backups and paper templates. The answer sendings hand over the server's own flag.
    void sendAnswers(int executionId, const ServerAnswersRequest &request, const std::function<void(bool)> &success,
                     const ErrorCallback &error);
    void sendBackups(int executionId, const ServerAnswersRequest &request, const std::function<void(bool)> &success,
                     const ErrorCallback &error);
    void sendSubmissionAnswers(const QString &noticeKey, const QString &submissionId,
                               const ServerAnswersRequest &request, const std::function<void(bool)> &success,
                               const ErrorCallback &error);
    /** Any successful reply counts: success always receives true. */
    void sendAnswersToVask(int activityTypeId, const QString &appealId, const QString &subserviceGuid,
                           int standardEntityId, const QString &executionId, const ServerAnswersRequest &request,
                           const std::function<void(bool)> &success, const ErrorCallback &error);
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

private:
    RestApi *m_restApi;
    ConfigurationSource m_configurations;
};
