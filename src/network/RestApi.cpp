#include "RestApi.h"

#include "api/account/ProfileSchemaResponse.h"
#include "api/account/ServerProfileResponse.h"
#include "api/account/UpdatePasswordRequest.h"
#include "api/account/UpdateProfileRequest.h"
#include "api/answers/ServerAnswersRequest.h"
#include "api/answers/ServerBackupsRequest.h"
#include "api/auth/ServerAgentDataHeaderResponse.h"
#include "api/auth/ServerAgentDataResponse.h"
#include "api/auth/ServerCredentialsRequest.h"
#include "api/auth/SierAuthJsons.h"
#include "api/planning/RejectionReasonRequest.h"
#include "api/planning/ServerPlanningTimeRequest.h"
#include "api/replies/RejectionReasonResponse.h"
#include "app/constants/NetworkConstants.h"
#include "app/utils/UrlUtils.h"
#include "model/account/AgentDataHeader.h"
#include "model/content/ApiTaskUpdateFieldsData.h"
#include "model/reply/ServerReserveData.h"
#include "model/reply/progress/ServerAnswerResponseData.h"
#include "model/tasks/VksMeetingRequest.h"
#include "network/JsonNetworkManager.h"
#include "network/MultiPartNetworkManager.h"
#include "network/PathFiller.h"
#include "storage/settings/SettingsStore.h"
#include "api/planning/ServerPlanningEventsResponse.h"
#include "api/replies/LocationsData.h"
#include "api/replies/TaskData.h"
#include "api/track/DailyTrackGeoJsonRequest.h"
#include "model/address/ServerAddressResponse.h"
#include "model/tasks/filters/TaskFiltersData.h"
#include "network/filters/OutgoingTaskFilters.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QThread>
#include <QTimer>

namespace {

using Type = InterceptingNetworkManager::Type;

/** The injunction and violation server; a deployment value. */
const QString injunctionsHost = QStringLiteral("injunctions.vendrolix.example");

constexpr int probeAttempts = 2;
constexpr int probeWaitMs = 1500;

template <typename Record>
JsonSuccessCallback readingRecord(const RestApi::Success<Record> &success)
{
    return [success](const QJsonObject &reply, const RawHeaderPairs &) {
        if (success)
            success(Record::fromJson(reply));
    };
}

template <typename Record>
JsonSuccessCallback readingList(const RestApi::Success<QList<Record>> &success)
{
    return [success](const QJsonObject &reply, const RawHeaderPairs &) {
        QList<Record> records;
        for (const QJsonValue &value : reply.value(QLatin1String("magic_array_key")).toArray())
            records.append(Record::fromJson(value.toObject()));
        if (success)
            success(records);
    };
}

JsonSuccessCallback ignoringReply(const std::function<void()> &success)
{
    return [success](const QJsonObject &, const RawHeaderPairs &) {
        if (success)
            success();
    };
}

} // namespace

RestApi::RestApi(JsonNetworkManager *jsonManager, MultiPartNetworkManager *multiPartManager,
                 SettingsStore *settings)
    : m_jsonManager(jsonManager)
    , m_multiPartManager(multiPartManager)
    , m_serverHost(settings->serverUrl())
    , m_injunctionsHost(injunctionsHost)
    , m_port(settings->port())
    , m_isHttps(settings->isHttps())
{
    m_jsonManager->setSslConfiguration(nullptr);
    m_multiPartManager->setSslConfiguration(nullptr);
}

QString RestApi::baseUrl() const
{
    return buildServerUrl(m_serverHost, m_port, m_isHttps);
}

QString RestApi::injunctionsBaseUrl() const
{
    return buildServerUrl(m_injunctionsHost, m_port, m_isHttps);
}

QString RestApi::baseUrlWithoutPort() const
{
    return buildHostUrl(m_serverHost, m_isHttps);
}

void RestApi::setServerHost(const QString &host)
{
    m_serverHost = host;
}

