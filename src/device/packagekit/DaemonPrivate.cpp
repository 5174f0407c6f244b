/*
 * Follows the package manager on the system bus and opens transactions there. Owner changes of the
 * service name and replies to GetAll both lead to setRunning, while new properties pass through
 * _updateInfo, and both paths signal only real changes. Calls to the service are asynchronous, so
 * results arrive later through watchers. The count of owner losses ties each property reply to the
 * period in which it was asked for.
 */
#include "DaemonPrivate.h"

#include "Daemon.h"
#include "Transaction.h"
#include "TransactionPrivate.h"
#include "common/constants/DBusNames.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace PackageKitAdaptor {

namespace {

// Takes the path from a variant that holds either a ready QDBusObjectPath or a QDBusArgument still
// to be demarshalled. A value of another type gives an empty string, which startTransaction treats
// as failure.
QString objectPathOf(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        QDBusObjectPath path;
        value.value<QDBusArgument>() >> path;
        return path.path();
    }
    return {};
}

} // namespace

DaemonPrivate::DaemonPrivate(QObject *parent)
    : QDBusAbstractInterface(Daemon::serviceName(), Daemon::objectPath(), Daemon::interfaceName().toLatin1().constData(),
                             QDBusConnection::systemBus(), parent)
    , m_watcher(new QDBusServiceWatcher(Daemon::serviceName(), QDBusConnection::systemBus(),
                                        QDBusServiceWatcher::WatchForOwnerChange, this))
{
    // An empty new owner means that the name has left the bus; a non-empty one means that a
    // service has taken it, perhaps straight from another owner.
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                if (!newOwner.isEmpty()) {
                    requestProperties();
                    setRunning(true);
                } else {
                    // The properties stay as they were when the service goes away.
                    ++m_ownerLosses;
                    setRunning(false);
                }
            });
    // The watcher reports only changes, so a service that already runs is noticed through the
    // reply to this first request.
    requestProperties();
}

void DaemonPrivate::setRunning(bool running)
{
    // Both the owner change and the property reply report a start, so the second of them must end
    // here without a signal.
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged(running);
}

void DaemonPrivate::requestProperties()
{
    QDBusMessage message = QDBusMessage::createMethodCall(Daemon::serviceName(), Daemon::objectPath(),
                                                          PackageKitDBusNames::propertiesInterface,
                                                          QStringLiteral("GetAll"));
    message << Daemon::interfaceName();
    auto *watcher = new QDBusPendingCallWatcher(connection().asyncCall(message), this);
    // The loss count is captured when the request is sent. If it was 0 then and the service leaves
    // before the reply is handled, the member is 1 and the reply is dropped.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, losses = m_ownerLosses] {
        watcher->deleteLater();
        // Without the service the properties simply stay unknown; a reply that arrives after the
        // service has gone must not mark it running again.
        const QDBusPendingReply<QVariantMap> reply = *watcher;
        if (reply.isError() || losses != m_ownerLosses)
            return;
        _updateInfo(reply.value());
    });
}

void DaemonPrivate::_updateInfo(const QVariantMap &info)
{
    // A valid reply proves that the service runs, even if no owner change was seen. Listeners
    // therefore hear runningChanged before infoChanged.
    setRunning(true);
    const DaemonInfo received(info);
    if (received == m_info)
        return;
    m_info = received;
    emit infoChanged(m_info);
}

Transaction *DaemonPrivate::startTransaction(const QString &method, const QVariantList &arguments)
{
    qRegisterMetaType<QDBusObjectPath>("QDBusObjectPath");
    qRegisterMetaType<QDBusArgument>("QDBusArgument");
    // The caller connects to the transaction at once; the package manager makes it when it can.
    auto *transaction = new Transaction;
    // The transaction is both parent of the watcher and context of the connection, so if it is
    // deleted early, the callback goes with it.
    auto *watcher = new QDBusPendingCallWatcher(asyncCall(QStringLiteral("CreateTransaction")), transaction);
    connect(watcher, &QDBusPendingCallWatcher::finished, transaction, [this, watcher, transaction, method, arguments] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        const QString path = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
            ? objectPathOf(reply.arguments().constFirst())
            : QString();
        if (path.isEmpty()) {
            // Without a transaction nothing would ever answer: report the failure as the service would.
            transaction->fail(reply.type() == QDBusMessage::ErrorMessage
                                  ? reply.errorMessage()
                                  : QStringLiteral("CreateTransaction gave no transaction path"));
            return;
        }
        // The signals must be connected before the query is sent, or early results could be
        // missed. The new object has this one as parent only until attach moves it under the
        // transaction.
        transaction->attach(new TransactionPrivate(path, this));
        QDBusMessage query = QDBusMessage::createMethodCall(
            Daemon::serviceName(), path, QStringLiteral("org.freedesktop.PackageKit.Transaction"), method);
        query.setArguments(arguments);
        connection().asyncCall(query);
    });
    return transaction;
}

} // namespace PackageKitAdaptor
