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
#include "network/RestApi.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QNetworkConfigurationManager>

#include <algorithm>

namespace {

std::function<void(const ServerAnswerResponseData &)> answerFlag(const std::function<void(bool)> &success)
{
    return [success](const ServerAnswerResponseData &reply) {
        if (success)
            success(reply.isSuccess());
    };
}

const char paperTemplateSuccessLine[] = "Get paper template - succesfully.";

} // namespace

ApiRepository::ApiRepository(RestApi *restApi)
    : ApiRepository(restApi, &ApiRepository::systemConfigurations)
{
}

ApiRepository::ApiRepository(RestApi *restApi, const ConfigurationSource &configurations)
    : m_restApi(restApi)
    , m_configurations(configurations)
{
}

QList<NetworkConfigurationEntry> ApiRepository::systemConfigurations()
{
    // The bearer layer is deprecated in Qt 5.15 but is what this platform offers for the question.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    static_assert(NetworkConfigurationEntry::wlanBearer == QNetworkConfiguration::BearerWLAN, "bearer values");
    static_assert(NetworkConfigurationEntry::activeState == QNetworkConfiguration::Active, "state values");
    QList<NetworkConfigurationEntry> entries;
    QNetworkConfigurationManager manager;
    for (const QNetworkConfiguration &configuration : manager.allConfigurations())
        entries.append({int(configuration.bearerType()), int(configuration.state()), configuration.name()});
    return entries;
    QT_WARNING_POP
}

void ApiRepository::setBackend(const QString &host)
{
    m_restApi->setServerHost(host);
}

QString ApiRepository::baseUrl() const
{
    return m_restApi->baseUrl();
}

QString ApiRepository::webLink() const
{
    return m_restApi->baseUrlWithoutPort();
}

bool ApiRepository::isServerReachable()
{
    return m_restApi->isServerReachable();
}

bool ApiRepository::isWifiConnected() const
{
    for (const NetworkConfigurationEntry &entry : m_configurations()) {
        if (entry.bearerType == NetworkConfigurationEntry::wlanBearer
            && entry.state == NetworkConfigurationEntry::activeState) {
            qInfo() << "You are connected to Wi-Fi:" << entry.name;
            return true;
        }
    }
    return false;
}

