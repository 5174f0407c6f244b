#include "FakeDBusService.h"

#include <QDBusMetaType>
#include <QDBusServer>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QUuid>

namespace {

const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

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
        m_properties.insert(name, value);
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
        if (message.type() != QDBusMessage::MethodCallMessage
            || message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable"))
            return false;

        QMutexLocker locker(&m_mutex);
        m_calls[message.member()] += 1;
        if (message.interface() == PropertiesInterface && message.member() == QLatin1String("Get")) {
            const QVariantList arguments = message.arguments();
            const QString name = arguments.value(1).toString();
            if (arguments.value(0).toString() != m_interface || !m_properties.contains(name)) {
                connection.send(message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("No such property")));
                return true;
            }
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(m_properties.value(name)))));
            return true;
        }
        const FakeDBusService::Handler handler = m_handlers.value(message.member());
        locker.unlock();
        if (!handler) {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
            return true;
        }
        connection.send(message.createReply(handler(message)));
        return true;
    }

private:
    QString m_interface;
    mutable QMutex m_mutex;
    QHash<QString, FakeDBusService::Handler> m_handlers;
    QHash<QString, QString> m_outSignatures;
    QHash<QString, QVariant> m_properties;
    QHash<QString, int> m_calls;
};

FakeDBusService::FakeDBusService(const QString &path, const QString &interface)
    : m_path(path)
    , m_interface(interface)
    , m_object(new FakeDBusObject(interface))
{
    m_object->moveToThread(&m_thread);
    m_thread.start();
}

FakeDBusService::FakeDBusService(const QString &serviceName, const QString &path, const QString &interface)
    : FakeDBusService(path, interface)
{
    m_serviceName = serviceName;
    m_connectionName = QStringLiteral("fake-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
    m_serving = connection.registerVirtualObject(path, m_object) && connection.registerService(serviceName);
}

std::unique_ptr<FakeDBusService> FakeDBusService::peerServer(const QString &address, const QString &path,
                                                             const QString &interface)
{
    std::unique_ptr<FakeDBusService> service(new FakeDBusService(path, interface));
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

void FakeDBusService::emitSignal(const QString &name, const QVariantList &arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(m_path, m_interface, name);
    signal.setArguments(arguments);
    QDBusConnection(m_connectionName).send(signal);
}
