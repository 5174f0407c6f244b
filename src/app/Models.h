#pragma once

#include "app/InfoConnectionsModel.h"
#include "device/position/SimpleGeoTrackModel.h"
#include "viewmodels/lists/AudioPlayerModel.h"
#include "viewmodels/lists/InjunctionsFilterModel.h"
#include "viewmodels/lists/MapMarkerModel.h"
#include "viewmodels/lists/MapModel.h"
#include "viewmodels/lists/NoticeSubmissionsListModel.h"
#include "viewmodels/lists/NotificationsFilterModel.h"
#include "viewmodels/lists/NotificationsModel.h"
#include "viewmodels/lists/OpenedTasksLoadingModel.h"
#include "viewmodels/lists/SupportCreateIssueViewModel.h"
#include "viewmodels/lists/SupportIssueViewModel.h"
#include "viewmodels/lists/SupportListModel.h"
#include "viewmodels/lists/TaskByMarkerFiltersModel.h"
#include "viewmodels/lists/TaskListByMarkerModel.h"
#include "viewmodels/lists/TaskListModel.h"
#include "viewmodels/lists/TaskStateModel.h"
#include "viewmodels/lists/TasksFilterModel.h"
#include "viewmodels/progress/InjunctionModel.h"
#include "viewmodels/progress/InjunctionsListModel.h"
#include "viewmodels/progress/ViolationModel.h"
#include "viewmodels/tasks/BottomPanelModel.h"
#include "viewmodels/components/ComponentsViewModel.h"

#include <QObject>

class AudioRecordingInteractor;
class DocumentsEDSignatureInteractor;
class ExecutionContextInteractor;
class FiltersInteractor;
class GeoManager;
class GlobalRouter;
class InjunctionsListInteractor;
class NetworkStateInteractor;
class NoticesInteractor;
class NotificationsInteractor;
class ProfileInteractor;
class ProgressTasksListInteractor;
class QDeviceInfo;
class QQuickView;
class SettingsStore;
class SupportInteractor;
class TaskDetailsInteractor;
class TaskListInteractor;
class TaskProgressInteractor;
class VideoAttachmentInteractor;
class TaskStateManager;
class TasksExecutedRootInteractor;
class TasksProgressListInteractor;
class TrackManager;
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
           TasksExecutedRootInteractor *tasksExecutedRootInteractor, GeoManager *geoManager, GlobalRouter *router,
           SettingsStore *settingsStore, TrackManager *trackManager, SupportInteractor *supportInteractor,
           VersionInteractor *versionInteractor, QDeviceInfo *deviceInfo,
           InjunctionsListInteractor *injunctionsListInteractor, NoticesInteractor *noticesInteractor,
           NotificationsInteractor *notificationsInteractor, TaskDetailsInteractor *taskDetailsInteractor,
           ProfileInteractor *profileInteractor, TaskProgressInteractor *taskProgressInteractor,
           AudioRecordingInteractor *audioRecordingInteractor, VideoAttachmentInteractor *videoAttachmentInteractor,
           ExecutionContextInteractor *executionContextInteractor,
           DocumentsEDSignatureInteractor *documentsEDSignatureInteractor);

    /** The context properties and QML types of the view models; callable for every new view. */
    void registerQml(QQuickView *view);

    InfoConnectionsModel *infoConnectionsModel() { return &m_infoConnectionsModel; }
    TaskStateModel *taskStateModel() { return &m_taskStateModel; }
    TaskListModel *taskListModel() { return &m_taskListModel; }
    TaskListByMarkerModel *taskListByMarkerModel() { return &m_taskListByMarkerModel; }
    TasksFilterModel *tasksFilterModel() { return &m_tasksFilterModel; }
    NotificationsModel *notificationsModel() { return &m_notificationsModel; }
    NotificationsFilterModel *notificationsFilterModel() { return &m_notificationsFilterModel; }
    TaskByMarkerFiltersModel *taskByMarkerFiltersModel() { return &m_taskByMarkerFiltersModel; }
    MapMarkerModel *mapMarkerModel() { return &m_mapMarkerModel; }
    MapModel *mapModel() { return &m_mapModel; }
    OpenedTasksLoadingModel *openedTasksLoadingModel() { return &m_openedTasksLoadingModel; }
    BottomPanelModel *bottomPanelModel() { return &m_bottomPanelModel; }
    SupportListModel *supportListModel() { return &m_supportListModel; }
    SupportIssueViewModel *supportIssueViewModel() { return &m_supportIssueViewModel; }
    InjunctionsFilterModel *injunctionsFilterModel() { return &m_injunctionsFilterModel; }
    NoticeSubmissionsListModel *noticeSubmissionsListModel() { return &m_noticeSubmissionsListModel; }
    ComponentsViewModel *componentsViewModel() { return &m_componentsViewModel; }

private:
    void onRefreshComplete();
    void onTaskTypeChanged(bool resetFilters);

    InfoConnectionsModel m_infoConnectionsModel;
    TaskStateModel m_taskStateModel;
    TaskListModel m_taskListModel;
    TaskListByMarkerModel m_taskListByMarkerModel;
    TasksFilterModel m_tasksFilterModel;
    NotificationsModel m_notificationsModel;
    NotificationsFilterModel m_notificationsFilterModel;
    TaskByMarkerFiltersModel m_taskByMarkerFiltersModel;
    MapMarkerModel m_mapMarkerModel;
    MapModel m_mapModel;
    SimpleGeoTrackModel m_videoTrackModel;
    OpenedTasksLoadingModel m_openedTasksLoadingModel;
    BottomPanelModel m_bottomPanelModel;
    AudioPlayerModel m_audioPlayerModel;
    SupportListModel m_supportListModel;
    SupportCreateIssueViewModel m_supportCreateIssueViewModel;
    SupportIssueViewModel m_supportIssueViewModel;
    ViolationModel m_violationModel;
    InjunctionModel m_injunctionModel;
    InjunctionsListModel m_injunctionsListModel;
    InjunctionsFilterModel m_injunctionsFilterModel;
    NoticeSubmissionsListModel m_noticeSubmissionsListModel;
    ComponentsViewModel m_componentsViewModel;
};
