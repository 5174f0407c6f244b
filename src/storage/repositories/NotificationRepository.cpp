/*
 * Converts notifications between domain items and database rows around calls to the notification
 * DAO. The history and the pending push notifications use separate DAO methods but share the two
 * converters, which keep the list order. Nothing is cached here, so each read goes to the
 * database.
 */
#include "NotificationRepository.h"

#include "storage/database/DatabaseManager.h"

namespace {

QList<NotificationDbItem> toRows(const QList<NotificationItem> &notifications)
{
    QList<NotificationDbItem> rows;
    rows.reserve(notifications.size());
    for (const NotificationItem &notification : notifications)
        rows.append(toNotificationDbItem(notification));
    return rows;
}

QList<NotificationItem> toItems(const QList<NotificationDbItem> &rows)
{
    QList<NotificationItem> items;
    items.reserve(rows.size());
    for (const NotificationDbItem &row : rows)
        items.append(toNotificationItem(row));
    return items;
}

} // namespace

NotificationRepository::NotificationRepository(DatabaseManager *database) : m_database(database) {}

bool NotificationRepository::saveNotifications(const QList<NotificationItem> &notifications)
{
    // The test for an empty list comes first, so the DAO is not reached and the answer is true,
    // the same as after a successful write.
    return notifications.isEmpty() || m_database->notificationDao()->saveNotifications(toRows(notifications));
}

QList<NotificationItem> NotificationRepository::getNotifications()
{
    return toItems(m_database->notificationDao()->getNotifications());
}

bool NotificationRepository::savePushNotifications(const QList<NotificationItem> &notifications)
{
    return notifications.isEmpty() || m_database->notificationDao()->savePushNotifications(toRows(notifications));
}

QList<NotificationItem> NotificationRepository::getNotificationsByIds(const QList<int> &ids)
{
    return toItems(m_database->notificationDao()->getPushNotificationsByIds(ids));
}

bool NotificationRepository::deleteNotifications(const QList<int> &ids)
{
    // Unlike in the saves, an empty list is passed on, and the DAO decides the answer.
    return m_database->notificationDao()->deletePushNotifications(ids);
}
