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
#include "api/activities/ServerActivityData.h"
#include "api/activities/ServerActivityEventsData.h"
#include "api/activities/ServerActivityPageData.h"
#include "api/activities/ServerDocumentFileJournalData.h"
#include "api/activities/ServerEventData.h"
#include "api/activities/ServerVaskEventTasksData.h"
#include "api/activities/rooms/ServerCreateRoomVaskVKSData.h"
#include "api/activities/rooms/ServerGetRoomVaskVKSData.h"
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
#include "api/signing/ServerActorEsiaOidRequest.h"
#include "api/signing/ServerSignDocumentsRequest.h"
#include "api/signing/ServerSignSignersResponse.h"
#include "api/support/IssueItem.h"
#include "api/support/ReportRequest.h"
#include "api/support/SupportProject.h"
#include "api/support/SupportSystemInfo.h"
#include "api/planning/RejectionReasonRequest.h"
#include "api/planning/ServerPlanningTimeRequest.h"
#include "api/replies/RejectionReasonResponse.h"
#include "common/constants/NetworkConstants.h"
#include "common/utils/JsonRecordReaders.h"
#include "common/utils/UrlUtils.h"
#include "model/account/AgentDataHeader.h"
#include "model/content/ApiTaskUpdateFieldsData.h"
#include "model/reply/ServerReserveData.h"
#include "model/reply/signing/ServerEsiaOidFindStatusResponse.h"
#include "model/reply/signing/ServerSignDocumentsResponse.h"
#include "model/reply/vask/ServerVaskReserveData.h"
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

#include <algorithm>

