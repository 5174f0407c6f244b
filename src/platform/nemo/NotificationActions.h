#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantHash>
#include <QVariantList>

/**
 * What this process has published to the notification service: the service's ids of the callers'
 * replaces-ids, and each shown notification with its remote actions, called when the user invokes
 * one.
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

    /** The one instance, made on first use and kept until the application object goes. */
    static NotificationActions *instance();

    /** The bus name of the service now running; the ids of an earlier one are forgotten. */
    void setServiceOwner(const QString &owner);
    /** The service's id to replace for a caller's id; 0 for a new notification. */
    uint serviceId(uint callerId) const;
    void remember(uint callerId, uint serviceId, const Published &notification);
    void forget(uint serviceId);
    const QHash<uint, Published> &published() const { return m_published; }

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    NotificationActions();

    QString m_serviceOwner;
    QHash<uint, uint> m_serviceIds;
    QHash<uint, Published> m_published;
};
