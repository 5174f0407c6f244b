/*
 * Mirrors the connection manager's global state over D-Bus and finds the service that carries the
 * default route. Property values come from one answer read at the start and from change signals,
 * both kept in one map. A state of "online" starts a look: the service list is fetched, then the
 * properties of each service, and the one whose interface matches the system's route table becomes
 * the default route. Looks are numbered so that late answers of an older one are dropped, and each
 * newly announced route starts one more look. Everything arrives through callbacks and is passed
 * on as signals.
 */
#include "CDBNetworkManager.h"

#include "CDBTechnology.h"
#include "common/constants/DBusNames.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <memory>

namespace {

const QString StateKey = QStringLiteral("State");

} // namespace

CDBNetworkManager::CDBNetworkManager(QObject *parent)
    : QObject(parent)
{
    // The slots below take ServiceList and DBusObjectList. QtDBus can match a signal to such a
    // slot only once the custom types are registered, so this comes before the connections.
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
    Connman::readProperties(ConnmanDBusNames::managerPath, Connman::managerInterface(), this,
                            [this](const QVariantMap &properties) { takeProperties(properties); });
}

// Merges the start answer into the map and announces only what it changed. With an empty map and
// an answer holding State "online", the order is stateChanged("online"),
// isStateOnlineChanged(true), validChanged(true), and then the look for the route.
void CDBNetworkManager::takeProperties(const QVariantMap &properties)
{
    // Both are noted before the merge, since they are computed from the map and could not be
    // compared afterwards.
    const bool wasValid = valid();
    const bool wasOnline = isStateOnline();
    QStringList changed;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        // A change announced while the answer was on its way is newer than the answer.
        if (m_announced.contains(it.key()) || m_properties.value(it.key()) == it.value())
            continue;
        // All values are stored before the first signal goes out, so a receiver that reads another
        // property already sees the complete answer.
        m_properties.insert(it.key(), it.value());
        changed.append(it.key());
    }
    if (changed.contains(StateKey))
        emit stateChanged(state());
    if (isStateOnline() != wasOnline)
        emit isStateOnlineChanged(isStateOnline());
    if (changed.contains(QStringLiteral("InputRequestTimeout")))
        emit inputRequestTimeoutChanged(inputRequestTimeout());
    if (changed.contains(QStringLiteral("OfflineMode")))
        emit offlineModeChanged(offlineMode());
    if (changed.contains(QStringLiteral("SessionMode")))
        emit sessionModeChanged(sessionMode());
    if (valid() != wasValid)
        emit validChanged(valid());
    // The look comes last, after the receivers have heard of the new state.
    if (changed.contains(StateKey))
        updateDefaultRoute();
}

CDBNetworkManager::~CDBNetworkManager()
{
    // This one is also a child of the manager; deleting it here takes it off the child list, so
    // QObject does not delete it again. The default route has no parent and depends on its own
    // delete.
    delete m_connectedWifi;
    delete m_defaultRoute;
    qDeleteAll(m_technologies);
}

// The match is exact and in lower case: "ready" gives Ready, while "Ready" or an empty text gives
// Unknow.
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
    // Reached only by a number outside the enum, for example one made by a cast.
    return {};
}

// Tells of the default route's service, not of the global state: it is false without a route, and
// true for a service that is "ready" as well as for one that is "online".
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

// A timeout not yet received reads as 0.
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

// The service object is kept while it is not connected, but hidden from callers. When its own
// state returns to "ready" or "online" it is visible again without a new look.
CDBService *CDBNetworkManager::defaultRoute() const
{
    return connected() ? m_defaultRoute : nullptr;
}

// Depends on the default route being connected, whichever technology carries it; the Wi-Fi
// service's own state is not asked here.
CDBService *CDBNetworkManager::connectedWifi() const
{
    return connected() ? m_connectedWifi : nullptr;
}

bool CDBNetworkManager::isStateOnline() const
{
    return stateFromString(state()) == Online;
}

// Starts a look for the route and returns before its answers come. In a state other than "online"
// nothing is asked and the route held so far stays.
void CDBNetworkManager::updateDefaultRoute()
{
    if (state() != QLatin1String("online"))
        return;
    // Only the newest look counts: an older one's answers may describe services since gone.
    const int look = ++m_routeLook;
    Connman::call(ConnmanDBusNames::managerPath, Connman::managerInterface(), ConnmanDBusNames::getServicesMethod,
                  this, [this, look](const QDBusMessage &reply) {
                      if (look != m_routeLook || reply.type() != QDBusMessage::ReplyMessage
                          || reply.arguments().isEmpty())
                          return;
                      readServices(look, qdbus_cast<ServiceList>(reply.arguments().constFirst()));
                  });
}

void CDBNetworkManager::readServices(int look, const ServiceList &services)
{
    // The services' properties are asked for all at once and weighed in list order once all have come.
    auto answers = std::make_shared<QVector<std::optional<QVariantMap>>>(services.size());
    auto pending = std::make_shared<int>(services.size());
    QStringList paths;
    for (const Service &service : services)
        paths.append(service.path.path());
    // With no service no callback would run, so the look ends here and the present route is kept.
    if (paths.isEmpty())
        return;
    for (int index = 0; index < paths.size(); ++index) {
        Connman::call(paths.at(index), Connman::serviceInterface(), ConnmanDBusNames::getPropertiesMethod, this,
                      [this, look, paths, answers, pending, index](const QDBusMessage &reply) {
                          if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                              (*answers)[index] = Connman::toDictionary(reply.arguments().constFirst());
                          // Failed calls are counted too, or one service that vanished would hold
                          // up the choice for good. With three services the counter goes 3, 2, 1,
                          // 0, and only the last answer leads on.
                          if (--*pending == 0 && look == m_routeLook)
                              chooseDefaultRoute(paths, *answers);
                      });
    }
}