namespace {

/** The sign-in values as request headers, over whatever the interceptors put from the stored ones. */
QVariantMap signInHeaderMap(const AgentDataHeader &headers)
{
    QVariantMap map;
    const QPair<QByteArray, QString> values[] = {{HeaderNames::accessToken, headers.accessToken},
                                                 {HeaderNames::client, headers.client},
                                                 {HeaderNames::uid, headers.uid}};
    for (const auto &value : values)
        if (!value.second.isEmpty())
            map.insert(QString::fromLatin1(value.first), value.second.toUtf8());
    return map;
}

using Type = InterceptingNetworkManager::Type;
using ReplyUse = InterceptingNetworkManager::ReplyUse;
using Session = InterceptingNetworkManager::Session;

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

/**
 * As readingRecord, for a large record: the reply (and its document) is dropped once the record is
 * read, and the record is handed over to success, which may drop it in turn.
 */
template <typename Record>
JsonSuccessCallback readingHandedOver(const std::function<void(Record)> &success)
{
    return [success](QJsonObject reply, const RawHeaderPairs &) {
        Record record = Record::fromJson(reply);
        reply = QJsonObject();
        if (success)
            success(std::move(record));
    };
}

/** The key under which the transport hands over a reply whose top level is an array. */
const QString replyArrayKey = QStringLiteral("magic_array_key");

/**
 * The one home of the list rule: a list reply holds its list under `key` as an array of objects; a
 * record made of lists holds at least one of its `keys`, and each one it holds is such an array. Read
 * leniently, "{}", an empty body, an object of another kind or a list of numbers would come through as
 * an empty or blank list and empty the caller's list: such a reply fails as a whole with one text, and
 * `read` runs only for a list.
 */
JsonSuccessCallback listReply(const QStringList &keys, const ErrorCallback &error,
                              const std::function<void(const QJsonObject &reply, const QJsonArray &items)> &read)
{
    return [keys, error, read](const QJsonObject &reply, const RawHeaderPairs &) {
        bool held = false;
        bool objects = true;
        for (const QString &key : keys) {
            const QJsonValue list = reply.value(key);
            if (list.isUndefined())
                continue;
            const QJsonArray items = list.toArray();
            held = held || list.isArray();
            objects = objects && list.isArray()
                && std::all_of(items.begin(), items.end(), [](const QJsonValue &item) { return item.isObject(); });
        }
        if (!held || !objects) {
            qWarning().noquote() << "A list reply without its arrays of records under" << keys.join(QLatin1Char(','));
            if (error)
                error(RestApi::tr("Сервер не вернул список: данные не изменены"));
            return;
        }
        read(reply, reply.value(keys.first()).toArray());
    };
}

JsonSuccessCallback listReply(const QString &key, const ErrorCallback &error,
                              const std::function<void(const QJsonObject &reply, const QJsonArray &items)> &read)
{
    return listReply(QStringList{key}, error, read);
}

/** A record made of lists, read by its own reader once the reply has the shape of one. */
template <typename Record>
JsonSuccessCallback readingListsRecord(const QStringList &keys, const RestApi::Success<Record> &success,
                                       const ErrorCallback &error)
{
    return listReply(keys, error, [success](const QJsonObject &reply, const QJsonArray &) {
        if (success)
            success(Record::fromJson(reply));
    });
}

/** A list under `key` of the reply, each element read by its record's reader. */
template <typename Record>
JsonSuccessCallback readingListUnder(const QString &key, const RestApi::Success<QList<Record>> &success,
                                     const ErrorCallback &error)
{
    return listReply(key, error, [success](const QJsonObject &, const QJsonArray &items) {
        if (success)
            success(jsonRecordList<Record>(items));
    });
}

/** A reply that is a JSON array of records. */
template <typename Record>
JsonSuccessCallback readingList(const RestApi::Success<QList<Record>> &success, const ErrorCallback &error)
{
    return readingListUnder(replyArrayKey, success, error);
}

JsonSuccessCallback ignoringReply(const std::function<void()> &success)
{
    return [success](const QJsonObject &, const RawHeaderPairs &) {
        if (success)
            success();
    };
}

/**
 * For operations whose reply confirms with "success": true. A reply without it must still end the
 * call, or the caller waits for ever: it fails with the reply's message or a text of its own.
 */
JsonSuccessCallback confirmedReply(const std::function<void()> &success, const ErrorCallback &error)
{
    return [success, error](const QJsonObject &reply, const RawHeaderPairs &) {
        if (reply.value(QLatin1String("success")).toBool()) {
            if (success)
                success();
            return;
        }
        const QString message = reply.value(QLatin1String("message")).toString();
        if (error)
            error(message.isEmpty() ? RestApi::tr("Сервер не подтвердил выполнение операции") : message);
    };
}

/**
 * For paper-template replies that carry a document address under `urlKey`. Without one the server
 * explains itself in the first text of "file"; when it does not, the caller still gets a text.
 */
template <typename Record>
JsonSuccessCallback documentReply(const QString &urlKey, const RestApi::Success<Record> &success,
                                  const ErrorCallback &error)
{
    return [urlKey, success, error](const QJsonObject &reply, const RawHeaderPairs &) {
        if (!reply.value(urlKey).toString().trimmed().isEmpty()) {
            if (success)
                success(Record::fromJson(reply));
            return;
        }
        const QString message = reply.value(QLatin1String("file")).toArray().at(0).toString();
        if (error)
            error(message.isEmpty() ? RestApi::tr("Сервер не вернул документ") : message);
    };
}

JsonSuccessCallback dimensionsReply(const RestApi::Success<QList<VaskDimensionData>, PagingResponse> &success,
                                    const ErrorCallback &error)
{
    return listReply(QStringLiteral("content"), error, [success](const QJsonObject &reply, const QJsonArray &items) {
        if (success)
            success(jsonRecordList<VaskDimensionData>(items), PagingResponse::fromJson(reply));
    });
}

/** A list in the envelope of the injunction server, under "results". */
template <typename Record>
JsonSuccessCallback readingResults(const RestApi::Success<QList<Record>> &success, const ErrorCallback &error)
{
    return readingListUnder(QStringLiteral("results"), success, error);
}

/** A read mark: the server's refusal only changes the log line; the unread count goes on. */
JsonSuccessCallback readMarkReply(const std::function<void(bool marked)> &log, const RestApi::Success<int> &success)
{
    return [log, success](const QJsonObject &reply, const RawHeaderPairs &) {
        log(reply.value(QLatin1String("success")).toBool());
        if (success)
            success(reply.value(QLatin1String("unread_count")).toInt());
    };
}

/** The path of an activity (appeal) with what follows it. */
QString appealPath(int activityTypeId, const QString &appealId, const QString &rest = QString())
{
    return fillPath(QStringLiteral("/api/v1/actor/activity_type/%1/appeals/%2") + rest, {activityTypeId, appealId});
}

} // namespace