void RestApi::setInjunctionsHost(const QString &host)
{
    m_injunctionsHost = host;
}

bool RestApi::isServerReachable()
{
    // Without a valid port the URLs use the scheme's default, and so does the probe.
    const quint16 port = isValidPort(m_port) ? quint16(m_port) : (m_isHttps ? 443 : 80);
    for (int attempt = 1; attempt <= probeAttempts; ++attempt) {
        m_socket.disconnectFromHost();
        m_socket.abort();
        m_socket.connectToHost(m_serverHost, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
        if (m_socket.state() != QAbstractSocket::ConnectedState) {
            QEventLoop loop;
            QTimer::singleShot(probeWaitMs, &loop, &QEventLoop::quit);
            connect(&m_socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
            connect(&m_socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (m_socket.state() == QAbstractSocket::ConnectedState)
            return true;
        if (attempt < probeAttempts)
            QThread::msleep(probeWaitMs);
    }
    return false;
}

void RestApi::sendJson(const QString &path, Type type, const JsonSuccessCallback &success,
                       const ErrorCallback &error, const QVariantMap &body, const QVariantMap &query)
{
    m_jsonManager->send(baseUrl(), path, success, error, type, body, query, m_jsonManager->interceptorHeaders());
}

void RestApi::sendJsonPlain(const QString &path, Type type, const JsonSuccessCallback &success,
                            const ErrorCallback &error, const QVariantMap &body, const QVariantMap &query)
{
    m_jsonManager->send(baseUrl(), path, success, error, type, body, query, {});
}

void RestApi::sendUpload(const QString &path, Type type, QHttpMultiPart *body, const JsonSuccessCallback &success,
                         const ErrorCallback &error, const QVariantMap &query, const QVariantMap &headers)
{
    QVariantMap allHeaders = m_multiPartManager->interceptorHeaders();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        allHeaders.insert(it.key(), it.value());
    m_multiPartManager->send(baseUrl(), path, success, error, type, body, query, allHeaders,
                             MultiPartNetworkManager::uploadTimeoutMs);
}

// Sign-in and profile.

void RestApi::launchAuthRequest(const ServerCredentialsRequest &credentials,
                                const Success<ServerAgentDataResponse, ServerAgentDataHeaderResponse> &success,
                                const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/auth/sign_in"), Type::POST,
             [success](const QJsonObject &reply, const RawHeaderPairs &headers) {
                 if (success)
                     success(ServerAgentDataResponse::fromJson(reply),
                             ServerAgentDataHeaderResponse::fromRawHeaders(headers));
             },
             error, credentials.toVariant());
}

void RestApi::launchSierAuthRequest(const QString &clientKey, const SierAuthJsons &jsons,
                                    const QJsonObject &esiaUserInfo,
                                    const Success<ServerAgentDataHeaderResponse> &success, const ErrorCallback &error)
{
    const QString token = SierAuthJsons::tokenFor(clientKey, esiaUserInfo);
    // The token signs the user in: that it was made is all the log may say.
    qDebug() << "Sier sign-in token made.";
    m_jsonManager->setSierAuthorized(false);
    JsonNetworkManager *manager = m_jsonManager;
    sendJsonPlain(QStringLiteral("/omniauth/sier/callback"), Type::POST,
                  [manager, success](const QJsonObject &, const RawHeaderPairs &headers) {
                      qInfo() << "Sier authorized.";
                      manager->setSierAuthorized(true);
                      if (success)
                          success(ServerAgentDataHeaderResponse::fromRawHeaders(headers));
                  },
                  error, jsons.toVariant(), {{QStringLiteral("token"), token}});
}

void RestApi::launchProfileSierSignInRequest(const Success<ServerAgentDataResponse> &success,
                                             const ErrorCallback &error)
{
    JsonNetworkManager *manager = m_jsonManager;
    sendJsonPlain(QStringLiteral("/api/v1/actor/profile"), Type::GET,
                  [manager, success](const QJsonObject &reply, const RawHeaderPairs &) {
                      manager->setSierAuthorized(false);
                      if (success)
                          success(ServerAgentDataResponse::fromJson(reply));
                  },
                  // A failed profile must not leave the flag set: later 401s would sign nobody out.
                  [manager, error](const QString &message) {
                      if (error)
                          error(message);
                      manager->setSierAuthorized(false);
                  });
}

void RestApi::launchProfileRequest(const Success<ServerProfileResponse> &success, const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/actor/profile"), Type::GET, readingRecord(success), error);
}

void RestApi::updateProfile(const UpdateProfileRequest &request, QHttpMultiPart *body,
                            const Success<ServerProfileResponse> &success, const ErrorCallback &error)
{
    sendUpload(QStringLiteral("/api/v1/actor/profile"), Type::PUT, body, readingRecord(success), error,
               request.toVariant());
}

void RestApi::changePassword(const UpdatePasswordRequest &request, const Success<ServerProfileResponse> &success,
                             const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/actor/profile"), Type::PUT, readingRecord(success), error, request.toVariant());
}

void RestApi::getProfileSchema(const Success<ProfileSchemaResponse> &success, const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/actor/profile/schema"), Type::GET, readingRecord(success), error);
}

void RestApi::uploadSelfie(QHttpMultiPart *body, const AgentDataHeader &headers,
                           const std::function<void()> &success, const ErrorCallback &error)
{
    QVariantMap userHeaders;
    const QPair<QByteArray, QString> values[] = {{HeaderNames::accessToken, headers.accessToken},
                                                 {HeaderNames::client, headers.client},
                                                 {HeaderNames::uid, headers.uid}};
    for (const auto &value : values)
        if (!value.second.isEmpty())
            userHeaders.insert(QString::fromLatin1(value.first), value.second.toUtf8());
    sendUpload(QStringLiteral("/api/v1/authorization_track"), Type::POST, body, ignoringReply(success), error, {},
               userHeaders);
}

// Execution content and answers.

void RestApi::getExecution(int executionId, const Success<ServerReserveData> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/questions"), {executionId}), Type::GET,
             readingRecord(success), error);
}

void RestApi::assignTask(int executionId, bool backup, const Success<ServerReserveData> &success,
                         const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/actor/executions/%1/assign"), {executionId}), Type::PUT,
             readingRecord(success), error, {}, {{QStringLiteral("backup"), backup}});
}

void RestApi::cancelAssignedTask(int executionId, const RejectionReasonRequest &request,
                                 const Success<ApiTaskUpdateFieldsData> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/actor/executions/%1/cancel"), {executionId}), Type::PUT,
             readingRecord(success), error, request.toVariantMap());
}

