#pragma once

#include "model/tasks/notifications/NotificationDbItem.h"

#include <QList>
#include <QString>

class QSqlQuery;

/**
 * The notification history (notificationdbitem with its dimension rows) and the pending push
 * notifications (pushnotificationdbitem, stored without dimensions). Each write is one unit, kept
 * whole or not at all, and gives whether it was kept.
 */
class NotificationDao
{
public:
    /** A saved notification keeps exactly the dimensions of its new record. */
    [[nodiscard]] bool saveNotifications(const QList<NotificationDbItem> &notifications);
    [[nodiscard]] bool savePushNotifications(const QList<NotificationDbItem> &notifications);
    /** The whole history in ascending id, each with its dimension rows. */
    QList<NotificationDbItem> getNotifications();
    QList<NotificationDbItem> getPushNotificationsByIds(const QList<int> &ids);
    [[nodiscard]] bool deletePushNotifications(const QList<int> &ids);

    [[nodiscard]] bool insertNotificationRows(const QList<NotificationDbItem> &rows, bool replace);
    [[nodiscard]] bool insertPushNotificationRows(const QList<NotificationDbItem> &rows, bool replace);
    [[nodiscard]] bool insertDimensionRows(const QList<DimensionDbItem> &rows, bool replace);
    QList<NotificationDbItem> getAllNotificationRows();
    QList<DimensionDbItem> getDimensionRows(const QList<int> &notificationIds);
    /** The dimension rows of every stored notification, in one statement whatever their number. */
    QList<DimensionDbItem> getDimensionRowsOfStoredNotifications();
    static QList<NotificationDbItem> readNotificationRows(QSqlQuery &query);
    static NotificationDbItem readNotificationRow(const QSqlQuery &query);

private:
    [[nodiscard]] bool insertRows(const QString &table, const QList<NotificationDbItem> &rows, bool replace);
};
