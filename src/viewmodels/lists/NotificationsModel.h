#pragma once

#include "api/notifications/PagingResponse.h"
#include "device/position/LocalClock.h"
#include "model/tasks/notifications/NotificationItem.h"
#include "network/NetworkCallbacks.h"

#include <QAbstractListModel>
#include <QList>

#include <functional>

#include <boost/optional.hpp>

class InfoConnectionsModel;
class NetworkStateInteractor;
class NotificationsInteractor;

/**
 * The notification history of the signed-in user, fetched page by page, with the server's count of
 * unseen notifications; without network the local copy is shown.
 */
class NotificationsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int unseenCount READ unseenCount NOTIFY unseenCountChanged)

public:
    enum Roles {
        ExecIdRole = Qt::UserRole + 1,
        ActivityTypeRole,
        AppealIdRole,
        NoticeKeyRole,
        SubmissionIdRole,
        NotificationIdRole,
        NameRole,
        TitleRole,
        BodyRole,
        UpdatedAtRole,
        UpdatedTimeRole,
        DeltaWithCurrTimeRole,
        IsUnseenRole,
        IsEventAssigmentRole,
        IsEventTimeChangeRole,
        IsEventReminderRole,
        IsVksRole,
        TypeRole,
        IsVaskNotificationRole,
        IsSubmissionNotificationRole,
    };

    NotificationsModel(InfoConnectionsModel *infoConnectionsModel, NotificationsInteractor *notificationsInteractor,
                       NetworkStateInteractor *networkStateInteractor, QObject *parent = nullptr);

    int unseenCount() const { return m_unseenCount; }

    Q_INVOKABLE void loadNotifications();
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void clearModel();
    /**
     * Another user signed in: empties the list like clearModel, sets the unseen count to 0 and drops the
     * replies to what the previous user asked.
     */
    void clearForAnotherUser();
    Q_INVOKABLE void checkAllNotifications();
    /** Remembers the notification with this id for the two queries below; 0 while none is remembered. */
    Q_INVOKABLE int dimensionSize(int notificationId);
    /** Empty, with a warning, while nothing is remembered or for an index outside its dimensions. */
    Q_INVOKABLE QString dimensionValue(int index) const;
    Q_INVOKABLE QString dimensionLabel(int index) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    /** The dimensions of the notification in the index's row; empty for an invalid index. */
    QList<DimensionItem> dimensionsAt(const QModelIndex &index) const;

    /** Calendar days from the update date (local time) to today; negative for a later date. */
    static qint64 daysSinceUpdate(qint64 updatedAt, const QDate &today);
    /** The section title of a notification updated at that time. */
    static QString periodTitle(qint64 updatedAt, const QDate &today);

    /** Where the model reads today's date; tests put in their own. */
    void setClock(const LocalClock &clock) { m_clock = clock; }
    QDate today() const { return m_clock().date(); }

signals:
    void unseenCountChanged(int count);

private:
    using ReadMarkSender =
        std::function<void(const std::function<void(int)> &onOk, const ErrorCallback &onError)>;

    void requestPage(int page, bool append);
    /** Sends one read mark, taking the unread count of its reply. */
    void sendReadMark(const ReadMarkSender &send);
    void showCached();
    void replaceNotifications(const QList<NotificationItem> &notifications);
    const DimensionItem *rememberedDimension(int index) const;

    InfoConnectionsModel *m_infoConnectionsModel;
    NotificationsInteractor *m_notificationsInteractor;
    NetworkStateInteractor *m_networkStateInteractor;
    PagingResponse m_paging;
    QList<NotificationItem> m_notifications;
    boost::optional<NotificationItem> m_remembered;
    int m_unseenCount = 0;
    int m_currentPage = 0;
    // Bumped for another user: a reply to an earlier request is the previous user's.
    int m_generation = 0;
    // Bumped by each reload and clearing: a page asked for an earlier listing is not put in this one.
    int m_listing = 0;
    // A page of the current listing is asked for and not in yet.
    bool m_pageOnItsWay = false;
    LocalClock m_clock = systemLocalTime;
};
