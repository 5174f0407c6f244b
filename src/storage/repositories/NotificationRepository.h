#pragma once

#include "model/tasks/notifications/NotificationItem.h"

#include <QList>

class DatabaseManager;

/**
 * Notifications in domain form: the history cache for offline use, and the push notifications
 * that wait until the window is shown for them.
 */
class NotificationRepository
{
public:
    explicit NotificationRepository(DatabaseManager *database);

    /** History; an empty list touches nothing. */
    [[nodiscard]] bool saveNotifications(const QList<NotificationItem> &notifications);
    /** The whole history in ascending id, with dimensions. */
    QList<NotificationItem> getNotifications();
    /** Pending push notifications; an empty list touches nothing. */
    [[nodiscard]] bool savePushNotifications(const QList<NotificationItem> &notifications);
    /** From the pending push notifications only; they carry no dimensions. */
    QList<NotificationItem> getNotificationsByIds(const QList<int> &ids);
    /** From the pending push notifications only; the history is never deleted from. */
    [[nodiscard]] bool deleteNotifications(const QList<int> &ids);

private:
    DatabaseManager *m_database;
};
