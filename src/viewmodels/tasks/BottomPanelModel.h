#pragma once

#include "viewmodels/tasks/BottomPanelItem.h"

#include <QAbstractListModel>
#include <QList>

class BaseTaskListModel;
class NotificationsModel;
class ProfileInteractor;
class TaskDetailsInteractor;
class TasksFilterModel;

/** The three entries of the bottom navigation panel, the unseen-notification badge and the own-task count. */
class BottomPanelModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles { IconPathRole = Qt::UserRole + 1, TextDataRole, PageUrlRole, NotifyTextRole, ActiveStateRole };

    BottomPanelModel(BaseTaskListModel *taskListModel, TasksFilterModel *tasksFilterModel,
                     TaskDetailsInteractor *taskDetailsInteractor, NotificationsModel *notificationsModel,
                     ProfileInteractor *profileInteractor, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /** Counted afresh while the own tasks are shown, else the last count with the increases since. */
    Q_INVOKABLE int myTaskCount();
    /** An index outside the entries is refused with a warning. */
    Q_INVOKABLE void setActiveIndex(int index);
    Q_INVOKABLE void increaseMyTaskCount();

public slots:
    void update();

signals:
    void myTaskCountChanged();
    void activeIndexChanged(int index);

private:
    void onUnseenCountChanged(int count);

    BaseTaskListModel *m_taskListModel;
    TasksFilterModel *m_tasksFilterModel;
    TaskDetailsInteractor *m_taskDetailsInteractor;
    NotificationsModel *m_notificationsModel;
    ProfileInteractor *m_profileInteractor;
    QList<BottomPanelItem> m_items;
    int m_myTaskCount = 0;
};
