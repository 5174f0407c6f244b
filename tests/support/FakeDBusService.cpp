#include "FakeDBusService.h"

#include <QCoreApplication>
#include <QDBusMetaType>
#include <QDBusServer>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QProcess>
#include <QUuid>

namespace {

const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString IntrospectableInterface = QStringLiteral("org.freedesktop.DBus.Introspectable");

} // namespace

class FakeDBusObject : public QDBusVirtualObject
{
public:
    explicit FakeDBusObject(const QString &interface)
        : m_interface(interface)
    {
    }

    void setHandler(const QString &member, const FakeDBusService::Handler &handler, const QString &outSignature)
    {
        QMutexLocker locker(&m_mutex);
        m_handlers.insert(member, handler);
        m_outSignatures.insert(member, outSignature);
    }

    void setProperty(const QString &name, const QVariant &value)
    {
        QMutexLocker locker(&m_mutex);
        // An invalid value takes the property away, so one service can serve rows with and without it.
        if (value.isValid())
            m_properties.insert(name, value);
        else
            m_properties.remove(name);
    }

    int callCount(const QString &member) const
    {
        QMutexLocker locker(&m_mutex);
        return m_calls.value(member);
    }

    // The server and the peer connections it accepted; both live in the service's thread.
    QDBusServer *server = nullptr;
    QList<QDBusConnection> peers;

    QString introspect(const QString &) const override
    {
        QMutexLocker locker(&m_mutex);
        QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(m_interface);
        for (auto method = m_outSignatures.cbegin(); method != m_outSignatures.cend(); ++method) {
            xml += QStringLiteral("    <method name=\"%1\">").arg(method.key());
            if (!method.value().isEmpty())
                xml += QStringLiteral("<arg direction=\"out\" type=\"%1\"/>").arg(method.value());
            xml += QStringLiteral("</method>\n");
        }
        return xml + QStringLiteral("  </interface>\n");
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        QMutexLocker locker(&m_mutex);
        // A service that hangs does not even tell what it offers.
        if (message.interface() == IntrospectableInterface && !m_holding)
            return false;
        m_calls[message.member()] += 1;
        if (m_holding) {
            m_held.append({message, connection});
            return true;
        }
        locker.unlock();
        connection.send(replyTo(message));
        return true;
    }

    void setHolding(bool holding)
    {
        QList<QPair<QDBusMessage, QDBusConnection>> held;
        {
            QMutexLocker locker(&m_mutex);
            m_holding = holding;
            if (!holding)
                held.swap(m_held);
        }
        for (const auto &call : qAsConst(held)) {
            QDBusConnection connection = call.second;
            connection.send(replyTo(call.first));
        }
    }

    int heldCount() const
    {
        QMutexLocker locker(&m_mutex);
        return m_held.size();
    }

private:
    QDBusMessage replyTo(const QDBusMessage &message)
    {
        if (message.interface() == IntrospectableInterface)
            return message.createReply(QStringLiteral("<node>\n%1</node>\n").arg(introspect(message.path())));
        QMutexLocker locker(&m_mutex);
        if (message.interface() == PropertiesInterface && message.member() == QLatin1String("Get")) {
            const QVariantList arguments = message.arguments();
            const QString name = arguments.value(1).toString();
            if (arguments.value(0).toString() != m_interface || !m_properties.contains(name))
                return message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("No such property"));
            return message.createReply(QVariant::fromValue(QDBusVariant(m_properties.value(name))));
        }
        const FakeDBusService::Handler handler = m_handlers.value(message.member());
        locker.unlock();
        if (!handler)
            return message.createErrorReply(QDBusError::UnknownMethod, message.member());
        return message.createReply(handler(message));
    }

    QString m_interface;
    mutable QMutex m_mutex;
    QHash<QString, FakeDBusService::Handler> m_handlers;
    QHash<QString, QString> m_outSignatures;
    QHash<QString, QVariant> m_properties;
    QHash<QString, int> m_calls;
    // While holding, calls stay unanswered with the connection they came on: a service that hangs.
    bool m_holding = false;
    QList<QPair<QDBusMessage, QDBusConnection>> m_held;
};

FakeDBusService::FakeDBusService(const QString &path, const QString &interface)
    : m_path(path)
    , m_interface(interface)
    , m_object(new FakeDBusObject(interface))
{
    m_object->moveToThread(&m_thread);
    m_thread.start();
}

FakeDBusService::FakeDBusService(const QString &serviceName, const QString &path, const QString &interface, Bus bus,
                                 Paths paths)
    : FakeDBusService(path, interface)
{
    m_serviceName = serviceName;
    m_connectionName = QStringLiteral("fake-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDBusConnection connection = QDBusConnection::connectToBus(
        bus == Bus::System ? QDBusConnection::SystemBus : QDBusConnection::SessionBus, m_connectionName);
    // On the object's own thread: the bus layer gives it children there, which no other thread may make.
    bool registered = false;
    QMetaObject::invokeMethod(
        m_object,
        [&] {
            registered = connection.registerVirtualObject(
                path, m_object, paths == Paths::Tree ? QDBusConnection::SubPath : QDBusConnection::SingleNode);
        },
        Qt::BlockingQueuedConnection);
    m_serving = registered && connection.registerService(serviceName);
}

