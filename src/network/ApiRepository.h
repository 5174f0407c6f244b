#pragma once

#include "network/NetworkCallbacks.h"

#include <QList>
#include <QObject>

#include <functional>

class RestApi;
struct AgentData;
struct AgentDataHeader;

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

private:
    RestApi *m_restApi;
    ConfigurationSource m_configurations;
};
