/*
 * Sends notifications to the service without blocking and keeps track of what is shown, so that
 * callers can go by ids of their own. A request passes from publish through send to
 * onPublishAnswered, which records the service's id and lets sendQueued start what waited
 * meanwhile. For a nonzero caller id only one publish is under way at a time. m_serviceIds leads
 * from caller ids to service ids, and m_published from service ids to content; signals from the
 * service use and prune these tables.
 */
#include "NotificationActions.h"

#include "platform/nemo/NotificationNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusConnectionInterface>
#include <QDebug>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

namespace {
/** Key and text of each remote action, as the service's action list wants them. */
QStringList actionList(const QVariantList &remoteActions)
{
    // The list is flat, key then text: actions "open" and "reply" give open, its text, reply, its
    // text. The key comes back in ActionInvoked.
    QStringList list;
    for (const QVariant &value : remoteActions) {
        const QVariantMap action = value.toMap();
        list << action.value(QStringLiteral("name")).toString()
             << action.value(QStringLiteral("displayName")).toString();
    }
    return list;
}

QVariantMap hintMap(const QVariantHash &hints)
{
    QVariantMap map;
    for (auto it = hints.constBegin(); it != hints.constEnd(); ++it)
        map.insert(it.key(), it.value());
    return map;
}
} // namespace

NotificationActions *NotificationActions::instance()
{
    // The application deletes the object as its child; the QPointer then turns null, and a later
    // call creates a new one instead of returning a dangling pointer.
    static QPointer<NotificationActions> actions;
    if (!actions) {
        actions = new NotificationActions;
        if (QCoreApplication::instance())
            actions->setParent(QCoreApplication::instance());
    }
    return actions;
}

NotificationActions::NotificationActions()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Any sender: the service may start, or start again, after this process.
    bus.connect(QString(), NotificationNames::path, NotificationNames::interface, QStringLiteral("ActionInvoked"),
                this, SLOT(onActionInvoked(uint, QString)));
    bus.connect(QString(), NotificationNames::path, NotificationNames::interface,
                QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));
}

void NotificationActions::publish(uint callerId, const Published &notification, int timeoutMs,
                                  const ShownCallback &onShown, const ErrorCallback &onError)
{
    Queued request;
    request.notification = notification;
    request.timeoutMs = timeoutMs;
    request.onShown = onShown;
    request.onError = onError;
    // The service's id is unknown until the first answer, so a second publish sent now would
    // appear beside the first instead of replacing it. Published twice under id 1, the first goes
    // out with 0, is answered with 42, and the second then goes out with 42. Id 0 names nothing to
    // replace and does not wait.
    if (callerId != 0 && m_awaiting.contains(callerId)) {
        m_queued[callerId].append(request);
        return;
    }
    send(callerId, request);
}

void NotificationActions::close(uint callerId)
{
    // A close sent before the answer could find no service id and leave the notification on
    // screen, so it waits its turn.
    if (callerId != 0 && m_awaiting.contains(callerId)) {
        Queued request;
        request.isClose = true;
        m_queued[callerId].append(request);
        return;
    }
    sendClose(callerId);
}

void NotificationActions::send(uint callerId, const Queued &request)
{
    if (callerId != 0)
        m_awaiting.insert(callerId);
    // The owner check must precede building the arguments, since it may clear the tables that
    // serviceId reads.
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Which service runs now decides whether the ids remembered still mean anything. The bus daemon
    // answers that at once; only the notification service itself may hang.
    if (bus.interface())
        setServiceOwner(bus.interface()->serviceOwner(NotificationNames::service).value());

    const Published &shown = request.notification;
    QDBusMessage notify = QDBusMessage::createMethodCall(NotificationNames::service, NotificationNames::path,
                                                        NotificationNames::interface, NotificationNames::notifyMethod);
    notify.setArguments({shown.appName, serviceId(callerId), QString(), shown.summary, shown.body,
                         actionList(shown.remoteActions), hintMap(shown.hints), shown.expireTimeout});
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(notify, request.timeoutMs), this);
    // The request is captured by copy because the caller's object is gone when the answer arrives.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, callerId, request](QDBusPendingCallWatcher *answered) {
                onPublishAnswered(answered, callerId, request);
            });
}

