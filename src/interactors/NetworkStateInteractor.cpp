/*
 * Answers whether the device is online and connected by combining what the connection manager
 * reports with whether it has reported at all, and passes Wi-Fi, server host and web address
 * questions on to the API repository. It holds no state beyond the two pointers it is given.
 */
#include "NetworkStateInteractor.h"

#include "device/connman/CDBNetworkManager.h"
#include "network/ApiRepository.h"

#include <QObject>

NetworkStateInteractor::NetworkStateInteractor(ApiRepository *apiRepository, CDBNetworkManager *networkManager)
    : m_apiRepository(apiRepository)
    , m_networkManager(networkManager)
{
}

bool NetworkStateInteractor::isNetworkAvailable() const
{
    // With valid() or available() false the second half is true, so the answer is yes even while
    // isStateOnline() says no.
    return m_networkManager->isStateOnline() || !knowsItsState();
}

bool NetworkStateInteractor::knowsItsState() const
{
    // Only a connection manager that has said "offline" makes the device offline: one that has not
    // answered yet, or never does, holds nothing back.
    return m_networkManager->valid() && m_networkManager->available();
}

bool NetworkStateInteractor::isNetworkStateOnline() const
{
    return isNetworkAvailable();
}

bool NetworkStateInteractor::isNetworkConnected() const
{
    return m_networkManager->connected() || !knowsItsState();
}

bool NetworkStateInteractor::isWifiConnected() const
{
    return m_apiRepository->isWifiConnected();
}

void NetworkStateInteractor::setBackend(const QString &url)
{
    m_apiRepository->setBackend(url);
}

QString NetworkStateInteractor::webLink() const
{
    return m_apiRepository->webLink();
}

QString NetworkStateInteractor::noNetworkMessage()
{
    return QObject::tr("Отсутствует Интернет-соединение. Пожалуйста, попробуйте повторить действие, когда "
                       "соединение появится.");
}
