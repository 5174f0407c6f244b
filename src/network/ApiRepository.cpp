#include "ApiRepository.h"

#include "api/auth/ServerAgentDataHeaderResponse.h"
#include "api/auth/ServerAgentDataResponse.h"
#include "api/auth/ServerCredentialsRequest.h"
#include "api/auth/SierAuthJsons.h"
#include "api/auth/SignInConversion.h"
#include "network/RestApi.h"

#include <QNetworkConfigurationManager>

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