RestApi::RestApi(JsonNetworkManager *jsonManager, MultiPartNetworkManager *multiPartManager,
                 SettingsStore *settings)
    : m_jsonManager(jsonManager)
    , m_multiPartManager(multiPartManager)
    , m_settings(settings)
    , m_serverHost(settings->serverUrl())
    , m_injunctionsHost(injunctionsHost)
    , m_port(settings->port())
    , m_isHttps(settings->isHttps())
{
    m_jsonManager->setSslConfiguration(nullptr);
    m_multiPartManager->setSslConfiguration(nullptr);
    // Every request is the signed-in account's unless it says otherwise (Session::Unbound).
    m_jsonManager->setSession(settings->session());
    m_multiPartManager->setSession(settings->session());
}

int RestApi::signedInAgentId() const
{
    const boost::optional<AgentData> agent = m_settings->agent();
    return agent && agent->id > 0 ? agent->id : 0;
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
                       const ErrorCallback &error, const QVariantMap &body, const QVariantMap &query, ReplyUse use,
                       Session session)
{
    m_jsonManager->send(baseUrl(), path, success, error, type, body, query, m_jsonManager->interceptorHeaders(),
                        use, JsonNetworkManager::BodyLog::Masked, session);
}

void RestApi::sendUpload(const QString &path, Type type, QHttpMultiPart *body, const JsonSuccessCallback &success,
                         const ErrorCallback &error, const QVariantMap &query, const QVariantMap &headers,
                         ReplyUse use, Session session)
{
    sendUploadTo(baseUrl(), path, type, body, success, error, query, headers, use, session);
}

void RestApi::sendUploadTo(const QString &base, const QString &path, Type type, QHttpMultiPart *body,
                           const JsonSuccessCallback &success, const ErrorCallback &error, const QVariantMap &query,
                           const QVariantMap &headers, ReplyUse use, Session session)
{
    QVariantMap allHeaders = m_multiPartManager->interceptorHeaders();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        allHeaders.insert(it.key(), it.value());
    m_multiPartManager->send(base, path, success, error, type, body, query, allHeaders,
                             m_multiPartManager->replyTimeoutMs(), use, session);
}

void RestApi::sendInjunctionsJson(const QString &path, Type type, const JsonSuccessCallback &success,
                                  const ErrorCallback &error, const QVariantMap &body, ReplyUse use)
{
    m_jsonManager->send(injunctionsBaseUrl(), path, success, error, type, body, {},
                        m_jsonManager->interceptorHeaders(), use);
}

// Sign-in and profile.

void RestApi::launchAuthRequest(const ServerCredentialsRequest &credentials,
                                const Success<ServerAgentDataResponse, ServerAgentDataHeaderResponse> &success,
                                const ErrorCallback &error)
{
    // The body holds the user's e-mail and password: it never reaches the log.
    m_jsonManager->send(
        baseUrl(), QStringLiteral("/api/v1/auth/sign_in"),
        [success](const QJsonObject &reply, const RawHeaderPairs &headers) {
            if (success)
                success(ServerAgentDataResponse::fromJson(reply), ServerAgentDataHeaderResponse::fromRawHeaders(headers));
        },
        error, Type::POST, credentials.toVariant(), {}, m_jsonManager->interceptorHeaders(), ReplyUse::Read,
        JsonNetworkManager::BodyLog::Never, Session::Unbound);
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
    // The body holds the identity provider's data on the user: it never reaches the log.
    m_jsonManager->send(
        baseUrl(), QStringLiteral("/omniauth/sier/callback"),
        [manager, success](const QJsonObject &, const RawHeaderPairs &headers) {
            qInfo() << "Sier authorized.";
            manager->setSierAuthorized(true);
            if (success)
                success(ServerAgentDataHeaderResponse::fromRawHeaders(headers));
        },
        error, Type::POST, jsons.toVariant(), {{QStringLiteral("token"), token}}, {}, ReplyUse::Read,
        JsonNetworkManager::BodyLog::Never, Session::Unbound, JsonNetworkManager::Redirects::SignInPage);
}

void RestApi::launchProfileSierSignInRequest(const AgentDataHeader &headers,
                                             const Success<ServerAgentDataResponse> &success,
                                             const ErrorCallback &error)
{
    JsonNetworkManager *manager = m_jsonManager;
    // The sign-in values are not stored before the profile has decided: the request carries them.
    m_jsonManager->send(baseUrl(), QStringLiteral("/api/v1/actor/profile"),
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
                  },
                  Type::GET, {}, {}, signInHeaderMap(headers), ReplyUse::Read, JsonNetworkManager::BodyLog::Masked,
                  Session::Unbound);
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
    // Part of a sign-in held for its selfie: no session is stored yet.
    sendUpload(QStringLiteral("/api/v1/authorization_track"), Type::POST, body, ignoringReply(success), error, {},
               signInHeaderMap(headers), ReplyUse::Ignored, Session::Unbound);
}

