/*
 * Binds a D-Bus interface object to the path of one transaction, so that only signals from that
 * path reach it.
 */
#include "TransactionPrivate.h"

#include "Daemon.h"

#include <QDBusConnection>

namespace PackageKitAdaptor {

TransactionPrivate::TransactionPrivate(const QString &path, QObject *parent)
    : QDBusAbstractInterface(Daemon::serviceName(), path, "org.freedesktop.PackageKit.Transaction",
                             QDBusConnection::systemBus(), parent)
{
}

} // namespace PackageKitAdaptor
