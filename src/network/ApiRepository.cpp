#include "ApiRepository.h"

#include "api/activities/ServerEventData.h"
#include "api/answers/ServerAnswersRequest.h"
#include "api/answers/ServerBackupsRequest.h"
#include "api/auth/ServerAgentDataHeaderResponse.h"
#include "api/auth/ServerAgentDataResponse.h"
#include "api/auth/ServerCredentialsRequest.h"
#include "api/auth/SierAuthJsons.h"
#include "api/auth/SignInConversion.h"
#include "api/documents/ServerGeneratePaperTemplateResponce.h"
#include "api/documents/ServerPaperTemplateData.h"
#include "api/documents/ServerPaperTemplateRequest.h"
#include "api/documents/ServerRenderPaperTemplateResponce.h"
#include "api/planning/RejectionReasonRequest.h"
#include "api/planning/ServerPlanningEventsResponse.h"
#include "api/planning/ServerPlanningTimeRequest.h"
#include "api/replies/LocationsData.h"
#include "api/replies/RejectionReasonResponse.h"
#include "api/replies/TaskData.h"
#include "model/content/ApiTaskUpdateFieldsData.h"
#include "model/convert/ReserveDataConversion.h"
#include "model/reply/ServerReserveData.h"
#include "model/reply/progress/ServerAnswerResponseData.h"
#include "model/tasks/MarkersDataItem.h"
#include "model/tasks/documents/PaperTemplateItem.h"
#include "model/tasks/filters/FiltersItem.h"
#include "model/tasks/filters/TaskFiltersData.h"
#include "network/RestApi.h"

#include <QCoreApplication>
#include <QNetworkConfigurationManager>