void RestApi::getRejectionReasons(const Success<QList<RejectionReasonResponse>> &success,
                                  const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/executions/rejection_reasons"), Type::GET, readingList(success), error);
}

void RestApi::sendAnswers(int executionId, const ServerAnswersRequest &request,
                          const Success<ServerAnswerResponseData> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/answers"), {executionId}), Type::POST,
             readingRecord(success), error, request.toVariantMap());
}

void RestApi::sendBackups(int executionId, const ServerBackupsRequest &request,
                          const Success<ServerAnswerResponseData> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/backups"), {executionId}), Type::POST,
             readingRecord(success), error, request.toVariantMap());
}

void RestApi::updatePlannedTaskTime(int executionId, const ServerPlanningTimeRequest &request,
                                    const std::function<void()> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/plan"), {executionId}), Type::POST,
             ignoringReply(success), error, request.toVariantMap());
}

void RestApi::meetingPlan(int executionId, int meetingTime, const Success<VksMeetingRequest> &success,
                          const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/meeting_plan"), {executionId}), Type::POST,
             readingRecord(success), error, {}, {{QStringLiteral("meeting_time"), meetingTime}});
}

void RestApi::meetingPlanUpdate(int executionId, const QString &status, const Success<VksMeetingRequest> &success,
                                const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/meeting_plan"), {executionId}), Type::PUT,
             readingRecord(success), error, {}, {{QStringLiteral("status"), status}});
}

