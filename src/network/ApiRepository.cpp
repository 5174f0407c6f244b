#include "ApiRepository.h"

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