// Execution content and answers.

void RestApi::getExecution(int executionId, const HandedOver<ServerReserveData> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/questions"), {executionId}), Type::GET,
             readingHandedOver(success), error);
}

void RestApi::assignTask(int executionId, bool backup, const HandedOver<ServerReserveData> &success,
                         const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/actor/executions/%1/assign"), {executionId}), Type::PUT,
             readingHandedOver(success), error, {}, {{QStringLiteral("backup"), backup}});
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
    sendJson(QStringLiteral("/api/v1/executions/rejection_reasons"), Type::GET, readingList(success, error), error);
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
             ignoringReply(success), error, request.toVariantMap(), {}, ReplyUse::Ignored);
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
    sendJson(QStringLiteral("/api/v1/actor/filters"), Type::GET,
             readingListsRecord(TaskFiltersData::listKeys(), success, error),
             error);
}

void RestApi::launchLocationsRequest(const OutgoingTaskFilters &filters, const Success<LocationsData> &success,
                                     const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/actor/executions"), Type::POST,
             readingListsRecord(LocationsData::listKeys(), success, error),
             error, filters.toVariantMap());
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
    // The events' own form is not known to the client, so only the list's shape is read.
    sendJson(QStringLiteral("/api/v1/events"), Type::GET,
             listReply(replyArrayKey, error,
                       [success](const QJsonObject &, const QJsonArray &) {
                           if (success)
                               success({ServerPlanningEventsResponse()});
                       }),
             error);
}

// Address search, daily track and video-conference logs.

namespace {

JsonSuccessCallback readingAddresses(const RestApi::Success<QVector<ServerAddressResponse>> &success,
                                     const ErrorCallback &error)
{
    return listReply(replyArrayKey, error, [success](const QJsonObject &, const QJsonArray &items) {
        if (success)
            success(ServerAddressResponse::listFromJsonArray(items));
    });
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
    sendJson(QStringLiteral("/api/v3/addresses/"), Type::GET, readingAddresses(success, error), error, {},
             {{QStringLiteral("search"), search}});
}

void RestApi::getAddressesByComponent(const QString &search, const QString &part,
                                      const Success<QVector<ServerAddressResponse>> &success,
                                      const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v3/addresses/components/"), Type::GET, readingAddresses(success, error), error, {},
             {{QStringLiteral("search"), search}, {QStringLiteral("part"), part}});
}

void RestApi::sendDailyTrack(const DailyTrackGeoJsonRequest &track, const std::function<void()> &success,
                             const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/daily_track"), Type::POST, ignoringReply(success), error, track.toVariantMap(),
             {{QStringLiteral("format"), QStringLiteral("geo_json")}}, ReplyUse::Ignored);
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

// Execution uploads and paper templates.

void RestApi::uploadPhoto(int executionId, int questionComponentId, QHttpMultiPart *body,
                          const Success<ServerAttachmentData> &success, const ErrorCallback &error)
{
    sendUpload(fillPath(QStringLiteral("/api/v1/executions/%1/images"), {executionId}), Type::POST, body,
               readingRecord(success), error, {{QStringLiteral("question_component_id"), questionComponentId}});
}

void RestApi::uploadAudio(int executionId, int questionComponentId, QHttpMultiPart *body,
                          const Success<ServerAttachmentData> &success, const ErrorCallback &error)
{
    sendUpload(fillPath(QStringLiteral("/api/v1/executions/%1/audios"), {executionId}), Type::POST, body,
               readingRecord(success), error, {{QStringLiteral("question_component_id"), questionComponentId}});
}

void RestApi::uploadVideo(int executionId, QHttpMultiPart *body, const Success<ServerAttachmentData> &success,
                          const ErrorCallback &error)
{
    sendUpload(fillPath(QStringLiteral("/api/v1/executions/%1/videos/"), {executionId}), Type::POST, body,
               readingRecord(success), error);
}

void RestApi::uploadDocument(int executionId, QHttpMultiPart *body, const Success<ServerAttachmentData> &success,
                             const ErrorCallback &error)
{
    sendUpload(fillPath(QStringLiteral("/api/v1/executions/%1/document_file"), {executionId}), Type::POST, body,
               readingRecord(success), error);
}