// Task list, task, filters and planned events.

void RestApi::launchFiltersRequest(const Success<TaskFiltersData> &success, const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/actor/filters"), Type::GET, readingRecord(success), error);
}

void RestApi::launchLocationsRequest(const OutgoingTaskFilters &filters, const Success<LocationsData> &success,
                                     const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/actor/executions"), Type::POST, readingRecord(success), error,
             filters.toVariantMap());
}

void RestApi::launchTaskRequest(int executionId, const Success<TaskData> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/actor/executions/%1"), {executionId}), Type::GET,
             readingRecord(success), error);
}

void RestApi::launchGetMyEventsRequest(int, const QString &, const QString &,
                                       const Success<QList<ServerPlanningEventsResponse>> &success,
                                       const ErrorCallback &error)
{
    // The reply's form is not known to the client, so it is not read.
    sendJson(QStringLiteral("/api/v1/events"), Type::GET,
             [success](const QJsonObject &, const RawHeaderPairs &) {
                 if (success)
                     success({ServerPlanningEventsResponse()});
             },
             error);
}

// Address search, daily track and video-conference logs.

namespace {

JsonSuccessCallback readingAddresses(const RestApi::Success<QVector<ServerAddressResponse>> &success)
{
    return [success](const QJsonObject &reply, const RawHeaderPairs &) {
        if (success)
            success(ServerAddressResponse::listFromJson(reply));
    };
}

/** Hands one of two texts by a flag of the reply; a missing flag counts as false. */
JsonSuccessCallback readingOutcome(const RestApi::Success<QString> &success, const QString &key,
                                   const QString &whenTrue, const QString &whenFalse)
{
    return [=](const QJsonObject &reply, const RawHeaderPairs &) {
        if (success)
            success(reply.value(key).toBool(false) ? whenTrue : whenFalse);
    };
}

} // namespace

void RestApi::getAddresses(const QString &search, const Success<QVector<ServerAddressResponse>> &success,
                           const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v3/addresses/"), Type::GET, readingAddresses(success), error, {},
             {{QStringLiteral("search"), search}});
}

void RestApi::getAddressesByComponent(const QString &search, const QString &part,
                                      const Success<QVector<ServerAddressResponse>> &success,
                                      const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v3/addresses/components/"), Type::GET, readingAddresses(success), error, {},
             {{QStringLiteral("search"), search}, {QStringLiteral("part"), part}});
}

void RestApi::sendDailyTrack(const DailyTrackGeoJsonRequest &track, const std::function<void()> &success,
                             const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/daily_track"), Type::POST, ignoringReply(success), error, track.toVariantMap(),
             {{QStringLiteral("format"), QStringLiteral("geo_json")}});
}

void RestApi::sendVksLogRequest(const QString &roomId, const QJsonObject &log, const Success<QString> &success,
                                const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/actor/vks/%1/log"), {roomId}), Type::POST,
             readingOutcome(success, QStringLiteral("success"), tr("Лог успешно отправлен на сервер"),
                            tr("Лог не отправлен на сервер")),
             error, log.toVariantMap());
}

void RestApi::sendVksVideoRecordEmail(const QString &roomId, const QString &email, const Success<QString> &success,
                                      const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/actor/vks/archive_request"), Type::POST,
             readingOutcome(success, QStringLiteral("is_ready_to_send"), tr("Запись успешно отправлена на сервер"),
                            tr("Запись получена сервером для обработки. Отправка может занять время.")),
             error, {{QStringLiteral("room_id"), roomId}, {QStringLiteral("email"), email}});
}
