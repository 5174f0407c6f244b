#pragma once

#include <QString>

class ApiRepository;
class CDBNetworkManager;

/**
 * The network questions every view model asks before it calls the server, the server host setter and
 * the host's web address.
 */
class NetworkStateInteractor
{
public:
    NetworkStateInteractor(ApiRepository *apiRepository, CDBNetworkManager *networkManager);

    /**
     * Whether the connection manager is online. Without a connection manager on the system bus, or
     * before it has told its state, the device counts as online, and requests fail, if they fail, with
     * the transport's own error.
     */
    bool isNetworkAvailable() const;
    bool isNetworkStateOnline() const;
    /**
     * Whether the default route's service is connected; true, too, without a connection manager or
     * before it has told its state.
     */
    bool isNetworkConnected() const;
    bool isWifiConnected() const;

    void setBackend(const QString &url);
    QString webLink() const;

    CDBNetworkManager *networkManager() const { return m_networkManager; }

    static QString noNetworkMessage();

private:
    /** Whether a connection manager is there and has told its state. */
    bool knowsItsState() const;

    ApiRepository *m_apiRepository;
    CDBNetworkManager *m_networkManager;
};
