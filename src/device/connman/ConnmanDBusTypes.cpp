/*
 * Translates between D-Bus arguments and the service list types, and sends method calls to the
 * connection manager without waiting for the reply. readProperties() builds on call(), which
 * delivers the reply through a watcher, and passes the first argument through toDictionary().
 * registerConnmanDBusTypes() has to run before a slot taking these types is connected to the bus.
 */
#include "ConnmanDBusTypes.h"

#include "common/constants/DBusNames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>

// Writes the fields in the order of the D-Bus structure (oa{sv}); the reading operator relies on
// the same order, so the two change together.
QDBusArgument &operator<<(QDBusArgument &argument, const Service &service)
{
    argument.beginStructure();
    argument << service.path << service.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, Service &service)
{
    argument.beginStructure();
    argument >> service.path >> service.properties;
    argument.endStructure();
    return argument;
}

// Qt reads a list or a dictionary out of an argument of another shape past the message's bounds: the
// signature is looked at first.
const QDBusArgument &operator>>(const QDBusArgument &argument, ServiceList &services)
{
    services.clear();
    if (argument.currentSignature() != QLatin1String("a(oa{sv})"))
        return argument;
    argument.beginArray();
    // The signature checked above also fixes the shape of the elements, so each one is read
    // without a check of its own.
    while (!argument.atEnd()) {
        Service service;
        argument >> service;
        services.append(service);
    }
    argument.endArray();
    return argument;
}

void registerConnmanDBusTypes()
{
    // The slots name the lists by these aliases; the bus looks them up by name.
    qRegisterMetaType<Service>("Service");
    qRegisterMetaType<ServiceList>("ServiceList");
    qRegisterMetaType<DBusObjectList>("DBusObjectList");
    qDBusRegisterMetaType<Service>();
    qDBusRegisterMetaType<ServiceList>();
    qDBusRegisterMetaType<DBusObjectList>();
    qDBusRegisterMetaType<QVariantMap>();
}

namespace Connman {

QString serviceName()
{
    return ConnmanDBusNames::service;
}

QString managerInterface()
{
    return ConnmanDBusNames::managerInterface;
}

QString serviceInterface()
{
    return ConnmanDBusNames::serviceInterface;
}

QString technologyInterface()
{
    return ConnmanDBusNames::technologyInterface;
}

QString wifiTechnologyPath()
{
    return ConnmanDBusNames::wifiTechnologyPath;
}

void call(const QString &path, const QString &interface, const QString &method, QObject *context,
          const std::function<void(const QDBusMessage &reply)> &done)
{
    const QDBusMessage message = QDBusMessage::createMethodCall(serviceName(), path, interface, method);
    // The watcher is the context's child: gone with it, the answer finds no one to call.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(message), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done] {
        // Deferred, because the watcher is still emitting its signal and its reply is read just
        // below.
        watcher->deleteLater();
        if (done)
            done(watcher->reply());
    });
}

void readProperties(const QString &path, const QString &interface, QObject *context,
                    const std::function<void(const QVariantMap &properties)> &done)
{
    call(path, interface, ConnmanDBusNames::getPropertiesMethod, context, [done](const QDBusMessage &reply) {
        // A reply without arguments counts as a failure too, which keeps constFirst() off an empty
        // list.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        if (done)
            done(toDictionary(reply.arguments().constFirst()));
    });
}

bool isRegistered()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // Without a connection there is no bus interface to ask. Unlike call(), the query below waits
    // for the bus daemon's answer.
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<bool> reply = bus.interface()->isServiceRegistered(serviceName());
    return reply.isValid() && reply.value();
}

QString technologyPrefix(const QString &path)
{
    // A last part without "_" is returned whole, and a path ending in "/" gives an empty string.
    const QString last = path.section(QLatin1Char('/'), -1);
    return last.section(QLatin1Char('_'), 0, 0);
}

QVariantMap toDictionary(const QVariant &value)
{
    // Qt leaves a dictionary in a received message as an undecoded QDBusArgument; a value that is
    // a map already takes this short way.
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return value.toMap();
    const QDBusArgument argument = value.value<QDBusArgument>();
    return argument.currentSignature() == QLatin1String("a{sv}") ? qdbus_cast<QVariantMap>(argument) : QVariantMap();
}

} // namespace Connman