std::unique_ptr<FakeDBusService> FakeDBusService::peerServer(const QString &address, const QString &path,
                                                             const QString &interface)
{
    std::unique_ptr<FakeDBusService> service(new FakeDBusService(path, interface));
    service->m_peerServer = true;
    FakeDBusObject *object = service->m_object;
    // Made in the service's thread, so peers are accepted while the test's thread blocks in a call.
    QMetaObject::invokeMethod(
        object,
        [object, address, path] {
            object->server = new QDBusServer(address, object);
            QObject::connect(object->server, &QDBusServer::newConnection, object,
                             [object, path](const QDBusConnection &peer) {
                                 QDBusConnection accepted = peer;
                                 accepted.registerVirtualObject(path, object);
                                 object->peers.append(accepted);
                             });
        },
        Qt::BlockingQueuedConnection);
    service->m_serving = object->server->isConnected();
    return service;
}

FakeDBusService::~FakeDBusService()
{
    if (m_peerServer) {
        // Qt's bus thread destroys a dropped peer connection, and a deleted server's own connection, later, and
        // races whoever frees what they still point at: a peer connection calls into the object registered on
        // it while the object is being deleted here, and a server's connection can be destroyed while the
        // server's destructor still holds its lock. Either ends the test process with a crash or a hang after
        // its last test. So nothing of a peer server is let go: only its thread stops, so no call is answered
        // any more, and the bus thread closes the peer connections as the process ends, with the object alive.
        m_thread.quit();
        m_thread.wait();
        return;
    }
    if (!m_connectionName.isEmpty()) {
        QDBusConnection connection(m_connectionName);
        connection.unregisterService(m_serviceName);
        connection.unregisterObject(m_path);
        QDBusConnection::disconnectFromBus(m_connectionName);
    }
    FakeDBusObject *object = m_object;
    QMetaObject::invokeMethod(
        object,
        [object] {
            for (const QDBusConnection &peer : qAsConst(object->peers))
                QDBusConnection::disconnectFromPeer(peer.name());
            object->peers.clear();
            delete object->server;
            object->server = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_object;
}

bool FakeDBusService::isServing() const
{
    return m_serving;
}

void FakeDBusService::setReply(const QString &member, const QVariantList &arguments)
{
    QString signature;
    for (const QVariant &argument : arguments)
        signature += QString::fromLatin1(QDBusMetaType::typeToSignature(argument.userType()));
    m_object->setHandler(member, [arguments](const QDBusMessage &) { return arguments; }, signature);
}

void FakeDBusService::setHandler(const QString &member, const Handler &handler)
{
    m_object->setHandler(member, handler, QString());
}

void FakeDBusService::setProperty(const QString &name, const QVariant &value)
{
    m_object->setProperty(name, value);
}

int FakeDBusService::callCount(const QString &member) const
{
    return m_object->callCount(member);
}

void FakeDBusService::holdReplies()
{
    m_object->setHolding(true);
}

void FakeDBusService::releaseReplies()
{
    m_object->setHolding(false);
}

int FakeDBusService::heldCount() const
{
    return m_object->heldCount();
}

void FakeDBusService::emitSignal(const QString &name, const QVariantList &arguments)
{
    emitSignalAt(m_path, m_interface, name, arguments);
}

void FakeDBusService::emitSignalAt(const QString &path, const QString &interface, const QString &name,
                                   const QVariantList &arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(arguments);
    QDBusConnection(m_connectionName).send(signal);
}

namespace {

QProcess *privateSystemBus = nullptr;

void stopPrivateSystemBus()
{
    if (!privateSystemBus)
        return;
    privateSystemBus->terminate();
    privateSystemBus->waitForFinished(3000);
    delete privateSystemBus;
    privateSystemBus = nullptr;
}

} // namespace

bool FakeDBusService::usePrivateSystemBus()
{
    if (privateSystemBus)
        return true;
    auto *daemon = new QProcess;
    daemon->start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QByteArray address;
    while (!address.contains('\n') && daemon->waitForReadyRead(5000))
        address += daemon->readAllStandardOutput();
    address = address.trimmed();
    if (address.isEmpty()) {
        daemon->kill();
        daemon->waitForFinished(3000);
        delete daemon;
        return false;
    }
    privateSystemBus = daemon;
    // libdbus reads this when the process first connects to the system bus.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
    qAddPostRoutine(stopPrivateSystemBus);
    return true;
}
