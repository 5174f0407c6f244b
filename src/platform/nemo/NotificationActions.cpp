#include "NotificationActions.h"

#include "platform/nemo/NotificationNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDebug>
#include <QPointer>
#include <QVariantMap>

NotificationActions *NotificationActions::instance()
{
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
    for (auto it = m_serviceIds.begin(); it != m_serviceIds.end();) {
        if (it.value() == serviceId)
            it = m_serviceIds.erase(it);
        else
            ++it;
    }
}

void NotificationActions::onActionInvoked(uint id, const QString &actionKey)
{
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
