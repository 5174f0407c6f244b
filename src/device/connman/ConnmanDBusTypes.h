#pragma once

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QMetaType>
#include <QVariantMap>

#include <functional>

/** One object of the connection manager with its properties, as "GetServices" and "GetTechnologies" list them. */
struct Service
{
    QDBusObjectPath path;
    QVariantMap properties;
};

using ServiceList = QList<Service>;
using DBusObjectList = QList<QDBusObjectPath>;

Q_DECLARE_METATYPE(Service)
Q_DECLARE_METATYPE(ServiceList)

QDBusArgument &operator<<(QDBusArgument &argument, const Service &service);
const QDBusArgument &operator>>(const QDBusArgument &argument, Service &service);
/** An argument of any other signature than a list of services reads as an empty list. */
const QDBusArgument &operator>>(const QDBusArgument &argument, ServiceList &services);

/** Registers the connection manager's types for signals and replies; safe to call more than once. */
void registerConnmanDBusTypes();

/** The connection manager's bus names. */
namespace Connman {

QString serviceName();
QString managerInterface();
QString serviceInterface();
QString technologyInterface();
QString wifiTechnologyPath();

/**
 * A call to the connection manager on the system bus that returns at once: `done` gets the reply or
 * the error later, from the event loop, unless `context` is gone by then. The service may take its time
 * or never answer; nothing waits for it.
 */
void call(const QString &path, const QString &interface, const QString &method, QObject *context,
          const std::function<void(const QDBusMessage &reply)> &done);
/** "GetProperties" as call does it: `done` gets the property map, and is not called when the call failed. */
void readProperties(const QString &path, const QString &interface, QObject *context,
                    const std::function<void(const QVariantMap &properties)> &done);
/** Whether the connection manager's name is registered on the system bus. */
bool isRegistered();
/** The last "/"-separated part of a path, up to its first "_": "wifi" for .../wifi_0a1b_managed_psk. */
QString technologyPrefix(const QString &path);
/**
 * A dictionary value: a D-Bus argument is read as a{sv} when it is one, and is empty otherwise; anything
 * else is converted by the type system.
 */
QVariantMap toDictionary(const QVariant &value);

} // namespace Connman