namespace {

/** Writes the failure line, formatted with the message, then hands the message on unchanged. */
ErrorCallback loggingError(const QString &format, const ErrorCallback &error)
{
    return [format, error](const QString &message) {
        qWarning().noquote() << format.arg(message);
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
    return [successLine, convert, success](const Reply &reply) {
        if (successLine)
            qInfo() << successLine;
        const Result result = convert(reply);
        if (success)
            success(result);
    };
}

/**
 * A reply that the client keeps or acts on counts only when it names what it answers: a 2xx reply
 * without that identity ("{}", an empty body, a list, an id 0 or -1, another record) proves nothing
 * was done. The caller then gets `failure` as its error, so it stores nothing and changes nothing on
 * the screen. Every kept record passes here, through the reader of its type below.
 */
template <typename Reply>
std::function<void(const Reply &)> identifiedReply(const std::function<bool(const Reply &)> &answers,
                                                   const QString &failure,
                                                   const std::function<void(const Reply &)> &success,
                                                   const ErrorCallback &error)
{
    return [answers, failure, success, error](const Reply &reply) {
        if (!answers(reply)) {
            qWarning().noquote() << "A reply without the identity of what it answers:" << failure;
            if (error)
                error(failure);
            return;
        }
        if (success)
            success(reply);
    };
}

/** The same for a large record handed over by value, which the success may drop once it has read it. */
template <typename Reply>
std::function<void(Reply)> identifiedHandedOver(const std::function<bool(const Reply &)> &answers,
                                                const QString &failure, const std::function<void(Reply)> &success,
                                                const ErrorCallback &error)
{
    return [answers, failure, success, error](Reply reply) {
        if (!answers(reply)) {
            qWarning().noquote() << "A reply without the identity of what it answers:" << failure;
            if (error)
                error(failure);
            return;
        }
        if (success)
            success(std::move(reply));
    };
}

} // namespace

namespace {

/** Every later request carries the three sign-in values: a sign-in without one of them is no sign-in. */
bool hasSignInValues(const ServerAgentDataHeaderResponse &headers)
{
    return !headers.accessToken.isEmpty() && !headers.client.isEmpty() && !headers.uid.isEmpty();
}

QString signInValuesMissingText()
{
    return ApiRepository::tr("Некорректный ответ сервера авторизации.");
}

} // namespace

void ApiRepository::login(const QString &email, const QString &password,
                          const std::function<void(const AgentData &, const AgentDataHeader &)> &success,
                          const ErrorCallback &error)
{
    const auto failed = [error](const QString &message) {
        qWarning() << "Login error:" << message;
        if (error)
            error(message);
    };
    m_restApi->launchAuthRequest(
        ServerCredentialsRequest(email, password),
        [success, failed](const ServerAgentDataResponse &agent, const ServerAgentDataHeaderResponse &headers) {
            // Stored, such a reply would leave every later request unauthenticated. The agent it names
            // need not be usable: the profile asked next decides who signed in.
            if (!hasSignInValues(headers)) {
                failed(signInValuesMissingText());
                return;
            }
            qInfo() << "Authorized.";
            if (success)
                success(toAgentData(agent), toAgentDataHeader(headers));
        },
        failed);
}

void ApiRepository::loginSier(const QString &clientKey, const QJsonObject &userInfo,
                              const QJsonObject &organizationInfo, const QJsonObject &esiaUserInfo,
                              const QJsonObject &esiaRoles, const std::function<void(const AgentDataHeader &)> &success,
                              const ErrorCallback &error)
{
    const ErrorCallback failed = [error](const QString &message) {
        qWarning() << "Login SIER error:" << message;
        if (error)
            error(message);
    };
    // Without its sign-in values the profile would be asked with the values stored, another account's.
    m_restApi->launchSierAuthRequest(
        clientKey, SierAuthJsons(clientKey, userInfo, organizationInfo, esiaUserInfo, esiaRoles), esiaUserInfo,
        identifiedReply<ServerAgentDataHeaderResponse>(
            hasSignInValues, signInValuesMissingText(),
            [success](const ServerAgentDataHeaderResponse &headers) {
                qInfo() << "Authorized.";
                if (success)
                    success(toAgentDataHeader(headers));
            },
            failed),
        failed);
}

void ApiRepository::launchProfileSierSignInRequest(int esiaOid, const AgentDataHeader &headers,
                                                   const std::function<void(const AgentData &)> &success,
                                                   const ErrorCallback &error)
{
    const ErrorCallback failed = [error](const QString &message) {
        qWarning().noquote() << QStringLiteral("Getting profile error: %1").arg(message);
        if (error)
            error(message);
    };
    // The profile decides who signs in: one of nobody would be stored as the account.
    m_restApi->launchProfileSierSignInRequest(
        headers,
        identifiedReply<ServerAgentDataResponse>(
            [](const ServerAgentDataResponse &agent) { return agent.id > 0; },
            tr("Сервер не вернул профиль: данные не изменены"),
            [esiaOid, success](const ServerAgentDataResponse &agent) {
                qInfo() << "Getting profile - succesfully.";
                AgentData data = toAgentData(agent);
                data.esiaOid = esiaOid;
                if (success)
                    success(data);
            },
            failed),
        failed);
}

// Tasks, executions and planning.

namespace {

/**
 * Whether every item of a list names itself. A list is shown or kept whole: one item without its
 * identity refuses the whole reply, and the caller's list stays as it was.
 */
template <typename List, typename Named>
bool everyItemNamed(const List &items, Named named)
{
    return std::all_of(items.cbegin(), items.cend(), named);
}

/**
 * A list counts only when every item names itself: a positive id or a non-empty key, and the parent
 * the request named, where the item carries one. A batch is kept or shown whole, so one item without
 * its identity refuses the whole reply, with `failure`, and the caller's list stays as it was.
 */
template <typename Item>
std::function<void(const QList<Item> &)> identifiedList(const std::function<bool(const Item &)> &named,
                                                        const QString &failure,
                                                        const std::function<void(const QList<Item> &)> &success,
                                                        const ErrorCallback &error)
{
    return identifiedReply<QList<Item>>(
        [named](const QList<Item> &items) { return everyItemNamed(items, named); }, failure,
        success, error);
}

/** A key names a record when it holds more than blanks and is no number 0 or below. */
bool isUsableKey(const QString &key)
{
    const QString text = key.trimmed();
    bool isNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    return !text.isEmpty() && !(isNumber && number <= 0);
}

/** A parent the item names, when it names one, is the one the request asked under. */
bool namesParent(const QString &carried, const QString &asked)
{
    return carried.isEmpty() || carried == asked;
}

QString taskNotReturnedText()
{
    return ApiRepository::tr("Сервер не вернул задание: данные не изменены");
}

/** An execution's content is the asked execution's when its header carries that execution's id. */
std::function<void(ServerReserveData)> executionReply(int askedId, const std::function<void(ServerReserveData)> &success,
                                                      const ErrorCallback &error)
{
    return identifiedHandedOver<ServerReserveData>(
        [askedId](const ServerReserveData &content) { return askedId > 0 && content.execution.id == askedId; },
        taskNotReturnedText(), success, error);
}

/** A task asked for by its id comes back with that id. */
std::function<void(const TaskData &)> taskReply(int askedId, const std::function<void(const TaskData &)> &success,
                                                const ErrorCallback &error)
{
    return identifiedReply<TaskData>(
        [askedId](const TaskData &task) { return askedId > 0 && task.executionId == askedId; },
        taskNotReturnedText(), success, error);
}

/** An activity card comes back with the appeal id it was asked under. */
std::function<void(const ServerActivityData &)>
activityCardReply(const QString &appealId, const std::function<void(const ServerActivityData &)> &success,
                  const ErrorCallback &error)
{
    return identifiedReply<ServerActivityData>(
        [appealId](const ServerActivityData &card) { return !appealId.isEmpty() && card.id == appealId; },
        ApiRepository::tr("Сервер не вернул мероприятие: данные не изменены"), success, error);
}

/** The steps of an event name the appeal and the event (its active task) they were asked for. */
std::function<void(const ServerVaskEventTasksData &)>
eventStepsReply(const QString &appealId, const QString &eventId,
                const std::function<void(const ServerVaskEventTasksData &)> &success, const ErrorCallback &error)
{
    return identifiedReply<ServerVaskEventTasksData>(
        [appealId, eventId](const ServerVaskEventTasksData &steps) {
            return !appealId.isEmpty() && !eventId.isEmpty() && steps.appealId == appealId
                && steps.activeTaskId == eventId;
        },
        ApiRepository::tr("Сервер не вернул шаги события: данные не изменены"), success, error);
}

/** An activity's events name the appeal they were asked for. */
std::function<void(const ServerActivityEventsData &)>
activityEventsReply(const QString &appealId, const std::function<void(const ServerActivityEventsData &)> &success,
                    const ErrorCallback &error)
{
    return identifiedReply<ServerActivityEventsData>(
        [appealId](const ServerActivityEventsData &events) {
            return !appealId.isEmpty() && events.events.appealId == appealId;
        },
        ApiRepository::tr("Сервер не вернул события мероприятия: данные не изменены"), success, error);
}

/** A meeting request has a positive id and names the execution it plans. */
std::function<void(const VksMeetingRequest &)>
meetingReply(int executionId, const std::function<void(const VksMeetingRequest &)> &success,
             const ErrorCallback &error)
{
    return identifiedReply<VksMeetingRequest>(
        [executionId](const VksMeetingRequest &meeting) {
            return meeting.id > 0 && executionId > 0 && meeting.executionId == executionId;
        },
        ApiRepository::tr("Сервер не вернул встречу: данные не изменены"), success, error);
}

/**
 * A notice submission is stored under its execution id and opened by it. The id differs from the
 * submission's own, so it cannot be compared with what was asked.
 */
std::function<void(const ServerVaskReserveData &)>
submissionReply(const std::function<void(const ServerVaskReserveData &)> &success, const ErrorCallback &error)
{
    return identifiedReply<ServerVaskReserveData>(
        [](const ServerVaskReserveData &submission) { return !submission.execution.sId.trimmed().isEmpty(); },
        ApiRepository::tr("Сервер не передал идентификатор выполнения"), success, error);
}

/** An event record answers the step of the appeal the answers went to. */
std::function<void(const ServerEventData &)> eventReply(const QString &appealId,
                                                        const std::function<void(const ServerEventData &)> &success,
                                                        const ErrorCallback &error)
{
    return identifiedReply<ServerEventData>(
        [appealId](const ServerEventData &event) { return !appealId.isEmpty() && event.appealId == appealId; },
        ApiRepository::tr("Сервер не подтвердил приём ответов: данные не изменены"), success, error);
}

/**
 * A profile names its user by a positive id, the signed-in agent's when one is stored: stored, a
 * profile of nobody or of another user would make the next sign-in of this one look like another
 * account's.
 */
std::function<void(const ServerProfileResponse &)>
profileReply(int agentId, const std::function<void(const ServerProfileResponse &)> &success,
             const ErrorCallback &error)
{
    return identifiedReply<ServerProfileResponse>(
        [agentId](const ServerProfileResponse &profile) {
            return profile.id > 0 && (agentId <= 0 || profile.id == agentId);
        },
        ApiRepository::tr("Сервер не вернул профиль: данные не изменены"), success, error);
}

/** A new issue has a positive id; an issue asked for by its id comes back with that id. */
std::function<void(const IssueItem &)> issueReply(int askedId, const std::function<void(const IssueItem &)> &success,
                                                  const ErrorCallback &error)
{
    return identifiedReply<IssueItem>(
        [askedId](const IssueItem &issue) { return issue.id > 0 && (askedId <= 0 || issue.id == askedId); },
        ApiRepository::tr("Сервер не вернул заявку: данные не изменены"), success, error);
}

/** A sign request has a positive id and a status; one asked for by its id comes back with that id. */
std::function<void(const ServerSignDocumentsResponse &)>
signRequestReply(int askedId, const std::function<void(const ServerSignDocumentsResponse &)> &success,
                 const ErrorCallback &error)
{
    return identifiedReply<ServerSignDocumentsResponse>(
        [askedId](const ServerSignDocumentsResponse &request) {
            return request.id > 0 && !request.status.isEmpty() && (askedId <= 0 || request.id == askedId);
        },
        ApiRepository::tr("Сервер не вернул запрос на подпись: данные не изменены"), success, error);
}

/** A violation's document has an id (a text; "0" or "-1" is a number, no id); a changed one keeps its own. */
std::function<void(const ServerViolationDocumentData &)>
violationDocumentReply(const QString &askedId, const std::function<void(const ServerViolationDocumentData &)> &success,
                       const ErrorCallback &error)
{
    return identifiedReply<ServerViolationDocumentData>(
        [askedId](const ServerViolationDocumentData &document) {
            const QString id = document.id.trimmed();
            bool isNumber = false;
            const qlonglong number = id.toLongLong(&isNumber);
            return !id.isEmpty() && !(isNumber && number <= 0) && (askedId.isEmpty() || id == askedId);
        },
        ApiRepository::tr("Сервер не вернул документ: данные не изменены"), success, error);
}

/** A violation comes back with the id it was asked under. */
std::function<void(const ServerViolationData &)>
violationReply(const QString &askedId, const std::function<void(const ServerViolationData &)> &success,
               const ErrorCallback &error)
{
    return identifiedReply<ServerViolationData>(
        [askedId](const ServerViolationData &violation) { return !askedId.isEmpty() && violation.id == askedId; },
        ApiRepository::tr("Сервер не вернул нарушение: данные не изменены"), success, error);
}

/** A profile form lists its fields, each named; an empty list is a form of no fields. */
std::function<void(const ProfileSchemaResponse &)>
profileSchemaReply(const std::function<void(const ProfileSchemaResponse &)> &success, const ErrorCallback &error)
{
    return identifiedReply<ProfileSchemaResponse>(
        [](const ProfileSchemaResponse &schema) {
            return schema.fieldsListed
                && std::all_of(schema.fields.cbegin(), schema.fields.cend(),
                               [](const ProfileSchemaResponse::FieldResponse &field) {
                                   return !field.name.trimmed().isEmpty();
                               });
        },
        ApiRepository::tr("Сервер не вернул форму профиля: данные не изменены"), success, error);
}

/** The store's newest build is named by its version. */
std::function<void(const LatestVersionInfo &)>
latestVersionReply(const std::function<void(const LatestVersionInfo &)> &success, const ErrorCallback &error)
{
    return identifiedReply<LatestVersionInfo>(
        [](const LatestVersionInfo &info) { return !info.latestVersionName.trimmed().isEmpty(); },
        ApiRepository::tr("Сервер не вернул версию приложения: данные не изменены"), success, error);
}

/** A new room has an id to enter it by; the activity it names, when it names one, is the one it was opened for. */
std::function<void(const ServerCreateRoomVaskVKSData &)>
createdRoomReply(int activityTypeId, const QString &appealId,
                 const std::function<void(const ServerCreateRoomVaskVKSData &)> &success, const ErrorCallback &error)
{
    return identifiedReply<ServerCreateRoomVaskVKSData>(
        [activityTypeId, appealId](const ServerCreateRoomVaskVKSData &room) {
            return !room.roomId.trimmed().isEmpty()
                && (room.activityTypeId == 0 || room.activityTypeId == activityTypeId)
                && (room.appealId.isEmpty() || room.appealId == appealId);
        },
        ApiRepository::tr("Сервер не вернул комнату: данные не изменены"), success, error);
}

/** A room to join has an id to enter it by. */
std::function<void(const ServerGetRoomVaskVKSData &)>
roomInfoReply(const std::function<void(const ServerGetRoomVaskVKSData &)> &success, const ErrorCallback &error)
{
    return identifiedReply<ServerGetRoomVaskVKSData>(
        [](const ServerGetRoomVaskVKSData &room) { return !room.mediaInfo.roomId.trimmed().isEmpty(); },
        ApiRepository::tr("Сервер не вернул комнату: данные не изменены"), success, error);
}

/** Every task of the task list, on the map's markers and in the plain lists, names its execution. */
std::function<void(const LocationsData &)> taskListReply(const std::function<void(const LocationsData &)> &success,
                                                         const ErrorCallback &error)
{
    return identifiedReply<LocationsData>(
        [](const LocationsData &locations) {
            const auto named = [](const QVector<TaskData> &tasks) {
                return std::all_of(tasks.cbegin(), tasks.cend(),
                                   [](const TaskData &task) { return task.executionId > 0; });
            };
            const auto markersNamed = [named](const QVector<ServerMarkerData> &markers) {
                return std::all_of(markers.cbegin(), markers.cend(),
                                   [named](const ServerMarkerData &marker) { return named(marker.tasks); });
            };
            return markersNamed(locations.availableExecutions) && markersNamed(locations.assignedExecutions)
                && named(locations.assignedTests) && named(locations.availableTests)
                && named(locations.availableButtons) && named(locations.assignedButtons);
        },
        ApiRepository::tr("Сервер не вернул список заданий: данные не изменены"), success, error);
}

/** Every filter names itself by a positive id. */
std::function<void(const TaskFiltersData &)> filtersReply(const std::function<void(const TaskFiltersData &)> &success,
                                                          const ErrorCallback &error)
{
    return identifiedReply<TaskFiltersData>(
        [](const TaskFiltersData &filters) {
            const auto named = [](const auto &list) {
                return std::all_of(list.cbegin(), list.cend(), [](const auto &filter) { return filter.id > 0; });
            };
            return named(filters.distanceFilters) && named(filters.listFilters) && named(filters.issueTypeFilters);
        },
        ApiRepository::tr("Сервер не вернул список фильтров: данные не изменены"), success, error);
}

/** A task given back names the actor the server recorded for it. */
std::function<void(const ApiTaskUpdateFieldsData &)>
cancelReply(const std::function<void(const ApiTaskUpdateFieldsData &)> &success, const ErrorCallback &error)
{
    return identifiedReply<ApiTaskUpdateFieldsData>(
        [](const ApiTaskUpdateFieldsData &fields) { return fields.actorId() > 0; },
        ApiRepository::tr("Сервер не подтвердил отказ от задания: данные не изменены"), success, error);
}

std::function<void(const QList<RejectionReasonResponse> &)>
rejectionReasonsReply(const std::function<void(const QList<RejectionReasonResponse> &)> &success,
                      const ErrorCallback &error)
{
    return identifiedList<RejectionReasonResponse>(
        [](const RejectionReasonResponse &reason) { return reason.id > 0; },
        ApiRepository::tr("Сервер не вернул список причин отказа: данные не изменены"), success, error);
}

std::function<void(const QList<ServerPaperTemplateData> &)>
paperTemplatesReply(const std::function<void(const QList<ServerPaperTemplateData> &)> &success,
                    const ErrorCallback &error)
{
    return identifiedList<ServerPaperTemplateData>(
        [](const ServerPaperTemplateData &paper) { return paper.id > 0; },
        ApiRepository::tr("Сервер не вернул список шаблонов документов: данные не изменены"), success, error);
}

/** A filled template names its document by a positive id and gives the address to fetch it from. */
std::function<void(const ServerRenderPaperTemplateResponce &)>
paperDocumentReply(const std::function<void(const ServerRenderPaperTemplateResponce &)> &success,
                   const ErrorCallback &error)
{
    return identifiedReply<ServerRenderPaperTemplateResponce>(
        [](const ServerRenderPaperTemplateResponce &document) {
            return document.id > 0 && !document.url.trimmed().isEmpty();
        },
        ApiRepository::tr("Сервер не вернул печатную форму: данные не изменены"), success, error);
}

/** A document file asked for by its id comes back with that id. */
std::function<void(const ServerDocumentFileJournalData &)>
documentFileReply(int askedId, const std::function<void(const ServerDocumentFileJournalData &)> &success,
                  const ErrorCallback &error)
{
    return identifiedReply<ServerDocumentFileJournalData>(
        [askedId](const ServerDocumentFileJournalData &file) { return askedId > 0 && file.id == askedId; },
        ApiRepository::tr("Сервер не вернул файл документа: данные не изменены"), success, error);
}

std::function<void(const QList<ServerActivityData> &)>
activitiesReply(const std::function<void(const QList<ServerActivityData> &)> &success, const ErrorCallback &error)
{
    return identifiedList<ServerActivityData>(
        [](const ServerActivityData &card) { return isUsableKey(card.id); },
        ApiRepository::tr("Сервер не вернул список мероприятий: данные не изменены"), success, error);
}

std::function<void(const QList<ServerInjunctionData> &)>
injunctionsReply(const std::function<void(const QList<ServerInjunctionData> &)> &success, const ErrorCallback &error)
{
    return identifiedList<ServerInjunctionData>(
        [](const ServerInjunctionData &injunction) { return isUsableKey(injunction.id); },
        ApiRepository::tr("Сервер не вернул список предписаний: данные не изменены"), success, error);
}

/** The violations of an injunction name it, when they name one. */
std::function<void(const QList<ServerViolationData> &)>
violationsReply(const QString &injunctionId, const std::function<void(const QList<ServerViolationData> &)> &success,
                const ErrorCallback &error)
{
    return identifiedList<ServerViolationData>(
        [injunctionId](const ServerViolationData &violation) {
            return isUsableKey(violation.id) && namesParent(violation.injunctionId, injunctionId);
        },
        ApiRepository::tr("Сервер не вернул список нарушений: данные не изменены"), success, error);
}

/** A notice is opened by its key. */
std::function<void(const QList<ServerNoticeData> &)>
noticesReply(const std::function<void(const QList<ServerNoticeData> &)> &success, const ErrorCallback &error)
{
    return identifiedList<ServerNoticeData>(
        [](const ServerNoticeData &notice) { return isUsableKey(notice.key); },
        ApiRepository::tr("Сервер не вернул список уведомлений: данные не изменены"), success, error);
}

std::function<void(const QList<ServerFormData> &)>
noticeFormsReply(const std::function<void(const QList<ServerFormData> &)> &success, const ErrorCallback &error)
{
    return identifiedList<ServerFormData>([](const ServerFormData &form) { return isUsableKey(form.id); },
                                          ApiRepository::tr("Сервер не вернул список форм уведомления: данные не изменены"),
                                          success, error);
}

std::function<void(const QList<ServerSubmissionData> &)>
submissionsReply(const std::function<void(const QList<ServerSubmissionData> &)> &success, const ErrorCallback &error)
{
    return identifiedList<ServerSubmissionData>(
        [](const ServerSubmissionData &submission) { return isUsableKey(submission.id); },
        ApiRepository::tr("Сервер не вернул список заявлений: данные не изменены"), success, error);
}

std::function<void(const QList<ServerSignSignersResponse> &)>
signersReply(const std::function<void(const QList<ServerSignSignersResponse> &)> &success, const ErrorCallback &error)
{
    return identifiedList<ServerSignSignersResponse>(
        [](const ServerSignSignersResponse &signer) { return signer.id > 0; },
        ApiRepository::tr("Сервер не вернул список подписантов: данные не изменены"), success, error);
}

} // namespace

void ApiRepository::getTasks(const OutgoingTaskFilters &filters,
                             const std::function<void(const MarkersDataItem &)> &success, const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Getting tasks error: %1"), error);
    m_restApi->launchLocationsRequest(
        filters,
        taskListReply(
            converting<MarkersDataItem, LocationsData>("Getting tasks - succesfully.", toMarkersDataItem, success),
            failed),
        failed);
}

void ApiRepository::getTaskShort(int taskId, const std::function<void(const TaskItem &)> &success,
                                 const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Getting task short error: %1"), error);
    m_restApi->launchTaskRequest(
        taskId,
        taskReply(taskId, converting<TaskItem, TaskData>("Getting task short - succesfully.", toTaskItem, success),
                  failed),
        failed);
}

void ApiRepository::getFilters(const std::function<void(const FiltersItem &)> &success, const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Getting filters error: %1"), error);
    m_restApi->launchFiltersRequest(
        filtersReply(converting<FiltersItem, TaskFiltersData>(
                         "Getting filters - succesfully.",
                         [](const TaskFiltersData &data) { return FiltersItem(data); }, success),
                     failed),
        failed);
}

void ApiRepository::getExecution(int executionId, const std::function<void(const ReserveData &)> &success,
                                 const ErrorCallback &error)
{
    // The reply's record goes before the content is stored: the two are never held together longer
    // than the conversion takes.
    m_restApi->getExecution(executionId,
                            executionReply(
                                executionId,
                                [success](ServerReserveData reply) {
                                    const ReserveData reserve = makeReserveData(reply);
                                    reply = ServerReserveData();
                                    if (success)
                                        success(reserve);
                                },
                                error),
                            error);
}

void ApiRepository::assignTask(int executionId, bool backup, const std::function<void(const ReserveData &)> &success,
                               const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Assign task error: %1"), error);
    m_restApi->assignTask(
        executionId, backup,
        executionReply(
            executionId,
            [success](ServerReserveData reply) {
                qInfo() << "Assign task - succesfully.";
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                                | QEventLoop::ExcludeSocketNotifiers);
                const ReserveData reserve = makeReserveData(reply);
                reply = ServerReserveData();
                if (success)
                    success(reserve);
            },
            failed),
        failed);
}

