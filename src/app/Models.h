#pragma once

#include "app/InfoConnectionsModel.h"
#include "viewmodels/lists/OpenedTasksLoadingModel.h"
#include "viewmodels/lists/TaskListByMarkerModel.h"
#include "viewmodels/lists/TaskListModel.h"
#include "viewmodels/lists/TaskStateModel.h"
#include "viewmodels/lists/TasksFilterModel.h"
#include "viewmodels/components/ComponentsViewModel.h"

#include <QObject>

class AudioRecordingInteractor;
class DocumentsEDSignatureInteractor;
class ExecutionContextInteractor;
class FiltersInteractor;
class GlobalRouter;
class GeoManager;
class NetworkStateInteractor;
class ProgressTasksListInteractor;
class QQuickView;
class TaskListInteractor;
class TaskProgressInteractor;
class VideoAttachmentInteractor;
class TaskStateManager;
class TasksExecutedRootInteractor;
class TasksProgressListInteractor;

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
           TaskProgressInteractor *taskProgressInteractor, AudioRecordingInteractor *audioRecordingInteractor,
           VideoAttachmentInteractor *videoAttachmentInteractor,
           ExecutionContextInteractor *executionContextInteractor,
           DocumentsEDSignatureInteractor *documentsEDSignatureInteractor, GlobalRouter *globalRouter);

    /** The context properties and QML types of the view models; callable for every new view. */
    void registerQml(QQuickView *view);

    InfoConnectionsModel *infoConnectionsModel() { return &m_infoConnectionsModel; }
    TaskStateModel *taskStateModel() { return &m_taskStateModel; }
    TaskListModel *taskListModel() { return &m_taskListModel; }
    TaskListByMarkerModel *taskListByMarkerModel() { return &m_taskListByMarkerModel; }
    TasksFilterModel *tasksFilterModel() { return &m_tasksFilterModel; }
    OpenedTasksLoadingModel *openedTasksLoadingModel() { return &m_openedTasksLoadingModel; }
    ComponentsViewModel *componentsViewModel() { return &m_componentsViewModel; }

private:
    void onRefreshComplete();
    void onTaskTypeChanged(bool resetFilters);

    InfoConnectionsModel m_infoConnectionsModel;
    TaskStateModel m_taskStateModel;
    TaskListModel m_taskListModel;
    TaskListByMarkerModel m_taskListByMarkerModel;
    TasksFilterModel m_tasksFilterModel;
    OpenedTasksLoadingModel m_openedTasksLoadingModel;
    ComponentsViewModel m_componentsViewModel;
};
