#pragma once

#include "app/InfoConnectionsModel.h"
#include "viewmodels/progress/TaskProgressFilterViewModel.h"
#include "viewmodels/progress/TaskProgressViewModel.h"
#include "viewmodels/lists/OpenedTasksLoadingModel.h"
#include "viewmodels/lists/TaskListByMarkerModel.h"
#include "viewmodels/lists/TaskListModel.h"
#include "viewmodels/lists/TaskStateModel.h"
#include "viewmodels/lists/TasksFilterModel.h"
#include "viewmodels/tasks/SystemModel.h"

#include <QObject>

#include <memory>

class DownloadFilesRepository;
class ExecutionContextInteractor;
class FilePathsRepository;
class FiltersInteractor;
class GeoManager;
class GlobalRouter;
class NetworkStateInteractor;
class ProgressTasksListInteractor;
class QQuickView;
class SettingsStore;
class TaskListInteractor;
class TaskProgressInteractor;
class TaskStateManager;
class TasksExecutedRootInteractor;
class TasksProgressListInteractor;
class VersionInteractor;

/**
 * Owns what the QML pages bind to. Members are built in declaration order, each from the services
 * and the members before it.
 */
class Models : public QObject
{
public:
    Models(NetworkStateInteractor *networkStateInteractor, FiltersInteractor *filtersInteractor,
           ProgressTasksListInteractor *progressTasksListInteractor, TaskListInteractor *taskListInteractor,
           TasksProgressListInteractor *tasksProgressListInteractor, TaskStateManager *taskStateManager,
           TasksExecutedRootInteractor *tasksExecutedRootInteractor, GeoManager *geoManager,
           VersionInteractor *versionInteractor, DownloadFilesRepository *downloadFilesRepository,
           SettingsStore *settingsStore, FilePathsRepository *filePathsRepository,
           TaskProgressInteractor *taskProgressInteractor, ExecutionContextInteractor *executionContextInteractor,
           GlobalRouter *globalRouter);

    /** The context properties and QML types of the view models; callable for every new view. */
    void registerQml(QQuickView *view);

    InfoConnectionsModel *infoConnectionsModel() { return &m_infoConnectionsModel; }
    SystemModel *systemModel() { return &m_systemModel; }
    TaskProgressViewModel *taskProgressViewModel() { return m_taskProgressViewModel.get(); }
    TaskStateModel *taskStateModel() { return &m_taskStateModel; }
    TaskListModel *taskListModel() { return &m_taskListModel; }
    TaskListByMarkerModel *taskListByMarkerModel() { return &m_taskListByMarkerModel; }
    TasksFilterModel *tasksFilterModel() { return &m_tasksFilterModel; }
    OpenedTasksLoadingModel *openedTasksLoadingModel() { return &m_openedTasksLoadingModel; }
    TaskProgressFilterViewModel *taskProgressFilterViewModel() { return &m_taskProgressFilterViewModel; }

private:
    void onRefreshComplete();
    void onTaskTypeChanged(bool resetFilters);

    InfoConnectionsModel m_infoConnectionsModel;
    SystemModel m_systemModel;
    std::unique_ptr<TaskProgressViewModel> m_taskProgressViewModel;
    TaskStateModel m_taskStateModel;
    TaskListModel m_taskListModel;
    TaskListByMarkerModel m_taskListByMarkerModel;
    TasksFilterModel m_tasksFilterModel;
    OpenedTasksLoadingModel m_openedTasksLoadingModel;
    TaskProgressFilterViewModel m_taskProgressFilterViewModel;
};