void ApiRepository::cancelAssignedTask(int executionId, const QString &comment, int rejectionReasonId,
                                       const std::function<void(int)> &success, const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Cancel assigned task error: %1"), error);
    m_restApi->cancelAssignedTask(executionId, RejectionReasonRequest(comment, rejectionReasonId),
                                  cancelReply(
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
    m_restApi->getRejectionReasons(
        rejectionReasonsReply(converting<QList<RejectionReasonItem>, QList<RejectionReasonResponse>>(
                                  nullptr,
                                  [](const QList<RejectionReasonResponse> &reasons) {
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
    m_restApi->updatePlannedTaskTime(executionId, ServerPlanningTimeRequest(start, finish), success, error);
}

void ApiRepository::getEvents(int value, const QString &first, const QString &second,
                              const std::function<void(const QList<EventItem> &)> &success,
                              const ErrorCallback &error)
{
    m_restApi->launchGetMyEventsRequest(
        value, first, second,
        converting<QList<EventItem>, QList<ServerPlanningEventsResponse>>(
            nullptr,
            [](const QList<ServerPlanningEventsResponse> &responses) {
                QList<EventItem> events;
                for (const ServerPlanningEventsResponse &response : responses)
                    events.append(toEventItems(response));
                return events;
            },
            success),
        error);
}

void ApiRepository::sendDailyTrack(const DailyTrackGeoJsonRequest &track, const std::function<void()> &success,
                                   const ErrorCallback &error)
{
    m_restApi->sendDailyTrack(track, success, error);
}

// Answers, backups and paper templates.

void ApiRepository::sendAnswers(int executionId, const ServerAnswersRequest &request,
                                const std::function<void(bool)> &success, const ErrorCallback &error)
{
    m_restApi->sendAnswers(executionId, request, answerFlag(success), error);
}

void ApiRepository::sendBackups(int executionId, const ServerAnswersRequest &request,
                                const std::function<void(bool)> &success, const ErrorCallback &error)
{
    m_restApi->sendBackups(executionId, ServerBackupsRequest(request), answerFlag(success), error);
}

void ApiRepository::sendSubmissionAnswers(const QString &noticeKey, const QString &submissionId,
                                          const ServerAnswersRequest &request,
                                          const std::function<void(bool)> &success, const ErrorCallback &error)
{
    m_restApi->sendSubmissionAnswers(noticeKey, submissionId, request, answerFlag(success), error);
}

void ApiRepository::sendAnswersToVask(int activityTypeId, const QString &appealId, const QString &subserviceGuid,
                                      int standardEntityId, const QString &executionId,
                                      const ServerAnswersRequest &request, const std::function<void(bool)> &success,
                                      const ErrorCallback &error)
{
    m_restApi->sendAnswersToVask(activityTypeId, appealId, subserviceGuid, standardEntityId, executionId, request,
                                 eventReply(appealId,
                                            [success](const ServerEventData &event) {
                                                qInfo().noquote() << event.appealId;
                                                if (success)
                                                    success(true);
                                            },
                                            error),
                                 error);
}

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

void ApiRepository::renderPaperTemplates(const ServerPaperTemplateRequest &request,
                                         const std::function<void(const ServerRenderPaperTemplateResponce &)> &success,
                                         const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Failed to get paper template: %1"), error);
    m_restApi->renderPaperTemplates(request,
                                    paperDocumentReply(
                                        [success](const ServerRenderPaperTemplateResponce &reply) {
                                            qInfo() << paperTemplateSuccessLine;
                                            if (success)
                                                success(reply);
                                        },
                                        failed),
                                    failed);
}

void ApiRepository::getPaperTemplates(int executionId,
                                      const std::function<void(const QList<PaperTemplateItem> &)> &success,
                                      const ErrorCallback &error)
{
    m_restApi->getPapersTemplates(executionId,
                                  paperTemplatesReply(
                                      [success](const QList<ServerPaperTemplateData> &templates) {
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

void ApiRepository::vaskGetPaperTemplate(int activityTypeId, const QString &appealId, const QString &printFormId,
                                         const std::function<void(const ServerRenderPaperTemplateResponce &)> &success,
                                         const ErrorCallback &error)
{
    m_restApi->vaskGetPaperTemplate(activityTypeId, appealId, printFormId, paperDocumentReply(success, error), error);
}

// Uploads.

namespace {

/**
 * An upload counts when the reply names the stored file by a positive id and gives the address the
 * answers send with it: a row without either would be sent naming no file, or uploaded again and again.
 */
std::function<void(const ServerAttachmentData &)>
uploadReply(const std::function<void(const ServerAttachmentData &)> &success, const ErrorCallback &error)
{
    return identifiedReply<ServerAttachmentData>(
        [](const ServerAttachmentData &reply) { return reply.id > 0; },
        ApiRepository::tr("Сервер не вернул номер загруженного файла"),
        identifiedReply<ServerAttachmentData>(
            [](const ServerAttachmentData &reply) { return !reply.url.trimmed().isEmpty(); },
            ApiRepository::tr("Сервер не вернул адрес загруженного файла"), success, error),
        error);
}

/** The attachment the reply describes; the caller merges it into its own. */
std::function<void(const ServerAttachmentData &)>
attachmentReply(const std::function<void(const AttachmentItem &)> &success, const ErrorCallback &error)
{
    return uploadReply(
        [success](const ServerAttachmentData &reply) {
            if (success)
                success(makeAttachmentItem(reply));
        },
        error);
}

/** A body that could not be made ends the use case at once, with its text and nothing sent. */
bool bodyMade(QHttpMultiPart *body, const QString &failure, const ErrorCallback &error)
{
    if (body)
        return true;
    if (error)
        error(failure);
    return false;
}

} // namespace

void ApiRepository::uploadSelfie(const QString &photoPath, const QVector<double> &position,
                                 const AgentDataHeader &headers, const std::function<void()> &success,
                                 const ErrorCallback &error)
{
    QString failure;
    QHttpMultiPart *body = selfieBody(photoPath, position, &failure);
    if (bodyMade(body, failure, error))
        m_restApi->uploadSelfie(body, headers, success, error);
}

void ApiRepository::sendAttachment(const AttachmentItem &attachment, AttachmentUploadKind kind,
                                   const std::function<void(const AttachmentItem &)> &success,
                                   const ErrorCallback &error)
{
    QString failure;
    QHttpMultiPart *body = attachmentBody(attachment, kind, &failure);
    if (!bodyMade(body, failure, error))
        return;
    if (!attachment.sExecutionId.isEmpty()) {
        m_restApi->uploadDocumentToVask(body, attachmentReply(success, error), error);
        return;
    }
    switch (kind) {
    case AttachmentUploadKind::Photo:
        m_restApi->uploadPhoto(attachment.executionId, attachment.componentId, body, attachmentReply(success, error),
                               error);
        break;
    case AttachmentUploadKind::Audio:
        m_restApi->uploadAudio(attachment.executionId, attachment.componentId, body, attachmentReply(success, error),
                               error);
        break;
    case AttachmentUploadKind::Video:
        m_restApi->uploadVideo(attachment.executionId, body, attachmentReply(success, error), error);
        break;
    case AttachmentUploadKind::Document:
        m_restApi->uploadDocument(attachment.executionId, body, attachmentReply(success, error), error);
        break;
    }
}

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

void ApiRepository::sendSupportPhoto(const SupportAttachmentItem &attachment,
                                     const std::function<void(const SupportAttachmentItem &)> &success,
                                     const ErrorCallback &error)
{
    QString failure;
    QHttpMultiPart *body = supportPhotoBody(attachment, &failure);
    if (!bodyMade(body, failure, error))
        return;
    const QString path = attachment.filePath;
    m_restApi->uploadPhoto(body,
                           uploadReply(
                               [path, success](const ServerAttachmentData &reply) {
                                   if (success)
                                       success(SupportAttachmentItem(reply.id, path, reply.url));
                               },
                               error),
                           error);
}

void ApiRepository::addViolationComment(const QString &violationId, const QString &comment,
                                        const std::function<void(const ServerViolationDocumentData &)> &success,
                                        const ErrorCallback &error)
{
    m_restApi->addViolationAttachmentFile(violationId, violationCommentBody(comment),
                                          violationDocumentReply(QString(), success, error), error);
}

void ApiRepository::addViolationAttachmentFile(const QString &violationId, const ServerAddDocumentRequest &request,
                                               const std::function<void(const ServerViolationDocumentData &)> &success,
                                               const ErrorCallback &error)
{
    QString failure;
    QHttpMultiPart *body = violationDocumentBody(request, &failure);
    if (bodyMade(body, failure, error))
        m_restApi->addViolationAttachmentFile(violationId, body, violationDocumentReply(QString(), success, error),
                                              error);
}

// Profile, support, notifications and version.

namespace {

template <typename Record>
Record unchanged(const Record &record)
{
    return record;
}

const char profileUpdatedLine[] = "Profile updated - succesfully.";
const char supportIssuesLine[] = "Getting support issues - succesfully.";
const QString supportIssuesFailure = QStringLiteral("Getting support issues error: %1");

/** The error of a list reply with an item that names nothing, for replies handed on with more than the list. */
void refuseUnnamedItem(const QString &failure, const ErrorCallback &error)
{
    qWarning().noquote() << "A list reply with an item that names nothing:" << failure;
    if (error)
        error(failure);
}

std::function<void(const QList<IssueItem> &)>
supportIssuesReply(const std::function<void(const QList<IssueItem> &)> &success, const ErrorCallback &error)
{
    return identifiedList<IssueItem>(
        [](const IssueItem &issue) { return issue.id > 0; },
        ApiRepository::tr("Сервер не вернул список заявок: данные не изменены"), success, error);
}

/** Each support project, and each topic it offers, is named by a positive id. */
std::function<void(const QList<SupportProject> &)>
supportProjectsReply(const std::function<void(const QList<SupportProject> &)> &success, const ErrorCallback &error)
{
    return identifiedList<SupportProject>(
        [](const SupportProject &project) {
            return project.id > 0
                && everyItemNamed(project.topics, [](const SupportTopic &topic) { return topic.id > 0; });
        },
        ApiRepository::tr("Сервер не вернул список тематик поддержки: данные не изменены"), success, error);
}

using NotificationsSuccess = std::function<void(const QList<NotificationData> &, const PagingResponse &, int)>;

NotificationsSuccess notificationsReply(const NotificationsSuccess &success, const ErrorCallback &error)
{
    return [success, error](const QList<NotificationData> &notifications, const PagingResponse &paging, int unread) {
        if (!everyItemNamed(notifications, [](const NotificationData &notification) { return notification.id > 0; })) {
            refuseUnnamedItem(ApiRepository::tr("Сервер не вернул список уведомлений: данные не изменены"), error);
            return;
        }
        if (success)
            success(notifications, paging, unread);
    };
}

/** Each value of a collection's page is named by its key, which an answer keeps. */
std::function<void(const QList<VaskDimensionData> &, const PagingResponse &)>
collectionReply(const std::function<void(const QList<VaskDimensionData> &, const PagingResponse &)> &success,
                const ErrorCallback &error)
{
    return [success, error](const QList<VaskDimensionData> &values, const PagingResponse &paging) {
        if (!everyItemNamed(values, [](const VaskDimensionData &value) { return isUsableKey(value.vaskId); })) {
            refuseUnnamedItem(ApiRepository::tr("Сервер не вернул список значений справочника: данные не изменены"), error);
            return;
        }
        if (success)
            success(values, paging);
    };
}

/** Each suggested address has the text the page offers and an answer keeps. */
std::function<void(const QVector<ServerAddressResponse> &)>
addressesReply(const std::function<void(const QVector<ServerAddressResponse> &)> &success, const ErrorCallback &error)
{
    return identifiedReply<QVector<ServerAddressResponse>>(
        [](const QVector<ServerAddressResponse> &addresses) {
            return everyItemNamed(addresses, [](const ServerAddressResponse &address) {
                return !address.fullAddress.trimmed().isEmpty();
            });
        },
        ApiRepository::tr("Сервер не вернул список адресов: данные не изменены"), success, error);
}

} // namespace

void ApiRepository::getProfile(const std::function<void(const ProfileData &)> &success, const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Getting profile error: %1"), error);
    m_restApi->launchProfileRequest(
        profileReply(m_restApi->signedInAgentId(),
                     converting<ProfileData, ServerProfileResponse>("Getting profile - succesfully.", toProfileData,
                                                                    success),
                     failed),
        failed);
}

void ApiRepository::updateProfile(const ProfileData &profile, const std::function<void(const ProfileData &)> &success,
                                  const ErrorCallback &error)
{
    QString failure;
    QHttpMultiPart *body = avatarBody(profile, &failure);
    if (bodyMade(body, failure, error))
        m_restApi->updateProfile(UpdateProfileRequest(profile), body,
                                 profileReply(m_restApi->signedInAgentId(),
                                              converting<ProfileData, ServerProfileResponse>(profileUpdatedLine,
                                                                                             toProfileData, success),
                                              error),
                                 error);
}

void ApiRepository::changePassword(const QString &currentPassword, const QString &newPassword,
                                   const QString &confirmation, const std::function<void(const ProfileData &)> &success,
                                   const ErrorCallback &error)
{
    m_restApi->changePassword(
        UpdatePasswordRequest(currentPassword, newPassword, confirmation),
        profileReply(m_restApi->signedInAgentId(),
                     converting<ProfileData, ServerProfileResponse>(profileUpdatedLine, toProfileData, success), error),
        error);
}

void ApiRepository::getProfileSchema(const std::function<void(const ProfileSchema &)> &success,
                                     const ErrorCallback &error)
{
    m_restApi->getProfileSchema(
        profileSchemaReply(converting<ProfileSchema, ProfileSchemaResponse>(nullptr, toProfileSchema, success), error),
        error);
}

void ApiRepository::getSupportIssues(const std::function<void(const QList<IssueItem> &)> &success,
                                     const ErrorCallback &error)
{
    const ErrorCallback failed = [error](const QString &message) {
        qWarning() << "Getting support issues error: " << message;
        if (error)
            error(message);
    };
    m_restApi->launchSupportIssuesRequest(
        supportIssuesReply(
            converting<QList<IssueItem>, QList<IssueItem>>(supportIssuesLine, unchanged<QList<IssueItem>>, success),
            failed),
        failed);
}

void ApiRepository::getSupportIssue(int issueId, const std::function<void(const IssueItem &)> &success,
                                    const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(supportIssuesFailure, error);
    m_restApi->launchSupportIssueRequest(
        issueId, issueReply(issueId, converting<IssueItem, IssueItem>(supportIssuesLine, unchanged<IssueItem>, success),
                            failed),
        failed);
}

void ApiRepository::cancelIssue(int issueId, const std::function<void(const IssueItem &)> &success,
                                const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Cancel support issue error: %1"), error);
    m_restApi->cancelIssue(issueId,
                           issueReply(issueId,
                                      converting<IssueItem, IssueItem>("Issue canceled - succesfully.",
                                                                       unchanged<IssueItem>, success),
                                      failed),
                           failed);
}

void ApiRepository::sendReport(const ReportRequest &request, const SupportSystemInfo &systemInfo,
                               const std::function<void(const IssueItem &)> &success, const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Sending report issue error: %1"), error);
    m_restApi->launchSendReportRequest(
        request, systemInfo,
        issueReply(0, converting<IssueItem, IssueItem>("Sending report issue - succesfully.", unchanged<IssueItem>,
                                                       success),
                   failed),
        failed);
}

void ApiRepository::getDimensions(const std::function<void(const QList<SupportProject> &)> &success,
                                  const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(supportIssuesFailure, error);
    m_restApi->launchSupportDimensionsRequest(
        supportProjectsReply(converting<QList<SupportProject>, QList<SupportProject>>(
                                 supportIssuesLine, unchanged<QList<SupportProject>>, success),
                             failed),
        failed);
}

void ApiRepository::getNotificationHistory(
    int page, quint64 updatedFrom,
    const std::function<void(const QList<NotificationItem> &, const PagingResponse &, int)> &success,
    const ErrorCallback &error)
{
    const ErrorCallback failed = loggingError(QStringLiteral("Getting notifications error: %1"), error);
    m_restApi->getNotificationHistory(
        page, updatedFrom,
        notificationsReply(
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

void ApiRepository::markNotificationAsReaded(int notificationId, const std::function<void(int)> &success,
                                             const ErrorCallback &error)
{
    m_restApi->markNotificationAsReaded(notificationId, success, error);
}

void ApiRepository::markAllNotificationsAsReaded(const std::function<void(int)> &success, const ErrorCallback &error)
{
    m_restApi->markAllNotificationsAsReaded(success, error);
}

void ApiRepository::latestVersion(const QString &platform, const QString &channel,
                                  const std::function<void(const LatestVersionInfo &)> &success,
                                  const ErrorCallback &error)
{
    m_restApi->latestVersion(platform, channel, latestVersionReply(success, error), error);
}

// Forwarded to the endpoint of the same name; kept records pass their identity check first.

// Activities.

void ApiRepository::getActivitiesList(int activityTypeId, int page, const QString &search, const QString &viewType, const Success<QList<ServerActivityData>> &success, const ErrorCallback &error)
{
    m_restApi->getActivitiesList(activityTypeId, page, search, viewType, activitiesReply(success, error), error);
}

void ApiRepository::getActivityCard(int activityTypeId, const QString &appealId, const Success<ServerActivityData> &success, const ErrorCallback &error)
{
    m_restApi->getActivityCard(activityTypeId, appealId, activityCardReply(appealId, success, error), error);
}

void ApiRepository::getActivityEvents(int activityTypeId, const QString &appealId, const Success<ServerActivityEventsData> &success, const ErrorCallback &error)
{
    m_restApi->getActivityEvents(activityTypeId, appealId, activityEventsReply(appealId, success, error), error);
}

void ApiRepository::getEventTasks(int activityTypeId, const QString &appealId, const QString &eventId, const QString &subserviceGuid, const QString &subserviceId, bool offline, const Success<ServerVaskEventTasksData> &success, const ErrorCallback &error)
{
    m_restApi->getEventTasks(activityTypeId, appealId, eventId, subserviceGuid, subserviceId, offline,
                             eventStepsReply(appealId, eventId, success, error), error);
}

void ApiRepository::getActivityDocument(const QString &documentId, const Success<QByteArray> &success, const ErrorCallback &error)
{
    m_restApi->getActivityDocument(documentId, success, error);
}

void ApiRepository::competeEvent(int activityTypeId, const QString &appealId, const QString &eventId, const std::function<void()> &success, const ErrorCallback &error)
{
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
    m_restApi->getVaskDimensions(request, collectionReply(success, error), error);
}

void ApiRepository::getVaskDimensionsWithFilter(const DimensionsRequest &request, const Success<QList<VaskDimensionData>, PagingResponse> &success, const ErrorCallback &error)
{
    m_restApi->getVaskDimensionsWithFilter(request, collectionReply(success, error), error);
}


// Video conferences of activities and tasks.

void ApiRepository::createRoomVaskVKS(int activityTypeId, const QString &appealId, const Success<ServerCreateRoomVaskVKSData> &success, const ErrorCallback &error)
{
    m_restApi->createRoomVaskVKS(activityTypeId, appealId, createdRoomReply(activityTypeId, appealId, success, error),
                                 error);
}

void ApiRepository::getRoomVaskVKSInfo(int activityTypeId, const QString &appealId, const Success<ServerGetRoomVaskVKSData> &success, const ErrorCallback &error)
{
    m_restApi->getRoomVaskVKSInfo(activityTypeId, appealId, roomInfoReply(success, error), error);
}

void ApiRepository::closeRoomVaskVKS(int activityTypeId, const QString &appealId, const std::function<void()> &success, const ErrorCallback &error)
{
    m_restApi->closeRoomVaskVKS(activityTypeId, appealId, success, error);
}

void ApiRepository::meetingPlan(int executionId, int meetingTime, const Success<VksMeetingRequest> &success, const ErrorCallback &error)
{
    m_restApi->meetingPlan(executionId, meetingTime, meetingReply(executionId, success, error), error);
}

void ApiRepository::meetingPlanUpdate(int executionId, const QString &status, const Success<VksMeetingRequest> &success, const ErrorCallback &error)
{
    m_restApi->meetingPlanUpdate(executionId, status, meetingReply(executionId, success, error), error);
}

void ApiRepository::sendVksLogRequest(const QString &roomId, const QJsonObject &log, const Success<QString> &success, const ErrorCallback &error)
{
    m_restApi->sendVksLogRequest(roomId, log, success, error);
}

void ApiRepository::sendVksVideoRecordEmail(const QString &roomId, const QString &email, const Success<QString> &success, const ErrorCallback &error)
{
    m_restApi->sendVksVideoRecordEmail(roomId, email, success, error);
}


// Signing, identity look-up and document files.

void ApiRepository::sendSignDocumentsRequest(const ServerSignDocumentsRequest &request, const Success<ServerSignDocumentsResponse> &success, const ErrorCallback &error)
{
    m_restApi->sendSignDocumentsRequest(request, signRequestReply(0, success, error), error);
}

void ApiRepository::getSignRequestState(int signRequestId, const Success<ServerSignDocumentsResponse> &success, const ErrorCallback &error)
{
    m_restApi->getSignRequestState(signRequestId, signRequestReply(signRequestId, success, error), error);
}

void ApiRepository::getSignRequestSigners(const QString &ogrn, const Success<QList<ServerSignSignersResponse>> &success, const ErrorCallback &error)
{
    m_restApi->getSignRequestSigners(ogrn, signersReply(success, error), error);
}

void ApiRepository::findEsiaOidByActorInfo(const ServerActorEsiaOidRequest &request, const Success<int> &success, const ErrorCallback &error)
{
    m_restApi->findEsiaOidByActorInfo(request, success, error);
}

void ApiRepository::getEsiaOidFindStatus(int envelopeId, const Success<int> &success, const ErrorCallback &error)
{
    m_restApi->getEsiaOidFindStatus(envelopeId, success, error);
}

void ApiRepository::getDocumentFile(int documentFileId, const Success<ServerDocumentFileJournalData> &success, const ErrorCallback &error)
{
    m_restApi->getDocumentFile(documentFileId, documentFileReply(documentFileId, success, error), error);
}


// Injunctions and violations.

void ApiRepository::getInjunctionsList(const Success<QList<ServerInjunctionData>> &success, const ErrorCallback &error)
{
    m_restApi->getInjunctionsList(injunctionsReply(success, error), error);
}

void ApiRepository::setViewedToInjunction(const QString &injunctionId, const std::function<void()> &success, const ErrorCallback &error)
{
    m_restApi->setViewedToInjunction(injunctionId, success, error);
}

void ApiRepository::getViolations(const QString &injunctionId, const Success<QList<ServerViolationData>> &success, const ErrorCallback &error)
{
    m_restApi->getViolations(injunctionId, violationsReply(injunctionId, success, error), error);
}

void ApiRepository::confirmViolationFix(const QString &violationId, const Success<ServerViolationData> &success, const ErrorCallback &error)
{
    m_restApi->confirmViolationFix(violationId, violationReply(violationId, success, error), error);
}

void ApiRepository::updateViolationAttachmentFile(const QString &documentId, const ServerAddDocumentRequest &request, const Success<ServerViolationDocumentData> &success, const ErrorCallback &error)
{
    m_restApi->updateViolationAttachmentFile(documentId, request, violationDocumentReply(documentId, success, error),
                                             error);
}

void ApiRepository::deleteViolationAttachmentFile(const QString &documentId, const std::function<void()> &success, const ErrorCallback &error)
{
    m_restApi->deleteViolationAttachmentFile(documentId, success, error);
}


// Notices and submissions.

void ApiRepository::getNotices(const Success<QList<ServerNoticeData>> &success, const ErrorCallback &error)
{
    m_restApi->getNotices(noticesReply(success, error), error);
}

void ApiRepository::getNoticeForms(const QString &noticeKey, const Success<QList<ServerFormData>> &success, const ErrorCallback &error)
{
    m_restApi->getNoticeForms(noticeKey, noticeFormsReply(success, error), error);
}

void ApiRepository::getNoticeSubmissions(const QString &noticeKey, int page, int perPage, const Success<QList<ServerSubmissionData>> &success, const ErrorCallback &error)
{
    m_restApi->getNoticeSubmissions(noticeKey, page, perPage, submissionsReply(success, error), error);
}

void ApiRepository::createNewSubmission(const QString &noticeKey, const QString &formId, const Success<ServerVaskReserveData> &success, const ErrorCallback &error)
{
    m_restApi->createNewSubmission(noticeKey, formId, submissionReply(success, error), error);
}

void ApiRepository::getSubmissionAnswers(const QString &noticeKey, const QString &submissionId, const Success<ServerVaskReserveData> &success, const ErrorCallback &error)
{
    m_restApi->getSubmissionAnswers(noticeKey, submissionId, submissionReply(success, error), error);
}


// Address search.

void ApiRepository::getAddresses(const QString &search, const Success<QVector<ServerAddressResponse>> &success, const ErrorCallback &error)
{
    m_restApi->getAddresses(search, addressesReply(success, error), error);
}

void ApiRepository::getAddressesByComponent(const QString &search, const QString &part, const Success<QVector<ServerAddressResponse>> &success, const ErrorCallback &error)
{
    m_restApi->getAddressesByComponent(search, part, addressesReply(success, error), error);
}