namespace {

std::function<void(const ServerAnswerResponseData &)> answerFlag(const std::function<void(bool)> &success)
{
    return [success](const ServerAnswerResponseData &reply) {
        if (success)
            success(reply.isSuccess());
    };
}

/** Logs a failed paper template before the caller hears of it. */
ErrorCallback paperTemplateFailure(const ErrorCallback &error)
{
    return [error](const QString &message) {
        qWarning().noquote() << QStringLiteral("Failed to get paper template: %1").arg(message);
        if (error)
            error(message);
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

void ApiRepository::login(const QString &email, const QString &password,
                          const std::function<void(const AgentData &, const AgentDataHeader &)> &success,
                          const ErrorCallback &error)
{
    m_restApi->launchAuthRequest(
        ServerCredentialsRequest(email, password),
        [success](const ServerAgentDataResponse &agent, const ServerAgentDataHeaderResponse &headers) {
            qInfo() << "Authorized.";
            if (success)
                success(toAgentData(agent), toAgentDataHeader(headers));
        },
        [error](const QString &message) {
            qWarning() << "Login error:" << message;
            if (error)
                error(message);
        });
}

void ApiRepository::loginSier(const QString &clientKey, const QJsonObject &userInfo,
                              const QJsonObject &organizationInfo, const QJsonObject &esiaUserInfo,
                              const QJsonObject &esiaRoles, const std::function<void(const AgentDataHeader &)> &success,
                              const ErrorCallback &error)
{
    m_restApi->launchSierAuthRequest(
        clientKey, SierAuthJsons(clientKey, userInfo, organizationInfo, esiaUserInfo, esiaRoles), esiaUserInfo,
        [success](const ServerAgentDataHeaderResponse &headers) {
            qInfo() << "Authorized.";
            if (success)
                success(toAgentDataHeader(headers));
        },
        [error](const QString &message) {
            qWarning() << "Login SIER error:" << message;
            if (error)
                error(message);
        });
}

void ApiRepository::launchProfileSierSignInRequest(int esiaOid, const std::function<void(const AgentData &)> &success,
                                                   const ErrorCallback &error)
{
    m_restApi->launchProfileSierSignInRequest(
        [esiaOid, success](const ServerAgentDataResponse &agent) {
            qInfo() << "Getting profile - succesfully.";
            AgentData data = toAgentData(agent);
            data.esiaOid = esiaOid;
            if (success)
                success(data);
        },
        [error](const QString &message) {
            qWarning().noquote() << QStringLiteral("Getting profile error: %1").arg(message);
            if (error)
                error(message);
        });
}

// Tasks, executions and planning.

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

} // namespace

void ApiRepository::getTasks(const OutgoingTaskFilters &filters,
                             const std::function<void(const MarkersDataItem &)> &success, const ErrorCallback &error)
{
    m_restApi->launchLocationsRequest(
        filters, converting<MarkersDataItem, LocationsData>("Getting tasks - succesfully.", toMarkersDataItem, success),
        loggingError(QStringLiteral("Getting tasks error: %1"), error));
}

void ApiRepository::getTaskShort(int taskId, const std::function<void(const TaskItem &)> &success,
                                 const ErrorCallback &error)
{
    m_restApi->launchTaskRequest(
        taskId, converting<TaskItem, TaskData>("Getting task short - succesfully.", toTaskItem, success),
        loggingError(QStringLiteral("Getting task short error: %1"), error));
}

void ApiRepository::getFilters(const std::function<void(const FiltersItem &)> &success, const ErrorCallback &error)
{
    m_restApi->launchFiltersRequest(
        converting<FiltersItem, TaskFiltersData>(
            "Getting filters - succesfully.", [](const TaskFiltersData &data) { return FiltersItem(data); }, success),
        loggingError(QStringLiteral("Getting filters error: %1"), error));
}

void ApiRepository::getExecution(int executionId, const std::function<void(const ReserveData &)> &success,
                                 const ErrorCallback &error)
{
    m_restApi->getExecution(executionId,
                            converting<ReserveData, ServerReserveData>(nullptr, makeReserveData, success), error);
}

void ApiRepository::assignTask(int executionId, bool backup, const std::function<void(const ReserveData &)> &success,
                               const ErrorCallback &error)
{
    m_restApi->assignTask(
        executionId, backup,
        [success](const ServerReserveData &reply) {
            qInfo() << "Assign task - succesfully.";
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
            const ReserveData reserve = makeReserveData(reply);
            if (success)
                success(reserve);
        },
        loggingError(QStringLiteral("Assign task error: %1"), error));
}

void ApiRepository::cancelAssignedTask(int executionId, const QString &comment, int rejectionReasonId,
                                       const std::function<void(int)> &success, const ErrorCallback &error)
{
    m_restApi->cancelAssignedTask(
        executionId, RejectionReasonRequest(comment, rejectionReasonId),
        [success](const ApiTaskUpdateFieldsData &fields) {
            qInfo() << "Cancel assigned task - succesfully.";
            if (success)
                success(fields.actorId());
        },
        loggingError(QStringLiteral("Cancel assigned task error: %1"), error));
}

void ApiRepository::getRejectionReasons(const std::function<void(const QList<RejectionReasonItem> &)> &success,
                                        const ErrorCallback &error)
{
    m_restApi->getRejectionReasons(
        converting<QList<RejectionReasonItem>, QList<RejectionReasonResponse>>(
            nullptr,
            [](const QList<RejectionReasonResponse> &reasons) {
                QList<RejectionReasonItem> items;
                for (const RejectionReasonResponse &reason : reasons)
                    items.append(rejectionReasonToItem(reason));
                return items;
            },
            success),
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
                                 [success](const ServerEventData &event) {
                                     qInfo().noquote() << event.appealId;
                                     if (success)
                                         success(true);
                                 },
                                 error);
}

void ApiRepository::generatePaperTemplates(int executionId, int paperTemplateId, const ServerAnswersRequest &request,
                                           const std::function<void(const QString &)> &success,
                                           const ErrorCallback &error)
{
    m_restApi->generatePapersTemplates(executionId, paperTemplateId, ServerBackupsRequest(request),
                                       [success](const ServerGeneratePaperTemplateResponce &reply) {
                                           qInfo() << paperTemplateSuccessLine;
                                           if (success)
                                               success(reply.documentUrl);
                                       },
                                       paperTemplateFailure(error));
}

void ApiRepository::renderPaperTemplates(const ServerPaperTemplateRequest &request,
                                         const std::function<void(const ServerRenderPaperTemplateResponce &)> &success,
                                         const ErrorCallback &error)
{
    m_restApi->renderPaperTemplates(request,
                                    [success](const ServerRenderPaperTemplateResponce &reply) {
                                        qInfo() << paperTemplateSuccessLine;
                                        if (success)
                                            success(reply);
                                    },
                                    paperTemplateFailure(error));
}

void ApiRepository::getPaperTemplates(int executionId,
                                      const std::function<void(const QList<PaperTemplateItem> &)> &success,
                                      const ErrorCallback &error)
{
    m_restApi->getPapersTemplates(executionId,
                                  [success](const QList<ServerPaperTemplateData> &templates) {
                                      QList<PaperTemplateItem> items;
                                      items.reserve(templates.size());
                                      for (const ServerPaperTemplateData &data : templates)
                                          items.append(toPaperTemplateItem(data));
                                      if (success)
                                          success(items);
                                  },
                                  error);
}

void ApiRepository::vaskGetPaperTemplate(int activityTypeId, const QString &appealId, const QString &printFormId,
                                         const std::function<void(const ServerRenderPaperTemplateResponce &)> &success,
                                         const ErrorCallback &error)
{
    m_restApi->vaskGetPaperTemplate(activityTypeId, appealId, printFormId, success, error);
}