void RestApi::getPapersTemplates(int executionId, const Success<QList<ServerPaperTemplateData>> &success,
                                 const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/paper_templates"), {executionId}), Type::GET,
             readingList(success, error), error);
}

void RestApi::generatePapersTemplates(int executionId, int templateId, const ServerBackupsRequest &request,
                                      const Success<ServerGeneratePaperTemplateResponce> &success,
                                      const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/executions/%1/paper_templates/%2"), {executionId, templateId}),
             Type::PUT, documentReply(QStringLiteral("document_url"), success, error), error, request.toVariantMap());
}

void RestApi::renderPaperTemplates(const ServerPaperTemplateRequest &request,
                                   const Success<ServerRenderPaperTemplateResponce> &success,
                                   const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v3/paper_templates/%1/render_paper_template"), {request.templateId}),
             Type::POST, documentReply(QStringLiteral("url"), success, error), error, request.toVariantMap());
}

// Notices and submissions.

void RestApi::getNotices(const Success<QList<ServerNoticeData>> &success, const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v3/notices"), Type::GET, readingList(success, error), error);
}

void RestApi::getNoticeForms(const QString &noticeKey, const Success<QList<ServerFormData>> &success,
                             const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v3/notices/%1/forms"), {noticeKey}), Type::GET, readingList(success, error),
             error);
}

void RestApi::getNoticeSubmissions(const QString &noticeKey, int page, int perPage,
                                   const Success<QList<ServerSubmissionData>> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v3/notices/%1/submissions"), {noticeKey}), Type::GET,
             readingList(success, error), error, {},
             {{QStringLiteral("page"), page}, {QStringLiteral("per_page"), perPage}});
}

void RestApi::createNewSubmission(const QString &noticeKey, const QString &formId,
                                  const Success<ServerVaskReserveData> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v3/notices/%1/submissions"), {noticeKey}), Type::POST,
             readingRecord(success), error, {}, {{QStringLiteral("form_id"), formId}});
}

void RestApi::getSubmissionAnswers(const QString &noticeKey, const QString &submissionId,
                                   const Success<ServerVaskReserveData> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v3/notices/%1/submissions/%2"), {noticeKey, submissionId}), Type::GET,
             readingRecord(success), error);
}

void RestApi::sendSubmissionAnswers(const QString &noticeKey, const QString &submissionId,
                                    const ServerAnswersRequest &request,
                                    const Success<ServerAnswerResponseData> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v3/notices/%1/submissions/%2/answers"), {noticeKey, submissionId}),
             Type::POST, readingRecord(success), error, request.toVariantMap());
}

// Activities.

void RestApi::getVaskDimensions(const DimensionsRequest &request,
                                const Success<QList<VaskDimensionData>, PagingResponse> &success,
                                const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/actor/dimensions"), Type::GET, dimensionsReply(success, error), error, {},
             request.toVariantMap());
}

void RestApi::getVaskDimensionsWithFilter(const DimensionsRequest &request,
                                          const Success<QList<VaskDimensionData>, PagingResponse> &success,
                                          const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/actor/dimensions"), Type::POST, dimensionsReply(success, error), error,
             request.filtersToVariantMap(), request.toVariantMap());
}

void RestApi::getActivitiesList(int activityTypeId, int page, const QString &search, const QString &viewType,
                                const Success<QList<ServerActivityData>> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/actor/activity_type/%1/appeals"), {activityTypeId}), Type::GET,
             listReply(QStringLiteral("content"), error,
                       [activityTypeId, success](const QJsonObject &reply, const QJsonArray &) {
                           if (success)
                               success(ServerActivityPageData::fromJson(reply, activityTypeId).content);
                       }),
             error, {},
             {{QStringLiteral("activity_type_id"), activityTypeId},
              {QStringLiteral("page"), page},
              {QStringLiteral("search"), search},
              {QStringLiteral("view_type"), viewType}});
}

void RestApi::getActivityCard(int activityTypeId, const QString &appealId,
                              const Success<ServerActivityData> &success, const ErrorCallback &error)
{
    sendJson(appealPath(activityTypeId, appealId), Type::GET,
             [activityTypeId, success](const QJsonObject &reply, const RawHeaderPairs &) {
                 if (success)
                     success(ServerActivityData::fromJson(reply, activityTypeId));
             },
             error, {}, {{QStringLiteral("activity_type_id"), activityTypeId}, {QStringLiteral("id"), appealId}});
}