// Walks the services in list order and stops at the first one on the route's interface. With the
// route on wlan0, a service on eth0 is passed over and a following Wi-Fi service on wlan0 becomes
// both the connected Wi-Fi and the default route.
void CDBNetworkManager::chooseDefaultRoute(const QStringList &paths,
                                           const QVector<std::optional<QVariantMap>> &answers)
{
    // Read once before the loop, so that all services are compared with the same interface even if
    // the route table changes meanwhile.
    const QString routeInterface = CDBService::defaultRouteInterface();

    QString found;
    QVariantMap foundProperties;
    for (int index = 0; index < paths.size(); ++index) {
        const QString &path = paths.at(index);
        if (!answers.at(index))
            continue;
        const QVariantMap &properties = *answers.at(index);
        const QVariant serviceState = properties.value(StateKey);
        if (serviceState.userType() != QMetaType::QString && serviceState.toString() != QLatin1String("online"))
            continue;
        if (Connman::technologyPrefix(path) == QLatin1String("wifi")) {
            // The old object ends here, so a pointer from an earlier connectedWifiChanged must not
            // be used after this. The new one is announced at once, before the route is decided.
            delete m_connectedWifi;
            m_connectedWifi = new CDBService(path, properties, this);
            emit connectedWifiChanged(m_connectedWifi);
        }
        const QVariant ethernet = properties.value(QStringLiteral("Ethernet"));
        // QtDBus leaves a nested dictionary packed as a QDBusArgument inside the variant; a value
        // of another type has no interface to compare.
        if (ethernet.userType() == qMetaTypeId<QDBusArgument>()) {
            const QVariant interface = Connman::toDictionary(ethernet).value(QStringLiteral("Interface"));
            if (interface.userType() == QMetaType::QString && interface.toString() == routeInterface) {
                found = path;
                foundProperties = properties;
            }
        }
        // Checked at the end of the round, so that the Wi-Fi step above has also run for the
        // service that was found.
        if (!found.isEmpty())
            break;
    }
    // The same path keeps the present object with its connections. This also ends the chain of
    // looks: the one started after an announcement finds the same path and stops here.
    if (found.isEmpty() || (m_defaultRoute && m_defaultRoute->path() == found))
        return;

    delete m_defaultRoute;
    m_defaultRoute = new CDBService(found, foundProperties);
    connect(m_defaultRoute, &CDBService::connectedChanged, this, &CDBNetworkManager::connectedChanged);
    connect(m_defaultRoute, &CDBService::connectingChanged, this, &CDBNetworkManager::connectingChanged);
    // The constructor has read the route table again and asks for the state "online". A service
    // that fails this is dropped before any signal about it goes out.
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

// Sends no signal itself; onServicesChanged announces the null route after calling it.
void CDBNetworkManager::dropDefaultRoute()
{
    delete m_defaultRoute;
    m_defaultRoute = nullptr;
}

void CDBNetworkManager::onPropertyChanged(const QString &name, const QDBusVariant &value)
{
    // Marks the name so that takeProperties does not put an older value over this one. Names are
    // never taken out, as the manager reads its full properties only once.
    m_announced.insert(name);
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
        // A change to the route's service is announced with the same object, as the object follows
        // its own properties. The new look answers later, so the Wi-Fi signal below still carries
        // the present service.
        if (m_defaultRoute && m_defaultRoute->path() == service.path.path()) {
            emit defaultRouteChanged(m_defaultRoute);
            lookAgain();
            emit connectedWifiChanged(m_connectedWifi);
        }
    }
    for (const QDBusObjectPath &path : removed) {
        if (m_defaultRoute && m_defaultRoute->path() == path.path()) {
            // Dropped before the signal, so a receiver that calls defaultRoute() gets null and not
            // a deleted object. Further removed paths then fail the check above.
            dropDefaultRoute();
            emit defaultRouteChanged(nullptr);
            lookAgain();
            emit connectedWifiChanged(m_connectedWifi);
        }
    }
}

// The arguments are not used: the whole list is fetched again, and addTechnologies picks out the
// new paths.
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
    Connman::call(ConnmanDBusNames::managerPath, Connman::managerInterface(), ConnmanDBusNames::getTechnologiesMethod,
                  this, [this](const QDBusMessage &reply) {
                      // Technologies are listed in the same shape as services, a path with its
                      // properties, so ServiceList unpacks both.
                      if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                          addTechnologies(qdbus_cast<ServiceList>(reply.arguments().constFirst()));
                  });
}

void CDBNetworkManager::addTechnologies(const ServiceList &listed)
{
    QStringList newlyPowered;
    for (const Service &entry : listed) {
        const QString path = entry.path.path();
        // A known path keeps its object; a second one would leak the first and connect the signal
        // twice.
        if (m_technologies.contains(path))
            continue;
        auto *technology = new CDBTechnology(path);
        if (technology->property(QStringLiteral("Powered")).toBool())
            newlyPowered.append(technology->name());
        m_technologies.insert(path, technology);
        // Only a change of power alters the list, and receivers then get all powered names, not
        // just the one that changed.
        connect(technology, &CDBTechnology::propertyChanged, this, [this](const QString &name) {
            if (name == QLatin1String("Powered"))
                emit technologiesChanged(technologies());
        });
    }
    if (m_technologies.isEmpty())
        emit technologiesChanged(newlyPowered);
}
