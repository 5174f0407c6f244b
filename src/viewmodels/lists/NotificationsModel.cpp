/*
 * Keeps the notification history as a flat list, filled page by page from the server or, without a
 * network or after a failed request, from the device's database. Both loading calls go through
 * requestPage, whose reply either replaces the rows or appends to them. Two counters tell late
 * replies apart: one changes with every new listing, the other when the user changes. Read marks
 * are set on the rows and the device first and then sent to the server, whose reply brings the new
 * unread count.
 */
#include "NotificationsModel.h"

#include "common/pages/InfoConnectionsModel.h"
#include "common/constants/Titles.h"
#include "common/utils/FormatUtils.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/notifications/NotificationsInteractor.h"
#include "viewmodels/lists/PagedRows.h"

#include <QDebug>
#include <QPointer>

NotificationsModel::NotificationsModel(InfoConnectionsModel *infoConnectionsModel,
                                       NotificationsInteractor *notificationsInteractor,
                                       NetworkStateInteractor *networkStateInteractor, QObject *parent)
    : QAbstractListModel(parent)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_notificationsInteractor(notificationsInteractor)
    , m_networkStateInteractor(networkStateInteractor)
{
}

void NotificationsModel::loadNotifications()
{
    // A new listing: the pages asked for the one shown until now belong to it alone.
    ++m_listing;
    // The reply to an earlier page will be dropped and will not lower this flag, so it is lowered
    // here; otherwise loadMore would stay blocked.
    m_pageOnItsWay = false;
    m_infoConnectionsModel->showBusyIndicatorUi();
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        showCached();
        return;
    }
    m_currentPage = 0;
    requestPage(0, false);
}

// Pages count from 0. With 3 pages in all, page 1 shown leads to page 2, and page 2 shown stops
// here because 2 + 1 is not below 3.
void NotificationsModel::loadMore()
{
    // The page after the one on its way is known once that one is in.
    if (m_pageOnItsWay || m_currentPage + 1 >= m_paging.totalPages)
        return;
    m_infoConnectionsModel->showBusyIndicatorUi();
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        showCached();
        return;
    }
    // Advanced only after the network check, so an offline attempt does not skip a page.
    ++m_currentPage;
    requestPage(m_currentPage, true);
}

void NotificationsModel::requestPage(int page, bool append)
{
    // The reply may arrive after the model is destroyed; the callbacks check this pointer before
    // touching anything.
    QPointer<NotificationsModel> self(this);
    // Both counters are copied at the time of asking and compared when the reply comes.
    const int generation = m_generation;
    const int listing = m_listing;
    // Raised before the call, so that a reply delivered within the call itself can still lower it.
    m_pageOnItsWay = true;
    m_notificationsInteractor->getNotificationHistory(
        page,
        [self, generation, listing, append](const QList<NotificationItem> &notifications,
                                            const PagingResponse &paging, int unreadCount) {
            if (!self)
                return;
            // A late reply only hides the indicator. The rows, the paging and the flag belong to a
            // newer listing by now.
            if (self->m_generation != generation || self->m_listing != listing) {
                self->m_infoConnectionsModel->hideBusyIndicatorUi();
                return;
            }
            self->m_pageOnItsWay = false;
            if (append) {
                // Only what PagedRows::unlisted returns is appended. The key it gets is the id as
                // text, so id 7 gives "7", while id 0 gives an empty key.
                const QList<NotificationItem> fresh =
                    PagedRows::unlisted(self->m_notifications, notifications, [](const NotificationItem &item) {
                        return item.id != 0 ? QString::number(item.id) : QString();
                    });
                // An empty insertion has no valid row range. With 20 rows held and 5 new ones, the
                // range is 20 to 24.
                if (!fresh.isEmpty()) {
                    const int first = self->m_notifications.size();
                    self->beginInsertRows(QModelIndex(), first, first + fresh.size() - 1);
                    self->m_notifications.append(fresh);
                    self->endInsertRows();
                }
            } else {
                self->replaceNotifications(notifications);
            }
            self->m_unseenCount = unreadCount;
            // loadMore decides from this whether another page exists.
            self->m_paging = paging;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            // Sent last, so a listener finds the rows, the count and the paging already updated.
            emit self->unseenCountChanged(self->m_unseenCount);
        },
        [self, generation, listing](const QString &message) {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            // The error text and the stored rows are for the current listing only; a late failure
            // must not replace what a newer one shows.
            if (self->m_generation != generation || self->m_listing != listing)
                return;
            self->m_pageOnItsWay = false;
            self->m_infoConnectionsModel->showErrorMessageUi(message);
            self->m_paging = PagingResponse();
            // The stored rows replace the whole list, also when the failed request was for a
            // further page.
            self->replaceNotifications(self->m_notificationsInteractor->getNotificationsFromDb());
        });
}