void RestApi::getActivityEvents(int activityTypeId, const QString &appealId,
                                const Success<ServerActivityEventsData> &success, const ErrorCallback &error)
{
    sendJson(appealPath(activityTypeId, appealId, QStringLiteral("/steps")), Type::GET, readingRecord(success),
             error);
}

void RestApi::getEventTasks(int activityTypeId, const QString &appealId, const QString &eventId,
                            const QString &subserviceGuid, const QString &subserviceId, bool offline,
                            const Success<ServerVaskEventTasksData> &success, const ErrorCallback &error)
{
    QVariantMap query{{QStringLiteral("subservice_guid"), subserviceGuid},
                      {QStringLiteral("subservice_id"), subserviceId}};
    if (offline)
        query.insert(QStringLiteral("request_type"), QStringLiteral("offline"));
    sendJson(fillPath(QStringLiteral("/api/v1/actor/activity_type/%1/appeals/%2/events/%3/steps"),
                      {activityTypeId, appealId, eventId}),
             Type::GET, readingRecord(success), error, {}, query);
}

void RestApi::getActivityDocument(const QString &documentId, const Success<QByteArray> &success,
                                  const ErrorCallback &error)
{
    m_jsonManager->getRaw(
        baseUrl(), fillPath(QStringLiteral("/api/v1/actor/documents/%1"), {documentId}),
        [success](const QByteArray &bytes, const RawHeaderPairs &) {
            if (success)
                success(bytes);
        },
        error, {}, m_jsonManager->interceptorHeaders());
}

void RestApi::competeEvent(int activityTypeId, const QString &appealId, const QString &eventId,
                           const std::function<void()> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/actor/activity_type/%1/appeals/%2/events/%3/complete"),
                      {activityTypeId, appealId, eventId}),
             Type::POST, confirmedReply(success, error), error);
}

void RestApi::completeAction(int activityTypeId, const QString &appealId, const std::function<void()> &success,
                             const ErrorCallback &error)
{
    sendJson(appealPath(activityTypeId, appealId, QStringLiteral("/complete")), Type::POST, ignoringReply(success),
             error, {}, {}, ReplyUse::Ignored);
}

void RestApi::updateActivityPlanTime(int activityTypeId, const QString &appealId, const QString &meetingTime,
                                     const std::function<void()> &success, const ErrorCallback &error)
{
    sendJson(appealPath(activityTypeId, appealId, QStringLiteral("/meeting_plan")), Type::POST,
             confirmedReply(success, error), error, {{QStringLiteral("meeting_time"), meetingTime}});
}

void RestApi::sendAnswersToVask(int activityTypeId, const QString &appealId, const QString &subserviceGuid,
                                int standardEntityId, const QString &executionId,
                                const ServerAnswersRequest &answers, const Success<ServerEventData> &success,
                                const ErrorCallback &error)
{
    sendJson(appealPath(activityTypeId, appealId, QStringLiteral("/steps/update")), Type::PUT,
             readingRecord(success), error, answers.toVariantMap(),
             {{QStringLiteral("subservice_guid"), subserviceGuid},
              {QStringLiteral("standard_entity_id"), standardEntityId},
              {QStringLiteral("execution_id"), executionId}});
}

void RestApi::uploadDocumentToVask(QHttpMultiPart *body, const Success<ServerAttachmentData> &success,
                                   const ErrorCallback &error)
{
    sendUpload(QStringLiteral("/api/v1/actor/document_files"), Type::POST, body, readingRecord(success), error);
}

// Activity video rooms and print forms.

void RestApi::createRoomVaskVKS(int activityTypeId, const QString &appealId,
                                const Success<ServerCreateRoomVaskVKSData> &success, const ErrorCallback &error)
{
    sendJson(appealPath(activityTypeId, appealId, QStringLiteral("/room")), Type::POST, readingRecord(success),
             error);
}

void RestApi::getRoomVaskVKSInfo(int activityTypeId, const QString &appealId,
                                 const Success<ServerGetRoomVaskVKSData> &success, const ErrorCallback &error)
{
    sendJson(appealPath(activityTypeId, appealId, QStringLiteral("/room")), Type::GET, readingRecord(success),
             error);
}

void RestApi::closeRoomVaskVKS(int activityTypeId, const QString &appealId, const std::function<void()> &success,
                               const ErrorCallback &error)
{
    sendJson(appealPath(activityTypeId, appealId, QStringLiteral("/room")), Type::DELETE,
             confirmedReply(success, error), error);
}

