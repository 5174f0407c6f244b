/*
 * Gathers the app's view models in one object, which takes the services as raw pointers, builds
 * the models as its own members and lends them out by pointer. Pages reach them by the names that
 * registerQml sets in a view's context, while C++ code, such as the handling of a tapped
 * notification, goes through the accessors. The router is the one object lent out here that the
 * class does not own. The order of the fields is part of the behaviour: it fixes the order of
 * construction and, reversed, that of destruction.
 */
#pragma once

#include "common/pages/InfoConnectionsModel.h"
#include "device/position/SimpleGeoTrackModel.h"
#include "viewmodels/components/ComponentsViewModel.h"
#include "viewmodels/conference/VKSModel.h"
#include "viewmodels/lists/ActivitiesListModel.h"
#include "viewmodels/lists/ActivityListByMarkerModel.h"
#include "viewmodels/lists/AudioPlayerModel.h"
#include "viewmodels/lists/InjunctionsFilterModel.h"
#include "viewmodels/lists/LogsModel.h"
#include "viewmodels/lists/MapMarkerModel.h"
#include "viewmodels/lists/MapModel.h"
#include "viewmodels/lists/NoticeSubmissionsListModel.h"
#include "viewmodels/lists/NotificationsFilterModel.h"
#include "viewmodels/lists/NotificationsModel.h"
#include "viewmodels/lists/OpenedTasksLoadingModel.h"
#include "viewmodels/lists/SubtitlesModel.h"
#include "viewmodels/lists/SupportCreateIssueViewModel.h"
#include "viewmodels/lists/SupportIssueViewModel.h"
#include "viewmodels/lists/SupportListModel.h"
#include "viewmodels/lists/TaskByMarkerFiltersModel.h"
#include "viewmodels/lists/TaskListByMarkerModel.h"
#include "viewmodels/lists/TaskListModel.h"
#include "viewmodels/lists/TaskStateModel.h"
#include "viewmodels/lists/TasksFilterModel.h"
#include "viewmodels/lists/account/CurrentUserModel.h"
#include "viewmodels/lists/account/DailyTrackModel.h"
#include "viewmodels/lists/account/LatestVersionInfoViewModel.h"
#include "viewmodels/lists/account/LoginViewModel.h"
#include "viewmodels/lists/account/SelfieViewModel.h"
#include "viewmodels/progress/EDSViewModel.h"
#include "viewmodels/progress/InjunctionModel.h"
#include "viewmodels/progress/InjunctionsListModel.h"
#include "viewmodels/progress/TaskProgressFilterViewModel.h"
#include "viewmodels/progress/TaskProgressViewModel.h"
#include "viewmodels/progress/ViolationModel.h"
#include "viewmodels/tasks/ActivityModel.h"
#include "viewmodels/tasks/BottomPanelModel.h"
#include "viewmodels/tasks/PlanningViewModel.h"
#include "viewmodels/tasks/SystemModel.h"
#include "viewmodels/tasks/TaskDetailsViewModel.h"
#include "viewmodels/tasks/TaskModel.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>

// Forward declarations are enough for these types because the header only passes them around as
// pointers. The view models above need their full headers, since they are held by value and the
// compiler must know their size.
class AudioRecordingInteractor;
class DailyTrackInteractor;
class DocumentsEDSignatureInteractor;
class Downloader;
class DownloadFilesRepository;
class ExecutionContextInteractor;
class FilePathsRepository;
class FiltersInteractor;
class GeoManager;
class GlobalRouter;
class InjunctionsListInteractor;
class Logger;
class LoginInteractor;
class LogsInteractor;
class NetworkStateInteractor;
class NoticesInteractor;
class NotificationsInteractor;
class PlanningInteractor;
class ProfileInteractor;
class ProgressActivitiesListInteractor;
class ProgressTasksListInteractor;
class QDeviceInfo;
class QQuickView;
class RejectionReasonInteractor;
class SettingsStore;
class SupportInteractor;
class TaskDetailsInteractor;
class TaskListInteractor;
class TaskProgressInteractor;
class TasksExecutedRootInteractor;
class TasksProgressListInteractor;
class TaskStateManager;
class TrackManager;
class VersionInteractor;
class VideoAttachmentInteractor;
class VKSInteractor;

/**
 * Owns what the QML pages bind to. Members are built in declaration order, each from the services
 * and the members before it.
 */
