#include "CDBNetworkManager.h"

#include "CDBTechnology.h"
#include "common/constants/DBusNames.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace {

const QString StateKey = QStringLiteral("State");

} // namespace

CDBNetworkManager::CDBNetworkManager(QObject *parent)
    : QObject(parent)
{
    registerConnmanDBusTypes();
    // Subscribed before the start state is read, so that no change in between is lost.
    QDBusConnection bus = QDBusConnection::systemBus();
    const QString service = Connman::serviceName();
    const QString interface = Connman::managerInterface();
    bus.connect(service, ConnmanDBusNames::managerPath, interface, ConnmanDBusNames::propertyChangedSignal, this,
                SLOT(onPropertyChanged(QString, QDBusVariant)));
    bus.connect(service, ConnmanDBusNames::managerPath, interface, ConnmanDBusNames::servicesChangedSignal, this,
                SLOT(onServicesChanged(ServiceList, DBusObjectList)));
    bus.connect(service, ConnmanDBusNames::managerPath, interface, ConnmanDBusNames::technologyAddedSignal, this,
                SLOT(onTechAdded(QDBusObjectPath, QVariantMap)));
    bus.connect(service, ConnmanDBusNames::managerPath, interface, ConnmanDBusNames::technologyRemovedSignal, this,
                SLOT(onTechRemoved(QDBusObjectPath)));

    updateTechnologies();
    Connman::readProperties(ConnmanDBusNames::managerPath, Connman::managerInterface(), &m_properties);
    updateDefaultRoute();
}

CDBNetworkManager::~CDBNetworkManager()
{
    delete m_connectedWifi;
    delete m_defaultRoute;
    qDeleteAll(m_technologies);
}

CDBNetworkManager::ManagerState CDBNetworkManager::stateFromString(const QString &state)
{
    static const QMap<QString, ManagerState> states = {
        {QStringLiteral("idle"), Idle},           {QStringLiteral("failure"), Failure},
        {QStringLiteral("association"), Association}, {QStringLiteral("configuration"), Configuration},
        {QStringLiteral("ready"), Ready},         {QStringLiteral("disconnect"), Disconnect},
        {QStringLiteral("online"), Online},
    };
    return states.value(state, Unknow);
}

QString CDBNetworkManager::stateToString(ManagerState state)
{
    switch (state) {
    case Idle:
        return QStringLiteral("Idle");
    case Failure:
        return QStringLiteral("Failure");
    case Association:
        return QStringLiteral("Association");
    case Configuration:
        return QStringLiteral("Configuration");
    case Ready:
        return QStringLiteral("Ready");
    case Disconnect:
        return QStringLiteral("Disconnect");
    case Online:
        return QStringLiteral("Onlne");
    case Unknow:
        return QStringLiteral("Unknow");
    }
    return {};
}

bool CDBNetworkManager::connected() const
{
    return m_defaultRoute && m_defaultRoute->connected();
}

bool CDBNetworkManager::connecting() const
{
    return m_defaultRoute && m_defaultRoute->connecting();
}

bool CDBNetworkManager::available() const
{
    return Connman::isRegistered();
}

bool CDBNetworkManager::valid() const
{
    return !m_properties.isEmpty();
}

bool CDBNetworkManager::offlineMode() const
{
    return m_properties.value(QStringLiteral("OfflineMode")).toBool();
}

bool CDBNetworkManager::sessionMode() const
{
    return m_properties.value(QStringLiteral("SessionMode")).toBool();
}

QString CDBNetworkManager::state() const
{
    return m_properties.value(StateKey).toString();
}

int CDBNetworkManager::inputRequestTimeout() const
{
    return int(m_properties.value(QStringLiteral("InputRequestTimeout")).toUInt());
}

QStringList CDBNetworkManager::technologies() const
{
    QStringList names;
    for (const CDBTechnology *technology : m_technologies) {
        if (technology->property(QStringLiteral("Powered")).toBool())
            names.append(technology->name());
    }
    return names;
}

CDBService *CDBNetworkManager::defaultRoute() const
{
    return connected() ? m_defaultRoute : nullptr;
}

CDBService *CDBNetworkManager::connectedWifi() const
{
    return connected() ? m_connectedWifi : nullptr;
}

bool CDBNetworkManager::isStateOnline() const
{
    return stateFromString(state()) == Online;
}