// The offline path of both loading calls: it ends the indicator they showed, swaps in the stored
// rows and then tells the user why.
void NotificationsModel::showCached()
{
    m_infoConnectionsModel->hideBusyIndicatorUi();
    replaceNotifications(m_notificationsInteractor->getNotificationsFromDb());
    m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
}

// A full reset, so views drop their indexes and read every row anew; appended pages use row
// insertion instead.
void NotificationsModel::replaceNotifications(const QList<NotificationItem> &notifications)
{
    beginResetModel();
    m_notifications = notifications;
    endResetModel();
}

void NotificationsModel::clearModel()
{
    beginResetModel();
    m_notifications.clear();
    m_currentPage = 0;
    // Without this, a page still on its way would fill the emptied list again.
    ++m_listing;
    m_pageOnItsWay = false;
    m_paging = PagingResponse();
    endResetModel();
}

// Goes further than clearModel, which keeps the unread count and the remembered notification; here
// nothing of the previous user stays.
void NotificationsModel::clearForAnotherUser()
{
    // Read mark replies check only this counter. They survive a new listing but must not set the
    // next user's unread count.
    ++m_generation;
    clearModel();
    m_remembered = boost::none;
    m_unseenCount = 0;
    emit unseenCountChanged(m_unseenCount);
}

// Marks the loaded rows locally, while the request names no ids. It is sent even when no loaded
// row was unread.
void NotificationsModel::checkAllNotifications()
{
    for (NotificationItem &notification : m_notifications) {
        if (!notification.isNew)
            continue;
        notification.isNew = false;
        // The mark still goes to the server, which the next history reads back from.
        if (!m_notificationsInteractor->saveNotification(notification))
            qWarning() << "Read mark of notification" << notification.id << "not stored on the device";
    }
    // Capturing this is enough, because sendReadMark runs the function before it returns.
    sendReadMark([this](const std::function<void(int)> &onOk, const ErrorCallback &onError) {
        m_notificationsInteractor->markAllNotificationsAsReaded(onOk, onError);
    });
    // Makes views read the rows again, as several may have changed. The unread count follows only
    // with the server's reply.
    emit layoutChanged();
}

void NotificationsModel::sendReadMark(const ReadMarkSender &send)
{
    // The server's unread count after the mark; a failure leaves the mark local.
    QPointer<NotificationsModel> self(this);
    const int generation = m_generation;
    send(
        [self, generation](int unreadCount) {
            if (!self || self->m_generation != generation)
                return;
            self->m_unseenCount = unreadCount;
            emit self->unseenCountChanged(unreadCount);
        },
        [self, generation](const QString &message) {
            if (self && self->m_generation == generation)
                self->m_infoConnectionsModel->showErrorMessageUi(message);
        });
}

// Call this with the notification's id before dimensionValue and dimensionLabel, which read from
// the notification remembered here.
int NotificationsModel::dimensionSize(int notificationId)
{
    if (!m_remembered || m_remembered->id != notificationId) {
        for (const NotificationItem &notification : qAsConst(m_notifications)) {
            if (notification.id == notificationId) {
                // Kept as a copy, so reloading the list does not pull the dimensions away from a
                // page that is showing them.
                m_remembered = notification;
                break;
            }
        }
    }
    return m_remembered ? m_remembered->dimensions.size() : 0;
}

const DimensionItem *NotificationsModel::rememberedDimension(int index) const
{
    if (!m_remembered || index < 0 || index >= m_remembered->dimensions.size()) {
        qWarning() << "No dimension" << index << "of a remembered notification";
        return nullptr;
    }
    // Points into the remembered notification and is valid only until another one is remembered,
    // so callers copy the text at once.
    return &m_remembered->dimensions.at(index);
}

QString NotificationsModel::dimensionValue(int index) const
{
    const DimensionItem *dimension = rememberedDimension(index);
    return dimension ? dimension->entityValueName : QString();
}

QString NotificationsModel::dimensionLabel(int index) const
{
    const DimensionItem *dimension = rememberedDimension(index);
    return dimension ? dimension->entityName : QString();
}

int NotificationsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : m_notifications.size();
}

