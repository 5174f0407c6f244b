/*
 * Answers for net.connman from three tables kept in memory: the manager's properties, the services
 * and the technologies. Setters change a table on the caller's thread and then send a signal,
 * while the bus handlers read the tables, usually on the service's own thread, so both sides take
 * the same mutex. Adding an entry is silent; a test announces it with a separate call. Signals go
 * out through the bus service, and settle() then lets a client in this process catch up.
 */
#include "FakeConnman.h"

#include "EventWait.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTest>

namespace {

/** The fake's own form of one (path, properties) entry, marshalled apart from the client's. */
struct FakeConnmanEntry
{
    QDBusObjectPath path;
    QVariantMap properties;
};

using FakeConnmanEntries = QList<FakeConnmanEntry>;

} // namespace

// The macro has to stand at global scope, which is why the unnamed namespace closes here and opens
// again below.
Q_DECLARE_METATYPE(FakeConnmanEntry)
Q_DECLARE_METATYPE(FakeConnmanEntries)

namespace {

// One entry travels as a structure of object path and property map, (oa{sv}), so a list of them
// has the signature a(oa{sv}).
QDBusArgument &operator<<(QDBusArgument &argument, const FakeConnmanEntry &entry)
{
    argument.beginStructure();
    argument << entry.path << entry.properties;
    argument.endStructure();
    return argument;
}

// The fake only sends entries, but qDBusRegisterMetaType needs both directions to compile.
const QDBusArgument &operator>>(const QDBusArgument &argument, FakeConnmanEntry &entry)
{
    argument.beginStructure();
    argument >> entry.path >> entry.properties;
    argument.endStructure();
    return argument;
}

const QString ManagerInterface = QStringLiteral("net.connman.Manager");
const QString ServiceInterface = QStringLiteral("net.connman.Service");
const QString TechnologyInterface = QStringLiteral("net.connman.Technology");

// The pointer leads into the list itself, so hold m_mutex for the call and for as long as the
// result is used. The first match wins: of two entries added under one path, only the earlier is
// read or changed here. An unknown path gives null.
QVariantMap *find(QList<QPair<QString, QVariantMap>> &entries, const QString &path)
{
    for (auto &entry : entries) {
        if (entry.first == path)
            return &entry.second;
    }
    return nullptr;
}

} // namespace

FakeConnman::FakeConnman(const QString &state)
    : m_manager{{QStringLiteral("State"), state}, {QStringLiteral("OfflineMode"), false}}
{
    // Both types must be known to the bus layer before the first reply or signal carries them; the
    // list's signature is built from the entry's.
    qDBusRegisterMetaType<FakeConnmanEntry>();
    qDBusRegisterMetaType<FakeConnmanEntries>();
    // The client's bus layer drops signals of a name whose new owner it has not heard of yet; wait
    // until this process's own system-bus connection has seen the name change hands.
    QDBusServiceWatcher watcher(QStringLiteral("net.connman"), QDBusConnection::systemBus(),
                                QDBusServiceWatcher::WatchForRegistration);
    bool registered = false;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, [&registered] { registered = true; });
    // Started after the watcher is connected, so the registration cannot slip by unseen. Serving
    // "/" as a tree lets this one object answer for every service and technology path too.
    m_service = std::make_unique<FakeDBusService>(QStringLiteral("net.connman"), QStringLiteral("/"), ManagerInterface,
                                                  FakeDBusService::Bus::System, FakeDBusService::Paths::Tree);
    // Without the name there is no registration to wait for, so the wait is skipped and
    // isServing() stays false. A timeout records a test failure, but construction goes on.
    if (m_service->isServing() && !QTest::qWaitFor([&registered] { return registered; }, EventWait::limitMs))
        QTest::qFail("the system bus never saw net.connman registered", __FILE__, __LINE__);
    // Handlers are looked up by member name alone, so this one serves manager, services and
    // technologies alike and tells them apart by the call's path.
    m_service->setHandler(QStringLiteral("GetProperties"),
                          [this](const QDBusMessage &call) { return getProperties(call); });
    // The lock is taken here because list() takes none itself.
    m_service->setHandler(QStringLiteral("GetServices"), [this](const QDBusMessage &) {
        QMutexLocker locker(&m_mutex);
        return list(m_services);
    });
    m_service->setHandler(QStringLiteral("GetTechnologies"), [this](const QDBusMessage &) {
        QMutexLocker locker(&m_mutex);
        return list(m_technologies);
    });
    m_service->setHandler(QStringLiteral("Scan"), [](const QDBusMessage &) { return QVariantList{}; });
}

void FakeConnman::addService(const QString &path, const QVariantMap &properties)
{
    QMutexLocker locker(&m_mutex);
    m_services.append({path, properties});
}

void FakeConnman::addTechnology(const QString &path, const QVariantMap &properties)
{
    QMutexLocker locker(&m_mutex);
    m_technologies.append({path, properties});
}

void FakeConnman::setState(const QString &state, Announce announce)
{
    setManagerProperty(QStringLiteral("State"), state, announce);
}

// The value is stored before the signal goes out, so a client that reads the properties again on
// the signal gets the new one. The inner block drops the lock before sending.
void FakeConnman::setManagerProperty(const QString &name, const QVariant &value, Announce announce)
{
    {
        QMutexLocker locker(&m_mutex);
        m_manager.insert(name, value);
    }
    if (announce == Announce::Yes)
        sendPropertyChanged(QStringLiteral("/"), ManagerInterface, name, value);
}