void CDBNetworkManager::updateDefaultRoute()
{
    if (state() != QLatin1String("online"))
        return;
    const QDBusMessage reply = Connman::call(ConnmanDBusNames::managerPath, Connman::managerInterface(), ConnmanDBusNames::getServicesMethod);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    const ServiceList services = qdbus_cast<ServiceList>(reply.arguments().constFirst());
    const QString routeInterface = CDBService::defaultRouteInterface();

    QString found;
    for (const Service &service : services) {
        const QString path = service.path.path();
        QVariantMap properties;
        if (!Connman::readProperties(path, Connman::serviceInterface(), &properties))
            continue;
        const QVariant serviceState = properties.value(StateKey);
        if (serviceState.userType() != QMetaType::QString && serviceState.toString() != QLatin1String("online"))
            continue;
        if (Connman::technologyPrefix(path) == QLatin1String("wifi")) {
            delete m_connectedWifi;
            m_connectedWifi = new CDBService(path, this);
            emit connectedWifiChanged(m_connectedWifi);
        }
        const QVariant ethernet = properties.value(QStringLiteral("Ethernet"));
        if (ethernet.userType() == qMetaTypeId<QDBusArgument>()) {
            const QVariant interface = Connman::toDictionary(ethernet).value(QStringLiteral("Interface"));
            if (interface.userType() == QMetaType::QString && interface.toString() == routeInterface)
                found = path;
        }
        if (!found.isEmpty())
            break;
    }
    if (found.isEmpty() || (m_defaultRoute && m_defaultRoute->path() == found))
        return;

    delete m_defaultRoute;
    m_defaultRoute = new CDBService(found);
    connect(m_defaultRoute, &CDBService::connectedChanged, this, &CDBNetworkManager::connectedChanged);
    connect(m_defaultRoute, &CDBService::connectingChanged, this, &CDBNetworkManager::connectingChanged);
    if (!m_defaultRoute->isDefault()) {
        dropDefaultRoute();
        return;
    }
    emit defaultRouteChanged(m_defaultRoute);
    emit connectedChanged(m_defaultRoute->connected());
    emit connectingChanged(m_defaultRoute->connecting());
    lookAgain();
}

void CDBNetworkManager::lookAgain()
{
    // Each announced route is checked once more at once, after its receivers have heard of it, so
    // that a route found in that check reaches them last; an unchanged service list ends it quickly.
    updateDefaultRoute();
}

void CDBNetworkManager::dropDefaultRoute()
{
    delete m_defaultRoute;
    m_defaultRoute = nullptr;
}

void CDBNetworkManager::onPropertyChanged(const QString &name, const QDBusVariant &value)
{
    m_properties.insert(name, value.variant());
    if (name == StateKey) {
        emit stateChanged(state());
        // Here rather than through a connection, so that every receiver hears of the state first.
        emit isStateOnlineChanged(isStateOnline());
    } else if (name == QLatin1String("InputRequestTimeout"))
        emit inputRequestTimeoutChanged(inputRequestTimeout());
    else if (name == QLatin1String("OfflineMode"))
        emit offlineModeChanged(offlineMode());
    else if (name == QLatin1String("SessionMode"))
        emit sessionModeChanged(sessionMode());
    if (name == StateKey)
        updateDefaultRoute();
}

void CDBNetworkManager::onServicesChanged(const ServiceList &changed, const DBusObjectList &removed)
{
    for (const Service &service : changed) {
        if (m_defaultRoute && m_defaultRoute->path() == service.path.path()) {
            emit defaultRouteChanged(m_defaultRoute);
            lookAgain();
            emit connectedWifiChanged(m_connectedWifi);
        }
    }
    for (const QDBusObjectPath &path : removed) {
        if (m_defaultRoute && m_defaultRoute->path() == path.path()) {
            dropDefaultRoute();
            emit defaultRouteChanged(nullptr);
            lookAgain();
            emit connectedWifiChanged(m_connectedWifi);
        }
    }
}

void CDBNetworkManager::onTechAdded(const QDBusObjectPath &, const QVariantMap &)
{
    updateTechnologies();
}

void CDBNetworkManager::onTechRemoved(const QDBusObjectPath &)
{
    updateTechnologies();
}

void CDBNetworkManager::updateTechnologies()
{
    const QDBusMessage reply = Connman::call(ConnmanDBusNames::managerPath, Connman::managerInterface(), ConnmanDBusNames::getTechnologiesMethod);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    QStringList newlyPowered;
    for (const Service &entry : qdbus_cast<ServiceList>(reply.arguments().constFirst())) {
        const QString path = entry.path.path();
        if (m_technologies.contains(path))
            continue;
        auto *technology = new CDBTechnology(path);
        if (technology->property(QStringLiteral("Powered")).toBool())
            newlyPowered.append(technology->name());
        m_technologies.insert(path, technology);
        connect(technology, &CDBTechnology::propertyChanged, this, [this](const QString &name) {
            if (name == QLatin1String("Powered"))
                emit technologiesChanged(technologies());
        });
    }
    if (m_technologies.isEmpty())
        emit technologiesChanged(newlyPowered);
}
