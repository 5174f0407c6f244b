/*
 * Fetches the notification history page by page, drops notices when they are switched off, stores
 * what is left and then hands it to the page. The same filtered list goes to storage and to the
 * caller, so the offline history does not bring back what was hidden online. Read marks go to the
 * server only; the stored copies are not touched here.
 */
#include "NotificationsInteractor.h"

#include "network/ApiRepository.h"
#include "storage/repositories/NotificationRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QDebug>

NotificationsInteractor::NotificationsInteractor(ApiRepository *apiRepository,
                                                 NotificationRepository *notificationRepository,
                                                 SettingsStore *settingsStore)
    : m_apiRepository(apiRepository)
    , m_notificationRepository(notificationRepository)
    , m_settingsStore(settingsStore)
    , m_hideNotices(!settingsStore->isNoticesEnabled())
{
}

void NotificationsInteractor::getNotificationHistory(int page, const HistoryCallback &onOk,
                                                     const ErrorCallback &onError)
{
    // The reply captures these copies instead of this object, so it needs only the repository to
    // be alive when it comes.
    NotificationRepository *repository = m_notificationRepository;
    const bool hideNotices = m_hideNotices;
    m_apiRepository->getNotificationHistory(
        page, 0,
        [repository, hideNotices, onOk, page](const QList<NotificationItem> &items, const PagingResponse &paging,
                                        int unreadCount) {
            QList<NotificationItem> kept;
            for (const NotificationItem &item : items) {
                // With notices hidden, a page of 20 items with 3 notices gives 17, so a short or
                // empty page does not mean the history has ended; paging tells that.
                if (!hideNotices || !item.isNoticeNotification())
                    kept.append(item);
            }
            // The page shows the reply either way; only the history opened offline would miss it.
            if (!repository->saveNotifications(kept))
                qWarning() << "Notification history page" << page << "was not kept for work offline";
            if (onOk)
                onOk(kept, paging, unreadCount);
        },
        onError);
}

void NotificationsInteractor::markNotificationAsReaded(int notificationId, const std::function<void(int)> &onOk,
                                                       const ErrorCallback &onError)
{
    m_apiRepository->markNotificationAsReaded(notificationId, onOk, onError);
}

void NotificationsInteractor::markAllNotificationsAsReaded(const std::function<void(int)> &onOk,
                                                           const ErrorCallback &onError)
{
    m_apiRepository->markAllNotificationsAsReaded(onOk, onError);
}

bool NotificationsInteractor::saveNotification(const NotificationItem &notification)
{
    // Stored as it comes: the notice switch is not applied here.
    return m_notificationRepository->saveNotifications({notification});
}

QList<NotificationItem> NotificationsInteractor::getNotificationsFromDb()
{
    return m_notificationRepository->getNotifications();
}
