#pragma once

#include "EventWait.h"
#include "FakeDBusService.h"

#include "platform/nemo/NotificationActions.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDebug>
#include <QMutex>
#include <QTest>
#include <QStringList>
#include <QVariantMap>

/** One Notify call as the service received it. */
struct NotifyCall
{
    QString appName;
    uint replacesId = 0;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout = 0;
};

/** The desktop notification service on the test's session bus: numbers each notification from 100. */
class FakeNotificationService
{
public:
    FakeNotificationService()
        : m_service(QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
                    QStringLiteral("org.freedesktop.Notifications"))
    {
        m_service.setHandler(QStringLiteral("Notify"), [this](const QDBusMessage &call) {
            const QVariantList arguments = call.arguments();
            NotifyCall notify;
            notify.appName = arguments.value(0).toString();
            notify.replacesId = arguments.value(1).toUInt();
            notify.summary = arguments.value(3).toString();
            notify.body = arguments.value(4).toString();
            notify.actions = arguments.value(5).toStringList();
            notify.hints = qdbus_cast<QVariantMap>(arguments.value(6).value<QDBusArgument>());
            notify.expireTimeout = arguments.value(7).toInt();
            QMutexLocker locker(&m_mutex);
            m_calls.append(notify);
            const uint id = notify.replacesId != 0 ? notify.replacesId : m_nextId++;
            return QVariantList{QVariant::fromValue(id)};
        });
        m_service.setHandler(QStringLiteral("CloseNotification"), [this](const QDBusMessage &call) {
            QMutexLocker locker(&m_mutex);
            m_closed.append(call.arguments().value(0).toUInt());
            return QVariantList();
        });
    }

    // What the program still sends behind an unanswered publish is this service's, not the next test's.
    ~FakeNotificationService()
    {
        const auto answered = [] { return !NotificationActions::instance()->isAwaitingAnswers(); };
        if (!m_holding && !QTest::qWaitFor(answered, EventWait::limitMs))
            qWarning() << "The fake notification service ends with publishes still unanswered";
    }
    FakeNotificationService(const FakeNotificationService &) = delete;
    FakeNotificationService &operator=(const FakeNotificationService &) = delete;

    bool isServing() const { return m_service.isServing(); }
    /** The service takes every call and answers none until released: a notification service that hangs. */
    void holdReplies()
    {
        m_holding = true;
        m_service.holdReplies();
    }
    /** Answers the held calls in arrival order; a held Notify is recorded in calls() only now. */
    void releaseReplies()
    {
        m_holding = false;
        m_service.releaseReplies();
    }
    /** Notify calls that reached the service, answered or not. */
    int notifyCount() const { return m_service.callCount(QStringLiteral("Notify")); }
    QList<NotifyCall> calls() const
    {
        QMutexLocker locker(&m_mutex);
        return m_calls;
    }
    QList<uint> closed() const
    {
        QMutexLocker locker(&m_mutex);
        return m_closed;
    }
    void invokeAction(uint id, const QString &key)
    {
        m_service.emitSignal(QStringLiteral("ActionInvoked"), {QVariant::fromValue(id), key});
    }

private:
    FakeDBusService m_service;
    mutable QMutex m_mutex;
    QList<NotifyCall> m_calls;
    QList<uint> m_closed;
    uint m_nextId = 100;
    bool m_holding = false;
};
