#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantHash>
#include <QVariantList>

#include <functional>

class QDBusPendingCallWatcher;

/**
 * What this process has published to the notification service: the service's ids of the callers'
 * replaces-ids, and each shown notification with its remote actions, called when the user invokes
 * one. Nothing here waits for the service: a service that hangs must not freeze the screen.
 */
class NotificationActions : public QObject
{
    Q_OBJECT

public:
    struct Published
    {
        QString owner;
        QString appName;
        QString summary;
        QString body;
        int expireTimeout = -1;
        QVariantList remoteActions;
        QVariantHash hints;
    };

    using ShownCallback = std::function<void(uint serviceId)>;
    using ErrorCallback = std::function<void(const QString &message)>;

    /** The one instance, made on first use and kept until the application object goes. */
    static NotificationActions *instance();

    /**
     * Asks the service to show the notification, replacing the one of `callerId` (0: a new one), and
     * returns at once; `onShown` gets the service's id when it answers, `onError` the reason when it
     * refuses or does not answer within `timeoutMs`. A publish or close of a caller's id waits for the
     * answer to the previous publish of that id, so that it names the notification the service gave.
     */
    void publish(uint callerId, const Published &notification, int timeoutMs, const ShownCallback &onShown,
                 const ErrorCallback &onError);
    /** Takes the caller's notification off the screen, once its publish under way is answered. */
    void close(uint callerId);
    /** Whether a publish waits for the service's answer, perhaps with more of its caller's id behind it. */
    bool isAwaitingAnswers() const { return !m_awaiting.isEmpty(); }

    /** The bus name of the service now running; the ids of an earlier one are forgotten. */
    void setServiceOwner(const QString &owner);
    /** The service's id to replace for a caller's id; 0 for a new notification. */
    uint serviceId(uint callerId) const;
    void remember(uint callerId, uint serviceId, const Published &notification);
    void forget(uint serviceId);
    const QHash<uint, Published> &published() const { return m_published; }

signals:
    /**
     * The user invoked the action `actionKey` of the service's notification `id`. Emitted once the
     * notification's own remote action, if this process published one, has been called: a listener may
     * close the notification at once without taking its action away.
     */
    void actionInvoked(uint id, const QString &actionKey);

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    /** A publish (or, without a notification, a close) waiting for an earlier publish of its caller's id. */
    struct Queued
    {
        bool isClose = false;
        Published notification;
        int timeoutMs = 0;
        ShownCallback onShown;
        ErrorCallback onError;
    };

    NotificationActions();

    void send(uint callerId, const Queued &request);
    void callRemoteAction(uint id, const QString &actionKey) const;
    void onPublishAnswered(QDBusPendingCallWatcher *watcher, uint callerId, const Queued &request);
    void sendClose(uint callerId);
    /** Sends what waited behind the caller's answered publish, up to the next publish. */
    void sendQueued(uint callerId);

    QString m_serviceOwner;
    // Callers' ids with a publish not answered yet, and what waits behind it.
    QSet<uint> m_awaiting;
    QHash<uint, QList<Queued>> m_queued;
    QHash<uint, uint> m_serviceIds;
    QHash<uint, Published> m_published;
};
