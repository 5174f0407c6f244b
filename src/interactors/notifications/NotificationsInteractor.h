#pragma once

#include "api/notifications/PagingResponse.h"
#include "model/tasks/notifications/NotificationItem.h"
#include "network/NetworkCallbacks.h"

#include <QList>

#include <functional>

class ApiRepository;
class NotificationRepository;
class SettingsStore;

/**
 * The notification history: pages fetched from the server and kept for offline reading, read marks
 * sent to the server. With notices switched off, notifications of notice submissions are dropped.
 */
class NotificationsInteractor
{
public:
    using HistoryCallback =
        std::function<void(const QList<NotificationItem> &, const PagingResponse &, int unreadCount)>;

    /** The deployment's notice switch is read here once; a change takes effect at the next start. */
    NotificationsInteractor(ApiRepository *apiRepository, NotificationRepository *notificationRepository,
                            SettingsStore *settingsStore);

    /** Paging and unread count are the server's, also when items were dropped. */
    void getNotificationHistory(int page, const HistoryCallback &onOk, const ErrorCallback &onError);
    void markNotificationAsReaded(int notificationId, const std::function<void(int)> &onOk,
                                  const ErrorCallback &onError);
    void markAllNotificationsAsReaded(const std::function<void(int)> &onOk, const ErrorCallback &onError);
    /** False when the stored copy was not replaced. */
    [[nodiscard]] bool saveNotification(const NotificationItem &notification);
    QList<NotificationItem> getNotificationsFromDb();

private:
    ApiRepository *m_apiRepository;
    NotificationRepository *m_notificationRepository;
    SettingsStore *m_settingsStore;
    bool m_hideNotices;
};