// With an unlisted path nothing is stored, yet the signal is still sent.
void FakeConnman::setServiceProperty(const QString &path, const QString &name, const QVariant &value)
{
    {
        QMutexLocker locker(&m_mutex);
        if (QVariantMap *properties = find(m_services, path))
            properties->insert(name, value);
    }
    sendPropertyChanged(path, ServiceInterface, name, value);
}

void FakeConnman::setTechnologyProperty(const QString &path, const QString &name, const QVariant &value)
{
    {
        QMutexLocker locker(&m_mutex);
        if (QVariantMap *properties = find(m_technologies, path))
            properties->insert(name, value);
    }
    sendPropertyChanged(path, TechnologyInterface, name, value);
}

void FakeConnman::removeServices(const QStringList &paths, Announce announce)
{
    QList<QDBusObjectPath> removed;
    {
        QMutexLocker locker(&m_mutex);
        for (const QString &path : paths) {
            // Each given path is named as removed, even one that was not in the table.
            removed.append(QDBusObjectPath(path));
            // Drops every entry with this path, so duplicates go together.
            m_services.erase(std::remove_if(m_services.begin(), m_services.end(),
                                            [&path](const auto &entry) { return entry.first == path; }),
                             m_services.end());
        }
    }
    if (announce == Announce::Yes) {
        // The signal takes two lists, changed and removed; the unused one is sent empty but typed,
        // which keeps the signature the same.
        m_service->emitSignalAt(QStringLiteral("/"), ManagerInterface, QStringLiteral("ServicesChanged"),
                                {QVariant::fromValue(FakeConnmanEntries()), QVariant::fromValue(removed)});
    }
}

void FakeConnman::announceChanged(const QStringList &paths)
{
    FakeConnmanEntries changed;
    {
        QMutexLocker locker(&m_mutex);
        for (const QString &path : paths) {
            // Unlisted paths are left out, and the rest follow the order of the argument, not of
            // the table.
            if (const QVariantMap *properties = find(m_services, path))
                changed.append({QDBusObjectPath(path), *properties});
        }
    }
    m_service->emitSignalAt(QStringLiteral("/"), ManagerInterface, QStringLiteral("ServicesChanged"),
                            {QVariant::fromValue(changed), QVariant::fromValue(QList<QDBusObjectPath>())});
}

// Call addTechnology() first: a path not in the table is announced with an empty property map.
void FakeConnman::announceTechnologyAdded(const QString &path)
{
    QVariantMap properties;
    {
        QMutexLocker locker(&m_mutex);
        if (const QVariantMap *found = find(m_technologies, path))
            properties = *found;
    }
    m_service->emitSignalAt(QStringLiteral("/"), ManagerInterface, QStringLiteral("TechnologyAdded"),
                            {QVariant::fromValue(QDBusObjectPath(path)), properties});
}

// Only the signal is sent. The table keeps the entry, so "GetTechnologies" still lists it.
void FakeConnman::announceTechnologyRemoved(const QString &path)
{
    m_service->emitSignalAt(QStringLiteral("/"), ManagerInterface, QStringLiteral("TechnologyRemoved"),
                            {QVariant::fromValue(QDBusObjectPath(path))});
}

QVariantMap FakeConnman::ethernet(const QString &interface)
{
    return {{QStringLiteral("Method"), QStringLiteral("auto")}, {QStringLiteral("Interface"), interface}};
}

QVariantList FakeConnman::getProperties(const QDBusMessage &call)
{
    QMutexLocker locker(&m_mutex);
    const QString path = call.path();
    if (path == QLatin1String("/"))
        return {m_manager};
    if (const QVariantMap *properties = find(m_services, path))
        return {*properties};
    if (const QVariantMap *properties = find(m_technologies, path))
        return {*properties};
    // An unknown path gets an empty map, not an error reply.
    return {QVariantMap()};
}

QVariantList FakeConnman::list(const QList<QPair<QString, QVariantMap>> &entries) const
{
    FakeConnmanEntries reply;
    for (const auto &entry : entries)
        reply.append({QDBusObjectPath(entry.first), entry.second});
    return {QVariant::fromValue(reply)};
}

void FakeConnman::sendPropertyChanged(const QString &path, const QString &interface, const QString &name,
                                      const QVariant &value)
{
    // QDBusVariant makes the value a D-Bus variant: a "State" of "online" goes out as a string
    // followed by a variant holding a string, not as two strings.
    m_service->emitSignalAt(path, interface, QStringLiteral("PropertyChanged"),
                            {name, QVariant::fromValue(QDBusVariant(value))});
}

// A question raised by an answer in one round is covered by the next round's call, so a chain of
// three questions needs three rounds. Release held replies first, or the blocking call here waits
// for its timeout.
void FakeConnman::settle(int rounds) const
{
    for (int round = 0; round < rounds; ++round) {
        // Answers come back in the order of their questions: once this one is back, every earlier one is
        // on the client's event queue. An answer that came before the client made its watcher takes two
        // turns of the loop to reach it: the watcher's helper is told on the first, and tells the watcher
        // on the second, since what a turn posts waits for the next one.
        QDBusConnection::systemBus().call(
            QDBusMessage::createMethodCall(QStringLiteral("net.connman"), QStringLiteral("/"), ManagerInterface,
                                           QStringLiteral("GetProperties")));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
}
