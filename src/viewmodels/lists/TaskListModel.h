#pragma once

#include "viewmodels/lists/BaseTaskListModel.h"

class ProgressTasksListInteractor;
class TasksExecutedRootInteractor;

/** The main screen's task list, refreshed from the server on request. */
class TaskListModel : public BaseTaskListModel
{
    Q_OBJECT

public:
    TaskListModel(TaskListInteractor *taskListInteractor, InfoConnectionsModel *infoConnectionsModel,
                  NetworkStateInteractor *networkStateInteractor, TaskStateModel *taskStateModel,
                  GeoManager *geoManager, ProgressTasksListInteractor *progressTasksListInteractor,
                  TasksExecutedRootInteractor *tasksExecutedRootInteractor, QObject *parent = nullptr);

    /** Loads the lists around the stored map position, then the completed tasks, into the cache. */
    Q_INVOKABLE void refreshTasks() override;
    /** Drops the cached new tasks; the shown list stays until the next update. */
    Q_INVOKABLE void clearUnallocatedTasks() override;

private:
    void loadTasks();
    void onLoaded();

    ProgressTasksListInteractor *m_progressTasksListInteractor;
    TasksExecutedRootInteractor *m_tasksExecutedRootInteractor;
};