void RestApi::vaskGetPaperTemplate(int activityTypeId, const QString &appealId, const QString &printFormId,
                                   const Success<ServerRenderPaperTemplateResponce> &success,
                                   const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/actor/activity_type/%1/appeals/%2/print_forms/%3"),
                      {activityTypeId, appealId, printFormId}),
             Type::GET, readingRecord(success), error);
}

// Signing, identity look-up and document files.

void RestApi::sendSignDocumentsRequest(const ServerSignDocumentsRequest &request,
                                       const Success<ServerSignDocumentsResponse> &success,
                                       const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/actor/sign_requests"), Type::POST, readingRecord(success), error,
             request.toVariantMap());
}

void RestApi::getSignRequestState(int signRequestId, const Success<ServerSignDocumentsResponse> &success,
                                  const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/actor/sign_requests/%1"), {signRequestId}), Type::GET,
             readingRecord(success), error);
}

void RestApi::getSignRequestSigners(const QString &ogrn, const Success<QList<ServerSignSignersResponse>> &success,
                                    const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/actor/sign_requests/signers"), Type::GET, readingList(success, error), error, {},
             {{QStringLiteral("ogrn"), ogrn}});
}

void RestApi::findEsiaOidByActorInfo(const ServerActorEsiaOidRequest &request, const Success<int> &success,
                                     const ErrorCallback &error)
{
    // The body holds a person's name and identity document: it never reaches the log.
    m_jsonManager->send(
        baseUrl(), QStringLiteral("/api/v1/actor/smev_converts/findEsia/envelopes"),
        [success](const QJsonObject &reply, const RawHeaderPairs &) {
            if (success)
                success(reply.value(QLatin1String("id")).toInt());
        },
        error, Type::POST, request.toVariantMap(), {}, m_jsonManager->interceptorHeaders(), ReplyUse::Read,
        JsonNetworkManager::BodyLog::Never);
}

void RestApi::getEsiaOidFindStatus(int envelopeId, const Success<int> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/actor/smev_converts/envelopes/%1"), {envelopeId}), Type::GET,
             [success](const QJsonObject &reply, const RawHeaderPairs &) {
                 if (success)
                     success(ServerEsiaOidFindStatusResponse::fromJson(reply).oid);
             },
             error);
}

void RestApi::getDocumentFile(int documentFileId, const Success<ServerDocumentFileJournalData> &success,
                              const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/actor/document_files/%1"), {documentFileId}), Type::GET,
             readingRecord(success), error);
}

// Injunctions and violations, on the injunction server.

void RestApi::getInjunctionsList(const Success<QList<ServerInjunctionData>> &success, const ErrorCallback &error)
{
    sendInjunctionsJson(QStringLiteral("/api/v1/injunctions"), Type::GET, readingResults(success, error), error);
}

void RestApi::getViolations(const QString &injunctionId, const Success<QList<ServerViolationData>> &success,
                            const ErrorCallback &error)
{
    sendInjunctionsJson(fillPath(QStringLiteral("/api/v1/injunctions/%1/violations"), {injunctionId}), Type::GET,
                        readingResults(success, error), error);
}

void RestApi::setViewedToInjunction(const QString &injunctionId, const std::function<void()> &success,
                                    const ErrorCallback &error)
{
    sendInjunctionsJson(fillPath(QStringLiteral("/api/v1/injunctions/%1/viewed"), {injunctionId}), Type::POST,
                        ignoringReply(success), error, {}, ReplyUse::Ignored);
}

void RestApi::confirmViolationFix(const QString &violationId, const Success<ServerViolationData> &success,
                                  const ErrorCallback &error)
{
    sendInjunctionsJson(fillPath(QStringLiteral("/api/v1/violations/%1/corrections"), {violationId}), Type::POST,
                        readingRecord(success), error);
}

void RestApi::addViolationAttachmentFile(const QString &violationId, QHttpMultiPart *body,
                                         const Success<ServerViolationDocumentData> &success,
                                         const ErrorCallback &error)
{
    sendUploadTo(injunctionsBaseUrl(), fillPath(QStringLiteral("/api/v1/violations/%1/documents"), {violationId}),
                 Type::POST, body, readingRecord(success), error);
}

void RestApi::updateViolationAttachmentFile(const QString &documentId, const ServerAddDocumentRequest &request,
                                            const Success<ServerViolationDocumentData> &success,
                                            const ErrorCallback &error)
{
    sendInjunctionsJson(fillPath(QStringLiteral("/api/v1/documents/%1"), {documentId}), Type::PATCH,
                        readingRecord(success), error, request.toVariantMap());
}

