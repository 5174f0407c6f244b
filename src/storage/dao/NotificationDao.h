#pragma once

#include "model/tasks/notifications/NotificationDbItem.h"

#include <QList>
#include <QString>

class QSqlQuery;

/**
 * The notification history (notificationdbitem with its dimension rows) and the pending push
 * notifications (pushnotificationdbitem, stored without dimensions).
 */
class NotificationDao
{
public:
    /** A saved notification keeps exactly the dimensions of its new record. */
    void saveNotifications(const QList<NotificationDbItem> &notifications);
    void savePushNotifications(const QList<NotificationDbItem> &notifications);
    /** The whole history in ascending id, each with its dimension rows. */
    QList<NotificationDbItem> getNotifications();
    QList<NotificationDbItem> getPushNotificationsByIds(const QList<int> &ids);
    void deletePushNotifications(const QList<int> &ids);

    void insertNotificationRows(const QList<NotificationDbItem> &rows, bool replace);
    void insertPushNotificationRows(const QList<NotificationDbItem> &rows, bool replace);
    void insertDimensionRows(const QList<DimensionDbItem> &rows, bool replace);
    QList<NotificationDbItem> getAllNotificationRows();
    QList<DimensionDbItem> getDimensionRows(const QList<int> &notificationIds);
    /** The dimension rows of every stored notification, in one statement whatever their number. */
    QList<DimensionDbItem> getDimensionRowsOfStoredNotifications();
    static QList<NotificationDbItem> readNotificationRows(QSqlQuery &query);
    static NotificationDbItem readNotificationRow(const QSqlQuery &query);

private:
    void insertRows(const QString &table, const QList<NotificationDbItem> &rows, bool replace);
};
