#pragma once

#include "device/position/LocalClock.h"
#include "model/tasks/TaskItem.h"

#include <QAbstractListModel>
#include <QList>

#include <boost/optional.hpp>

#include <functional>

class GeoManager;
class InfoConnectionsModel;
class NetworkStateInteractor;
class TaskListInteractor;
class TaskStateModel;

/** The rows of one task list of the main screen, read from the local task cache. */
class BaseTaskListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // Pages pass any number here: a fixed underlying type keeps an unknown one a valid value.
    enum TaskListType : int { Unallocated = 0, MyTasks = 1, CompletedTasks = 2 };
    Q_ENUM(TaskListType)

    enum MarkerPriorityState {
        NonPriority = -1,
        Undefined = 0,
        HighPriority = 1,
        MiddlePriority = 2,
        LowPriority = 3,
    };
    Q_ENUM(MarkerPriorityState)

    enum Roles {
        NameRole = Qt::UserRole + 1,
        CreationAndStartRole,
        StatusRole,
        ExecutionIdRole,
        TaskNumberRole,
        DistanceRole,
        AddressRole,
        UpdateDateRole,
        IsExplainedUpdateDateRole,
        TypeRole,
        ExecuteBeforeRole,
        IsNewTaskRole,
        IsExecutedRole,
        DeathTimeRole,
        IsLessThan24HoursTillDeathTimeRole,
        PriorityRole,
        PlannedStartRole,
        PlanTimeVksRole,
        DistanceNumericRole,
        CompletedAtRole,
        CompletionTimeRole,
        StartTimeVksRole,
        IsVksRole,
        IsVksRequestedNewTimeRole,
        VksSuggestedPlanTimeRole,
    };

    /** Changes the list in place once, when it is next replaced. */
    using ListFilter = std::function<void(QList<TaskItem> &)>;

    BaseTaskListModel(TaskListInteractor *taskListInteractor, InfoConnectionsModel *infoConnectionsModel,
                      NetworkStateInteractor *networkStateInteractor, TaskStateModel *taskStateModel,
                      GeoManager *geoManager, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    /** The value of a role for a task, whether it is a row of this list or not. */
    QVariant taskData(const TaskItem &task, int role) const;
    /** The texts a search looks in: dimensions and measures (values and labels), name, number, plan date. */
    QStringList searchTexts(const TaskItem &task) const;
    /** Null for a row outside the list. */
    const TaskItem *taskAt(int row) const;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE virtual void update();
    Q_INVOKABLE virtual void refreshTasks() {}
    Q_INVOKABLE virtual void clearUnallocatedTasks() {}

    Q_INVOKABLE int dimensionSize(const QString &executionIdString);
    Q_INVOKABLE int dimensionSize(int executionId);
    Q_INVOKABLE QString dimensionValue(int index) const;
    Q_INVOKABLE QString dimensionLabel(int index) const;
    Q_INVOKABLE int measuresSize(const QString &executionIdString);
    Q_INVOKABLE int measuresSize(int executionId);
    Q_INVOKABLE QString measuresValue(int index) const;
    Q_INVOKABLE QString measuresLabel(int index) const;

    Q_INVOKABLE void setActiveTaskType(BaseTaskListModel::TaskListType type);
    Q_INVOKABLE void setActiveTaskTypeForce(BaseTaskListModel::TaskListType type);
    Q_INVOKABLE BaseTaskListModel::TaskListType activeTaskType() const { return m_activeTaskType; }
    Q_INVOKABLE void emitTaskTypeChanged() { emit taskTypeChanged(true); }
    Q_INVOKABLE void emitTaskTypeChangedWithoutResetSortingFilter() { emit taskTypeChanged(false); }
    Q_INVOKABLE void clearModel();
    /** The sign-in session changed: no row, no task looked up and no list filter pending stay. */
    virtual void forgetSignedInData();
    Q_INVOKABLE void removeTaskById(const QString &executionId);

    /** Where the model reads the local time; tests put in their own. */
    void setClock(const LocalClock &clock) { m_clock = clock; }

signals:
    void taskTypeChanged(bool resetFilters);
    void taskTypeChangedForced();
    void taskRemoved();

protected:
    /** Reloads the active type from the cache; with `mayRefresh` an empty completed list asks the server. */
    void loadActiveList(bool mayRefresh);
    void setTasks(const QList<TaskItem> &tasks);
    void setListFilter(const ListFilter &filter) { m_listFilter = filter; }

    InfoConnectionsModel *infoConnectionsModel() const { return m_infoConnectionsModel; }

private:
    /** The task looked up last by id; null when none matched. */
    const TaskItem *lookUp(int executionId);
    int distanceNumeric(const TaskItem &task) const;

    TaskListInteractor *m_taskListInteractor;
    InfoConnectionsModel *m_infoConnectionsModel;
    NetworkStateInteractor *m_networkStateInteractor;
    TaskStateModel *m_taskStateModel;
    GeoManager *m_geoManager;
    TaskListType m_activeTaskType = MyTasks;
    boost::optional<TaskItem> m_currentTask;
    ListFilter m_listFilter;
    QList<TaskItem> m_tasks;
    LocalClock m_clock = systemLocalTime;
};