void RestApi::deleteViolationAttachmentFile(const QString &documentId, const std::function<void()> &success,
                                            const ErrorCallback &error)
{
    sendInjunctionsJson(fillPath(QStringLiteral("/api/v1/documents/%1"), {documentId}), Type::DELETE,
                        ignoringReply(success), error, {}, ReplyUse::Ignored);
}

// Support, notifications and version.

void RestApi::launchSupportIssuesRequest(const Success<QList<IssueItem>> &success, const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/support/issues"), Type::GET, readingList(success, error), error);
}

void RestApi::launchSupportIssueRequest(int issueId, const Success<IssueItem> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/support/issues/%1"), {issueId}), Type::GET, readingRecord(success),
             error);
}

void RestApi::launchSupportDimensionsRequest(const Success<QList<SupportProject>> &success,
                                             const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/support/dimensions"), Type::GET, readingList(success, error), error);
}

void RestApi::cancelIssue(int issueId, const Success<IssueItem> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/support/issues/%1/cancel"), {issueId}), Type::PUT,
             readingRecord(success), error);
}

void RestApi::launchSendReportRequest(const ReportRequest &request, const SupportSystemInfo &systemInfo,
                                      const Success<IssueItem> &success, const ErrorCallback &error)
{
    const QVariantMap headers{
        {QString::fromLatin1(HeaderNames::platform), systemInfo.platform.toUtf8()},
        {QStringLiteral("X-PLATFORM-VERSION"), systemInfo.platformVersion.toUtf8()},
        {QString::fromLatin1(HeaderNames::uniqueToken), systemInfo.uniqueToken},
        {QString::fromLatin1(HeaderNames::appVersion), systemInfo.appVersion.toUtf8()},
        {QStringLiteral("X-DEVICE-NAME"), systemInfo.deviceName.toUtf8()},
    };
    m_jsonManager->send(baseUrl(), QStringLiteral("/api/v1/support/issues"), readingRecord(success), error,
                        Type::POST, request.toVariantMap(), {}, headers);
}

void RestApi::uploadPhoto(QHttpMultiPart *body, const Success<ServerAttachmentData> &success,
                          const ErrorCallback &error)
{
    sendUpload(QStringLiteral("/api/v1/support/attachments"), Type::POST, body, readingRecord(success), error);
}

void RestApi::getNotificationHistory(int page, quint64 updatedFrom,
                                     const Success<QList<NotificationData>, PagingResponse, int> &success,
                                     const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/actor/notifications"), Type::GET,
             listReply(QStringLiteral("notifications"), error,
                       [success](const QJsonObject &reply, const QJsonArray &notifications) {
                           if (success)
                               success(jsonRecordList<NotificationData>(notifications), PagingResponse::fromJson(reply),
                                       reply.value(QLatin1String("unread_count")).toInt());
                       }),
             error, {},
             {{QStringLiteral("page"), page}, {QStringLiteral("updated_from"), QString::number(updatedFrom)}});
}

void RestApi::markNotificationAsReaded(int notificationId, const Success<int> &success, const ErrorCallback &error)
{
    sendJson(fillPath(QStringLiteral("/api/v1/actor/notifications/%1/read"), {notificationId}), Type::POST,
             readMarkReply(
                 [notificationId](bool marked) {
                     qInfo() << "Уведомление" << notificationId
                             << (marked ? " успешно помечено прочитанным" : " не помечено прочитанным");
                 },
                 success),
             error);
}

void RestApi::markAllNotificationsAsReaded(const Success<int> &success, const ErrorCallback &error)
{
    sendJson(QStringLiteral("/api/v1/actor/notifications/all/read"), Type::POST,
             readMarkReply(
                 [](bool marked) {
                     qInfo() << "Уведомления " << (marked ? " успешно помечены прочитанными" : " не помечены прочитанными");
                 },
                 success),
             error);
}

void RestApi::latestVersion(const QString &platform, const QString &channel, const Success<LatestVersionInfo> &success,
                            const ErrorCallback &error)
{
    // Asked at the sign-in page too: the version is nobody's account data.
    sendJson(fillPath(QStringLiteral("/api/v1/appstore/current/%1/%2"), {platform, channel}), Type::GET,
             readingRecord(success), error, {}, {}, ReplyUse::Read, Session::Unbound);
}
