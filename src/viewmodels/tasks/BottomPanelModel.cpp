/*
 * Serves the panel's entries to a view and keeps their badge and active mark current. The
 * constructor subscribes to the task and notification models, then calls update() to build the
 * list. Later, a new unseen count edits one entry in place, while setActiveIndex and update()
 * reset the whole model. The own-task count is kept apart from the entries and is announced by a
 * signal without a value, so listeners must call myTaskCount() again.
 */
#include "BottomPanelModel.h"

#include "interactors/ProfileInteractor.h"
#include "viewmodels/lists/BaseTaskListModel.h"
#include "viewmodels/lists/NotificationsModel.h"
#include "viewmodels/lists/TasksFilterModel.h"

#include <QDebug>

namespace {
// The badge finds its entry by this untranslated caption.
const char *const kNotificationsText = "Уведомления";

// Zero gives an empty string, so the badge disappears: 3 becomes "3", 0 becomes "".
QString badgeText(int count)
{
    return count != 0 ? QString::number(count) : QString();
}
} // namespace

BottomPanelModel::BottomPanelModel(BaseTaskListModel *taskListModel, TasksFilterModel *tasksFilterModel,
                                   TaskDetailsInteractor *taskDetailsInteractor,
                                   NotificationsModel *notificationsModel, ProfileInteractor *profileInteractor,
                                   QObject *parent)
    : QAbstractListModel(parent)
    , m_taskListModel(taskListModel)
    , m_tasksFilterModel(tasksFilterModel)
    , m_taskDetailsInteractor(taskDetailsInteractor)
    , m_notificationsModel(notificationsModel)
    , m_profileInteractor(profileInteractor)
{
    connect(m_taskListModel, &BaseTaskListModel::taskRemoved, this, &BottomPanelModel::myTaskCountChanged);
    connect(m_tasksFilterModel, &TasksFilterModel::filtersAccepted, this, &BottomPanelModel::myTaskCountChanged);
    // Bound to the panel, so that a count announced after the panel is gone reaches nothing.
    connect(m_notificationsModel, &NotificationsModel::unseenCountChanged, this,
            [this](int count) { onUnseenCountChanged(count); }, Qt::DirectConnection);
    update();
}

int BottomPanelModel::rowCount(const QModelIndex &) const
{
    return m_items.size();
}

QVariant BottomPanelModel::data(const QModelIndex &index, int role) const
{
    // Also covers an invalid index, whose row is -1.
    if (index.row() < 0 || index.row() >= m_items.size())
        return QVariant();
    const BottomPanelItem &item = m_items.at(index.row());
    switch (role) {
    case IconPathRole:
        return item.iconPath;
    case TextDataRole:
        return item.text;
    case PageUrlRole:
        return item.pageUrl;
    case NotifyTextRole:
        return item.notifyText;
    // Every role not listed above lands here, ActiveStateRole and the standard Qt roles alike.
    default:
        return item.activeState;
    }
}

QHash<int, QByteArray> BottomPanelModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert({{IconPathRole, "iconPath"},
                  {TextDataRole, "textData"},
                  {PageUrlRole, "pageURL"},
                  {NotifyTextRole, "notifyText"},
                  {ActiveStateRole, "activeState"}});
    return names;
}

int BottomPanelModel::myTaskCount()
{
    // The filter model's rows are the own tasks only while that list is active; otherwise the
    // cached number stands. With 5 rows counted, then another list shown and one increase, this
    // returns 6 until the own tasks are shown and counted again.
    if (m_taskListModel->activeTaskType() == BaseTaskListModel::MyTasks)
        m_myTaskCount = m_tasksFilterModel->rowCount(QModelIndex());
    return m_myTaskCount;
}

void BottomPanelModel::setActiveIndex(int index)
{
    if (index < 0 || index >= m_items.size()) {
        qWarning() << "No bottom panel entry" << index;
        return;
    }
    beginResetModel();
    // Clearing every entry first leaves exactly one active, even if the same index is chosen
    // twice.
    for (BottomPanelItem &item : m_items)
        item.activeState = false;
    m_items[index].activeState = true;
    endResetModel();
    emit activeIndexChanged(index);
}

void BottomPanelModel::increaseMyTaskCount()
{
    ++m_myTaskCount;
    emit myTaskCountChanged();
}

void BottomPanelModel::update()
{
    beginResetModel();
    const QString badge = badgeText(m_notificationsModel->unseenCount());
    // The account kind is read only during a rebuild, so a change of account needs another
    // update(). The rebuild also makes the first entry active again.
    const QString firstPage = m_profileInteractor->isVisInspectorAccount() ? QStringLiteral("TasksListPage.qml")
                                                                           : QStringLiteral("ActivitiesTypesPage.qml");
    m_items = {
        BottomPanelItem(QStringLiteral("qrc:/icons/ic_tool.svg"), tr("Мероприятия"), firstPage, true),
        BottomPanelItem(QStringLiteral("qrc:/icons/ic_notifications.svg"), tr(kNotificationsText),
                        QStringLiteral("NotificationsPage.qml"), false, badge),
        BottomPanelItem(QStringLiteral("qrc:/icons/ic_list_alt.svg"), tr("Профиль"),
                        QStringLiteral("CurrentUserPage.qml"), false),
    };
    endResetModel();
}

void BottomPanelModel::onUnseenCountChanged(int count)
{
    // Only the badge text changes, so the active entry survives, unlike in update().
    for (BottomPanelItem &item : m_items) {
        if (item.text == QString::fromUtf8(kNotificationsText)) {
            item.notifyText = badgeText(count);
            emit layoutChanged();
            return;
        }
    }
}