class Models : public QObject
{
public:
    // No two parameters share a type, which helps the compiler catch swapped arguments, though a
    // null pointer would still pass. Of all these services only the router has a field here; a
    // method that needs another one later must be handed it, as forgetSignedInData is. The order
    // of the initializer list has no effect on the order in which the models are built: the field
    // declarations below decide that.
    Models(NetworkStateInteractor *networkStateInteractor, FiltersInteractor *filtersInteractor,
           ProgressTasksListInteractor *progressTasksListInteractor, TaskListInteractor *taskListInteractor,
           TasksProgressListInteractor *tasksProgressListInteractor, TaskStateManager *taskStateManager,
           TasksExecutedRootInteractor *tasksExecutedRootInteractor, GeoManager *geoManager, GlobalRouter *router,
           SettingsStore *settingsStore, TrackManager *trackManager, SupportInteractor *supportInteractor,
           VersionInteractor *versionInteractor, QDeviceInfo *deviceInfo,
           InjunctionsListInteractor *injunctionsListInteractor, NoticesInteractor *noticesInteractor,
           NotificationsInteractor *notificationsInteractor, TaskDetailsInteractor *taskDetailsInteractor,
           ProfileInteractor *profileInteractor, TaskProgressInteractor *taskProgressInteractor,
           PlanningInteractor *planningInteractor, RejectionReasonInteractor *rejectionReasonInteractor,
           VKSInteractor *vksInteractor, DownloadFilesRepository *downloadFilesRepository,
           FilePathsRepository *filePathsRepository, ExecutionContextInteractor *executionContextInteractor,
           AudioRecordingInteractor *audioRecordingInteractor, VideoAttachmentInteractor *videoAttachmentInteractor,
           DocumentsEDSignatureInteractor *documentsEDSignatureInteractor,
           LoginInteractor *loginInteractor, Downloader *downloader, DailyTrackInteractor *dailyTrackInteractor,
           ProgressActivitiesListInteractor *progressActivitiesListInteractor, Logger *logger,
           LogsInteractor *logsInteractor);

    /** The context properties and QML types of the view models; callable for every new view. */
    void registerQml(QQuickView *view);
    /** What the pages reach by name: each object under the name registerQml gives it in the view's context. */
    QList<QPair<QString, QObject *>> contextObjects();

    // Unlike the models below, the router is not a member object, so its lifetime is not tied to
    // this one.
    GlobalRouter *globalRouter() { return m_router; }
    // Returns the address of a member, as most accessors below do. The pointer is valid exactly as
    // long as this object lives and must never be deleted by the caller, because the model was not
    // allocated on its own.
    InfoConnectionsModel *infoConnectionsModel() { return &m_infoConnectionsModel; }
    SubtitlesModel *subtitlesModel() { return &m_subtitlesModel; }
    SystemModel *systemModel() { return &m_systemModel; }
    PlanningViewModel *planningViewModel() { return &m_planningViewModel; }
    // When a stored notification is opened, selectTask is called here with its execution id. Only
    // if that succeeds and isTaskExists also holds is the details page pushed and filled from this
    // model; otherwise the details model loads the task by id.
    TaskModel *taskModel() { return &m_taskModel; }
    // Lends the pointer without giving up ownership: the unique_ptr still deletes the object, so
    // the caller must not.
    TaskProgressViewModel *taskProgressViewModel() { return m_taskProgressViewModel.get(); }
    VKSModel *vksModel() { return &m_vksModel; }
    // Has two ways in for a tapped notification. With execution id 812 already selected in the
    // task model, the page is pushed first and loadTaskFromTaskModel follows; if 812 cannot be
    // selected there, loadTaskByIdAndOpenIt(812) is called and the caller pushes no page itself.
    // An execution id of -1 means no task, and neither call is made.
    TaskDetailsViewModel *taskDetailsViewModel() { return &m_taskDetailsViewModel; }
    TaskStateModel *taskStateModel() { return &m_taskStateModel; }
    TaskListModel *taskListModel() { return &m_taskListModel; }
    TaskListByMarkerModel *taskListByMarkerModel() { return &m_taskListByMarkerModel; }
    TasksFilterModel *tasksFilterModel() { return &m_tasksFilterModel; }
    NotificationsModel *notificationsModel() { return &m_notificationsModel; }
    NotificationsFilterModel *notificationsFilterModel() { return &m_notificationsFilterModel; }
    TaskByMarkerFiltersModel *taskByMarkerFiltersModel() { return &m_taskByMarkerFiltersModel; }
    MapMarkerModel *mapMarkerModel() { return &m_mapMarkerModel; }
    LogsModel *logsModel() { return &m_logsModel; }
    MapModel *mapModel() { return &m_mapModel; }
    OpenedTasksLoadingModel *openedTasksLoadingModel() { return &m_openedTasksLoadingModel; }
    LoginViewModel *loginViewModel() { return &m_loginViewModel; }
    DailyTrackModel *dailyTrackModel() { return &m_dailyTrackModel; }
    // Notification handling tests for an activity before a notice or a task, so an item that
    // counts as an activity goes to this list even if it also carries an execution id.
    ActivitiesListModel *activitiesListModel() { return &m_activitiesListModel; }
    ActivityListByMarkerModel *activityListByMarkerModel() { return &m_activityListByMarkerModel; }
    CurrentUserModel *currentUserModel() { return &m_currentUserModel; }
    SelfieViewModel *selfieViewModel() { return &m_selfieViewModel; }
    TaskProgressFilterViewModel *taskProgressFilterViewModel() { return &m_taskProgressFilterViewModel; }
    BottomPanelModel *bottomPanelModel() { return &m_bottomPanelModel; }
    SupportListModel *supportListModel() { return &m_supportListModel; }
    SupportIssueViewModel *supportIssueViewModel() { return &m_supportIssueViewModel; }
    EDSViewModel *edsViewModel() { return &m_edsViewModel; }
    // Notification handling calls unselectActivity on this model before it selects a task, so the
    // order matters there: the activity is let go first.
    ActivityModel *activityModel() { return &m_activityModel; }
    InjunctionsFilterModel *injunctionsFilterModel() { return &m_injunctionsFilterModel; }
    // Receives the notice key and submission id of a tapped notification, but only when that item
    // is not an activity notification.
    NoticeSubmissionsListModel *noticeSubmissionsListModel() { return &m_noticeSubmissionsListModel; }
    ComponentsViewModel *componentsViewModel() { return &m_componentsViewModel; }
    SupportCreateIssueViewModel *supportCreateIssueViewModel() { return &m_supportCreateIssueViewModel; }
    InjunctionsListModel *injunctionsListModel() { return &m_injunctionsListModel; }
    InjunctionModel *injunctionModel() { return &m_injunctionModel; }
    ViolationModel *violationModel() { return &m_violationModel; }
    SimpleGeoTrackModel *videoTrackModel() { return &m_videoTrackModel; }

private:
    // These handlers are ordinary member functions: the class declares no Q_OBJECT, so they can be
    // connected by function pointer or from a lambda, but not by name through SLOT().
    void onRefreshComplete();
    void onTaskTypeChanged(bool resetFilters);
    void onOrganizationChanged();
    /** Every page forgets the data of the inspector whose sign-in session has ended. */
    void forgetSignedInData(SupportInteractor *supportInteractor);