void NotificationActions::onPublishAnswered(QDBusPendingCallWatcher *watcher, uint callerId, const Queued &request)
{
    watcher->deleteLater();
    const QDBusMessage reply = watcher->reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        const QString message = reply.errorMessage();
        qWarning() << "Could not publish the notification:" << message;
        if (request.onError)
            request.onError(message);
    } else {
        const uint id = reply.arguments().constFirst().toUInt();
        // Recorded before onShown, so the callback can already use the id. A callback's request
        // under the same nonzero callerId is still queued, and sendQueued below picks it up.
        remember(callerId, id, request.notification);
        if (request.onShown)
            request.onShown(id);
    }
    // Needed after a failure too: otherwise callerId would stay marked as awaiting and its later
    // requests would never leave the queue.
    sendQueued(callerId);
}

void NotificationActions::sendQueued(uint callerId)
{
    if (callerId == 0)
        return;
    // Must come before send, which sets the mark again for the next publish.
    m_awaiting.remove(callerId);
    const auto found = m_queued.find(callerId);
    if (found == m_queued.end())
        return;
    QList<Queued> waiting = found.value();
    m_queued.erase(found);
    // Closes go out at once, as they await no answer; the first publish ends the loop. From close,
    // B, C the close and B are sent, and C is put back until B is answered.
    while (!waiting.isEmpty()) {
        const Queued next = waiting.takeFirst();
        if (next.isClose) {
            sendClose(callerId);
            continue;
        }
        // The rest waits behind this publish in turn.
        if (!waiting.isEmpty())
            m_queued.insert(callerId, waiting);
        send(callerId, next);
        return;
    }
}

void NotificationActions::sendClose(uint callerId)
{
    const uint id = serviceId(callerId);
    if (id == 0)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(NotificationNames::service, NotificationNames::path,
                                                      NotificationNames::interface, NotificationNames::closeMethod);
    call.setArguments({id});
    QDBusConnection::sessionBus().send(call);
    // Forgotten without waiting for the service, so the next publish under this caller id goes out
    // with 0 and shows a new notification.
    forget(id);
}

void NotificationActions::setServiceOwner(const QString &owner)
{
    // A service that went away took its notifications with it; a new one numbers afresh.
    if (owner == m_serviceOwner)
        return;
    m_serviceOwner = owner;
    m_serviceIds.clear();
    m_published.clear();
}

uint NotificationActions::serviceId(uint callerId) const
{
    if (callerId == 0)
        return 0;
    // The caller's own numbering comes first. With 1 leading to 42, both 1 and 42 give 42, while
    // an unknown 7 gives 0, meaning nothing to replace.
    if (m_serviceIds.contains(callerId))
        return m_serviceIds.value(callerId);
    // An id read back from an earlier publish names that notification itself.
    return m_published.contains(callerId) ? callerId : 0;
}

void NotificationActions::remember(uint callerId, uint serviceId, const Published &notification)
{
    if (callerId != 0 && callerId != serviceId)
        m_serviceIds.insert(callerId, serviceId);
    m_published.insert(serviceId, notification);
}

void NotificationActions::forget(uint serviceId)
{
    m_published.remove(serviceId);
    // Several caller ids may lead to the same service id, so the search goes on after a match;
    // erase returns the next position.
    for (auto it = m_serviceIds.begin(); it != m_serviceIds.end();) {
        if (it.value() == serviceId)
            it = m_serviceIds.erase(it);
        else
            ++it;
    }
}

void NotificationActions::onActionInvoked(uint id, const QString &actionKey)
{
    // Called before the signal, because a listener that closes the notification would remove the
    // record holding its actions.
    callRemoteAction(id, actionKey);
    emit actionInvoked(id, actionKey);
}

void NotificationActions::callRemoteAction(uint id, const QString &actionKey) const
{
    // The signal is accepted from any sender and may concern another program's notification; an id
    // without a record is ignored.
    const auto found = m_published.constFind(id);
    if (found == m_published.constEnd())
        return;
    for (const QVariant &value : found->remoteActions) {
        const QVariantMap action = value.toMap();
        if (action.value(QStringLiteral("name")).toString() != actionKey)
            continue;
        QDBusMessage call = QDBusMessage::createMethodCall(
            action.value(QStringLiteral("service")).toString(), action.value(QStringLiteral("path")).toString(),
            action.value(QStringLiteral("iface")).toString(), action.value(QStringLiteral("method")).toString());
        call.setArguments(action.value(QStringLiteral("arguments")).toList());
        if (!QDBusConnection::sessionBus().send(call))
            qWarning() << "Could not call the notification action" << actionKey;
        return;
    }
}

void NotificationActions::onNotificationClosed(uint id, uint)
{
    forget(id);
}