QVariant NotificationsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_notifications.size())
        return QVariant();
    const NotificationItem &notification = m_notifications.at(index.row());
    switch (role) {
    case ExecIdRole:
        return notification.executionId;
    case ActivityTypeRole:
        return notification.activityTypeId;
    case AppealIdRole:
        return notification.appealId;
    case NoticeKeyRole:
        return notification.noticeKey;
    case SubmissionIdRole:
        return notification.submissionId;
    case NotificationIdRole:
        return notification.id;
    case NameRole:
        return notification.name;
    case TitleRole:
        return notification.title;
    case BodyRole:
        return notification.body;
    case UpdatedAtRole:
        return notification.updatedAt;
    case UpdatedTimeRole:
        return formatUnixTime(notification.updatedAt);
    case DeltaWithCurrTimeRole:
        // Worked out at each read, so the title depends on the current day and is not stored with
        // the row.
        return periodTitle(notification.updatedAt, today());
    case IsUnseenRole:
        return notification.isNew;
    case IsEventAssigmentRole:
        return notification.isCreateVcs;
    case IsEventTimeChangeRole:
        return notification.isRescheduling;
    case IsEventReminderRole:
        return notification.isRemember;
    case IsVksRole:
        return notification.isVks;
    case TypeRole:
        // Other kinds become 0: a kind of 5 matches no type filter element and falls under the
        // general heading.
        return notification.activityKind >= 1 && notification.activityKind <= 3 ? notification.activityKind : 0;
    case IsVaskNotificationRole:
        // Both conditions are needed: an appeal id alone does not count while the activity type is
        // -1.
        return !notification.appealId.isEmpty() && notification.activityTypeId != -1;
    // IsSubmissionNotificationRole has no case of its own and is answered here; it needs both a
    // notice key and a submission id.
    default:
        return !notification.noticeKey.isEmpty() && !notification.submissionId.isEmpty();
    }
}

// Writing IsUnseenRole means marking as read, whatever value is passed; there is no way back to
// unread. A row already read returns false, so no second mark is sent.
bool NotificationsModel::setData(const QModelIndex &index, const QVariant &, int role)
{
    if (role != IsUnseenRole || !index.isValid() || index.row() < 0 || index.row() >= m_notifications.size())
        return false;
    NotificationItem &notification = m_notifications[index.row()];
    if (!notification.isNew)
        return false;
    notification.isNew = false;
    // The mark still goes to the server, which the next history reads back from.
    if (!m_notificationsInteractor->saveNotification(notification))
        qWarning() << "Read mark of notification" << notification.id << "not stored on the device";
    const int notificationId = notification.id;
    sendReadMark([this, notificationId](const std::function<void(int)> &onOk, const ErrorCallback &onError) {
        m_notificationsInteractor->markNotificationAsReaded(notificationId, onOk, onError);
    });
    // Names no roles, so views treat all of them as changed. The unread count waits for the
    // server's reply.
    emit dataChanged(index, index);
    return true;
}

// Extends the names of the base class. NotificationsFilterModel compares some of these as plain
// text, so renaming one needs the same change there.
QHash<int, QByteArray> NotificationsModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert({
        {ExecIdRole, "execId"},
        {ActivityTypeRole, "activityType"},
        {AppealIdRole, "appealId"},
        {NoticeKeyRole, "noticeKey"},
        {SubmissionIdRole, "submissionId"},
        {NotificationIdRole, "notificationId"},
        {NameRole, "name"},
        {TitleRole, "title"},
        {BodyRole, "body"},
        {UpdatedAtRole, "updatedAt"},
        {UpdatedTimeRole, "updatedTime"},
        {DeltaWithCurrTimeRole, "deltaWithCurrTime"},
        {IsUnseenRole, "isUnseen"},
        {IsEventAssigmentRole, "isEventAssigment"},
        {IsEventTimeChangeRole, "isEventTimeChange"},
        {IsEventReminderRole, "isEventReminder"},
        {IsVksRole, "isVks"},
        {TypeRole, "type"},
        {IsVaskNotificationRole, "isVaskNotification"},
        {IsSubmissionNotificationRole, "isSubmissionNotification"},
    });
    return names;
}

// Expects an index of this model, not of a proxy over it. A row outside the list gives an empty
// list.
QList<DimensionItem> NotificationsModel::dimensionsAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_notifications.size())
        return {};
    return m_notifications.at(index.row()).dimensions;
}

qint64 NotificationsModel::daysSinceUpdate(qint64 updatedAt, const QDate &today)
{
    // The timestamp is in seconds and Qt wants milliseconds. Calendar days in local time are
    // counted, not spans of 24 hours: 23:50 yesterday is 1 day ago at 00:10 today. A future date
    // gives a negative number.
    return QDateTime::fromMSecsSinceEpoch(updatedAt * 1000).date().daysTo(today);
}

QString NotificationsModel::periodTitle(qint64 updatedAt, const QDate &today)
{
    const qint64 days = daysSinceUpdate(updatedAt, today);
    if (days == 0)
        return NotificationPeriods::today;
    // The sections do not overlap: today is 0, the week 1 to 6 and the month 7 to 30, whereas the
    // week and month filters also include the nearer days.
    if (days >= 1 && days <= 6)
        return NotificationPeriods::week;
    if (days >= 7 && days <= 30)
        return NotificationPeriods::month;
    // Takes everything older than 30 days, and future dates too. An update made 45 days before 10
    // February is titled with the previous year.
    return QStringLiteral("Уведомления за %1 год")
        .arg(QDateTime::fromMSecsSinceEpoch(updatedAt * 1000).date().year());
}