    // Held by the composition root, which builds it before the services that navigate.
    GlobalRouter *m_router;
    // From here on the models are held by value. As QObjects they cannot be copied or moved, which
    // makes this whole object fixed in place too.
    InfoConnectionsModel m_infoConnectionsModel;
    SubtitlesModel m_subtitlesModel;
    SystemModel m_systemModel;
    PlanningViewModel m_planningViewModel;
    TaskModel m_taskModel;
    // Owned through a pointer: the execution screen is deleted through its virtual destructor.
    std::unique_ptr<TaskProgressViewModel> m_taskProgressViewModel;
    VKSModel m_vksModel;
    // Has no accessor above, so C++ code outside this class cannot ask for it by a getter of its
    // own.
    LatestVersionInfoViewModel m_latestVersionInfoViewModel;
    TaskStateModel m_taskStateModel;
    TaskListModel m_taskListModel;
    TaskListByMarkerModel m_taskListByMarkerModel;
    TasksFilterModel m_tasksFilterModel;
    NotificationsModel m_notificationsModel;
    NotificationsFilterModel m_notificationsFilterModel;
    // Holds the daily track model declared after it, without using it while built.
    LoginViewModel m_loginViewModel;
    // Being declared later, it is destroyed before the login model that holds it, so that model's
    // destructor must not use it either.
    DailyTrackModel m_dailyTrackModel;
    // Hold the activity card declared after them, without using it while built.
    ActivitiesListModel m_activitiesListModel;
    // Must stay above the marker filters: they are then built when this list already exists, and
    // destroyed while it is still alive.
    ActivityListByMarkerModel m_activityListByMarkerModel;
    // Built after the marker activity list: it watches that list through a guarded pointer.
    TaskByMarkerFiltersModel m_taskByMarkerFiltersModel;
    MapMarkerModel m_mapMarkerModel;
    LogsModel m_logsModel;
    MapModel m_mapModel;
    SimpleGeoTrackModel m_videoTrackModel;
    OpenedTasksLoadingModel m_openedTasksLoadingModel;
    CurrentUserModel m_currentUserModel;
    TaskDetailsViewModel m_taskDetailsViewModel;
    BottomPanelModel m_bottomPanelModel;
    // Like the version info model, it is kept without an accessor of its own.
    AudioPlayerModel m_audioPlayerModel;
    TaskProgressFilterViewModel m_taskProgressFilterViewModel;
    ComponentsViewModel m_componentsViewModel;
    SupportListModel m_supportListModel;
    SupportCreateIssueViewModel m_supportCreateIssueViewModel;
    SupportIssueViewModel m_supportIssueViewModel;
    SelfieViewModel m_selfieViewModel;
    EDSViewModel m_edsViewModel;
    // Goes away before the two activity lists declared above it, so their destructors must not
    // reach for the card.
    ActivityModel m_activityModel;
    ViolationModel m_violationModel;
    InjunctionModel m_injunctionModel;
    InjunctionsListModel m_injunctionsListModel;
    InjunctionsFilterModel m_injunctionsFilterModel;
    // Declared last, so it is built when every other model exists and is the first to be
    // destroyed. A new model that needs existing ones while it is being built belongs below them.
    NoticeSubmissionsListModel m_noticeSubmissionsListModel;
};
