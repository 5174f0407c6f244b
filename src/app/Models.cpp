#include "Models.h"

#include "interactors/tasks/TasksProgressListInteractor.h"
#include "viewmodels/components/ComponentQmlTypes.h"
#include "viewmodels/progress/ProgressQmlTypes.h"
#include "viewmodels/lists/filters/MultiChoiceFilterViewModel.h"
#include "viewmodels/lists/filters/SingleChoiceButtonsFilterViewModel.h"
#include "viewmodels/lists/filters/SingleChoiceFilterViewModel.h"
#include "viewmodels/lists/filters/SliderFilterViewModel.h"
#include "vks/session/VKSInteractor.h"

#include <QDebug>
#include <QQmlContext>
#include <QQuickView>
#include <QtQml>

namespace {
const QString kOnlyEnums = QStringLiteral("Only enums");
const QString kFilterType = QStringLiteral("Filter Type");
constexpr int kVideoTrackMinDistance = 50;
constexpr int kVideoTrackIntervalMs = 600000;
} // namespace

Models::Models(NetworkStateInteractor *networkStateInteractor, FiltersInteractor *filtersInteractor,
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
               LogsInteractor *logsInteractor)
    : m_systemModel(networkStateInteractor, versionInteractor, &m_infoConnectionsModel, downloadFilesRepository,
                    settingsStore, filePathsRepository, geoManager)
    , m_planningViewModel(planningInteractor, &m_infoConnectionsModel)
    , m_taskModel(networkStateInteractor, taskListInteractor, progressTasksListInteractor, rejectionReasonInteractor,
                  taskDetailsInteractor, taskProgressInteractor, taskStateManager, &m_systemModel,
                  &m_infoConnectionsModel, &m_planningViewModel, geoManager, vksInteractor, &m_subtitlesModel)
    , m_taskProgressViewModel(std::make_unique<TaskProgressViewModel>(
          networkStateInteractor, taskProgressInteractor, taskStateManager, executionContextInteractor, &m_systemModel,
          &m_infoConnectionsModel, router))
    , m_vksModel(taskListInteractor, vksInteractor, &m_infoConnectionsModel, m_taskProgressViewModel.get(),
                 settingsStore, router)
    , m_latestVersionInfoViewModel(versionInteractor, downloader, &m_infoConnectionsModel)
    , m_taskStateModel(taskStateManager)
    , m_taskListModel(taskListInteractor, &m_infoConnectionsModel, networkStateInteractor, &m_taskStateModel,
                      geoManager, progressTasksListInteractor, tasksExecutedRootInteractor)
    , m_taskListByMarkerModel(taskListInteractor, &m_infoConnectionsModel, networkStateInteractor,
                              &m_taskStateModel, geoManager)
    , m_tasksFilterModel(&m_taskListModel, progressTasksListInteractor, filtersInteractor, geoManager)
    , m_notificationsModel(&m_infoConnectionsModel, notificationsInteractor, networkStateInteractor)
    , m_notificationsFilterModel(&m_notificationsModel, filtersInteractor)
    , m_loginViewModel(loginInteractor, networkStateInteractor, profileInteractor, taskProgressInteractor,
                       vksInteractor, router, &m_infoConnectionsModel, &m_tasksFilterModel,
                       &m_taskByMarkerFiltersModel, &m_systemModel, &m_taskListModel, &m_latestVersionInfoViewModel,
                       filtersInteractor, &m_notificationsModel, &m_notificationsFilterModel, &m_dailyTrackModel,
                       &m_injunctionsListModel, &m_injunctionModel, &m_violationModel, supportInteractor,
                       &m_supportListModel, &m_supportIssueViewModel)
    , m_dailyTrackModel(&m_infoConnectionsModel, geoManager, dailyTrackInteractor, router)
    , m_activitiesListModel(&m_infoConnectionsModel, networkStateInteractor, router,
                            progressActivitiesListInteractor, &m_activityModel, settingsStore)
    , m_activityListByMarkerModel(&m_infoConnectionsModel, networkStateInteractor, router,
                                  progressActivitiesListInteractor, &m_activityModel, settingsStore)
    , m_taskByMarkerFiltersModel(&m_taskListByMarkerModel, &m_tasksFilterModel, progressTasksListInteractor,
                                 filtersInteractor, geoManager, &m_activityListByMarkerModel)
    // The markers are drawn from the activities the marker list publishes.
    , m_mapMarkerModel(taskListInteractor, &m_taskByMarkerFiltersModel, &m_taskStateModel, geoManager,
                       &m_activityListByMarkerModel)
    , m_logsModel(logger, &m_infoConnectionsModel, filePathsRepository, settingsStore, logsInteractor,
                  networkStateInteractor)
    , m_mapModel(geoManager, taskProgressInteractor)
    , m_videoTrackModel(kVideoTrackMinDistance, kVideoTrackIntervalMs, trackManager, geoManager,
                        &m_infoConnectionsModel, router)
    , m_openedTasksLoadingModel(progressTasksListInteractor, tasksProgressListInteractor, &m_infoConnectionsModel)
    , m_currentUserModel(&m_infoConnectionsModel, m_taskProgressViewModel.get(), networkStateInteractor,
                         profileInteractor, router, geoManager, dailyTrackInteractor)
    , m_taskDetailsViewModel(networkStateInteractor, taskStateManager, taskDetailsInteractor,
                             m_taskProgressViewModel.get(), &m_taskModel, router, &m_infoConnectionsModel)
    , m_bottomPanelModel(&m_taskListModel, &m_tasksFilterModel, taskDetailsInteractor, &m_notificationsModel,
                         profileInteractor)
    , m_taskProgressFilterViewModel(m_taskProgressViewModel.get())
    , m_componentsViewModel(taskProgressInteractor, taskStateManager, audioRecordingInteractor,
                            videoAttachmentInteractor, executionContextInteractor, documentsEDSignatureInteractor,
                            &m_infoConnectionsModel, &m_systemModel, router, geoManager)
    , m_supportListModel(supportInteractor, router, &m_infoConnectionsModel)
    , m_supportCreateIssueViewModel(
          supportInteractor, versionInteractor, settingsStore, router, deviceInfo, &m_supportListModel,
          [this](const SystemModel::GalleryCallback &onPicked) { m_systemModel.openGallery(true, onPicked); },
          &m_infoConnectionsModel)
    , m_supportIssueViewModel(supportInteractor, router, &m_infoConnectionsModel)
    , m_selfieViewModel(loginInteractor, router, &m_infoConnectionsModel, &m_loginViewModel)
    , m_edsViewModel(documentsEDSignatureInteractor, &m_infoConnectionsModel)
    , m_activityModel(&m_infoConnectionsModel, networkStateInteractor, router, progressActivitiesListInteractor,
                      m_taskProgressViewModel.get(), &m_systemModel, vksInteractor, &m_subtitlesModel, &m_edsViewModel,
                      settingsStore)
    , m_violationModel(&m_infoConnectionsModel, networkStateInteractor, router, injunctionsListInteractor,
                       &m_videoTrackModel)
    , m_injunctionModel(&m_infoConnectionsModel, networkStateInteractor, router, injunctionsListInteractor,
                        &m_violationModel)
    , m_injunctionsListModel(&m_infoConnectionsModel, networkStateInteractor, router, injunctionsListInteractor,
                             &m_injunctionModel, settingsStore)
    , m_injunctionsFilterModel(&m_injunctionsListModel)
    , m_noticeSubmissionsListModel(&m_infoConnectionsModel, networkStateInteractor, router, noticesInteractor,
                                   settingsStore)
{
    m_taskListModel.update();
    m_tasksFilterModel.updateSourceModel(&m_taskListModel, false);
    m_taskByMarkerFiltersModel.updateSourceModel(&m_taskListByMarkerModel, false);
    if (vksInteractor) {
        vksInteractor->setComponentsViewModel(&m_componentsViewModel);
        vksInteractor->setActivityModel(&m_activityModel);
    }

    connect(&m_openedTasksLoadingModel, &OpenedTasksLoadingModel::onRefreshComplete, this,
            &Models::onRefreshComplete);
    connect(&m_taskListModel, &BaseTaskListModel::taskTypeChanged, this, &Models::onTaskTypeChanged);
    connect(&m_loginViewModel, &LoginViewModel::loggedInSuccessful, &m_bottomPanelModel, &BottomPanelModel::update);
    // Answers marked ready to send go out after every sign-in, not only when the network state changes;
    // queued, so that the sign-in's own clean-up and reset come first.
    connect(&m_loginViewModel, &LoginViewModel::loggedIn, m_taskProgressViewModel.get(),
            &TaskProgressViewModel::restartBackgroundSending, Qt::QueuedConnection);
    connect(&m_currentUserModel, &CurrentUserModel::organizationUpdateFinished, this,
            &Models::onOrganizationChanged);
}

void Models::registerQml(QQuickView *view)
{
    qmlRegisterUncreatableType<InfoConnectionsModel>("InfoConnectionsModel", 1, 0, "MessageType", kOnlyEnums);
    qmlRegisterUncreatableType<TaskListModel>("TaskListModel", 1, 0, "TaskListType", kOnlyEnums);
    qmlRegisterUncreatableType<TaskListModel>("TaskListModel", 1, 0, "MarkerPriorityState", kOnlyEnums);
    qmlRegisterUncreatableType<MapMarkerModel>("MapMarkerModel", 1, 0, "MapMarkerRoles", kOnlyEnums);
    qmlRegisterUncreatableType<SingleChoiceButtonsFilterViewModel>("SingleChoiceButtonsFilterViewModel", 1, 0,
                                                                   "ButtonStates", kOnlyEnums);
    registerProgressQmlTypes();
    qmlRegisterUncreatableType<BaseFilterViewModel>("Filters", 1, 0, "BaseFilterViewModel", kFilterType);
    qmlRegisterUncreatableType<SingleChoiceFilterViewModel>("Filters", 1, 0, "SingleChoiceFilterViewModel",
                                                            kFilterType);
    qmlRegisterUncreatableType<SingleChoiceButtonsFilterViewModel>("Filters", 1, 0,
                                                                   "SingleChoiceButtonsFilterViewModel", kFilterType);
    qmlRegisterUncreatableType<MultiChoiceFilterViewModel>("Filters", 1, 0, "MultiChoiceFilterViewModel",
                                                           kFilterType);
    qmlRegisterUncreatableType<SliderFilterViewModel>("Filters", 1, 0, "SliderFilterViewModel", kFilterType);

    registerComponentQmlTypes();

    QQmlContext *context = view->rootContext();
    context->setContextProperty(QStringLiteral("infoConnectionsModel"), &m_infoConnectionsModel);
    context->setContextProperty(QStringLiteral("subtitlesModel"), &m_subtitlesModel);
    context->setContextProperty(QStringLiteral("systemModel"), &m_systemModel);
    context->setContextProperty(QStringLiteral("planningViewModel"), &m_planningViewModel);
    context->setContextProperty(QStringLiteral("taskModel"), &m_taskModel);
    context->setContextProperty(QStringLiteral("taskProgressViewModel"), m_taskProgressViewModel.get());
    context->setContextProperty(QStringLiteral("taskListModel"), &m_taskListModel);
    context->setContextProperty(QStringLiteral("taskListByMarkerModel"), &m_taskListByMarkerModel);
    context->setContextProperty(QStringLiteral("tasksRefreshModel"), &m_openedTasksLoadingModel);
    context->setContextProperty(QStringLiteral("tasksFilterModel"), &m_tasksFilterModel);
    context->setContextProperty(QStringLiteral("loginModel"), &m_loginViewModel);
    context->setContextProperty(QStringLiteral("dailyTrackModel"), &m_dailyTrackModel);
    context->setContextProperty(QStringLiteral("currentUserModel"), &m_currentUserModel);
    context->setContextProperty(QStringLiteral("selfieViewModel"), &m_selfieViewModel);
    context->setContextProperty(QStringLiteral("audioPlayerModel"), &m_audioPlayerModel);
    context->setContextProperty(QStringLiteral("taskStateModel"), &m_taskStateModel);
    context->setContextProperty(QStringLiteral("taskProgressFilterViewModel"), &m_taskProgressFilterViewModel);
    context->setContextProperty(QStringLiteral("notificationsModel"), &m_notificationsModel);
    context->setContextProperty(QStringLiteral("notificationsFilterModel"), &m_notificationsFilterModel);
    context->setContextProperty(QStringLiteral("taskByMarkerFiltersModel"), &m_taskByMarkerFiltersModel);
    context->setContextProperty(QStringLiteral("mapMarkerModel"), &m_mapMarkerModel);
    context->setContextProperty(QStringLiteral("logsModel"), &m_logsModel);
    context->setContextProperty(QStringLiteral("mapModel"), &m_mapModel);
    context->setContextProperty(QStringLiteral("bottomPanelModel"), &m_bottomPanelModel);
    context->setContextProperty(QStringLiteral("supportListModel"), &m_supportListModel);
    context->setContextProperty(QStringLiteral("supportCreateIssueViewModel"), &m_supportCreateIssueViewModel);
    context->setContextProperty(QStringLiteral("supportIssueViewModel"), &m_supportIssueViewModel);
    context->setContextProperty(QStringLiteral("edsViewModel"), &m_edsViewModel);
    context->setContextProperty(QStringLiteral("activityListByMarkerModel"), &m_activityListByMarkerModel);
    context->setContextProperty(QStringLiteral("activitiesListModel"), &m_activitiesListModel);
    context->setContextProperty(QStringLiteral("activityModel"), &m_activityModel);
    context->setContextProperty(QStringLiteral("injunctionsListModel"), &m_injunctionsListModel);
    context->setContextProperty(QStringLiteral("injunctionModel"), &m_injunctionModel);
    context->setContextProperty(QStringLiteral("injunctionsFilterModel"), &m_injunctionsFilterModel);
    context->setContextProperty(QStringLiteral("violationModel"), &m_violationModel);
    context->setContextProperty(QStringLiteral("videoTrackModel"), &m_videoTrackModel);
    context->setContextProperty(QStringLiteral("noticeSubmissionsListModel"), &m_noticeSubmissionsListModel);
    context->setContextProperty(QStringLiteral("taskDetailsViewModel"), &m_taskDetailsViewModel);
    context->setContextProperty(QStringLiteral("componentsViewModel"), &m_componentsViewModel);
}

void Models::onRefreshComplete()
{
    qInfo() << "Update map markers list after map center changed.";
    switch (m_taskListModel.activeTaskType()) {
    case BaseTaskListModel::MyTasks:
        qInfo() << "updated my";
        m_mapMarkerModel.updateMy();
        break;
    case BaseTaskListModel::Unallocated:
        qInfo() << "updated new";
        m_mapMarkerModel.updateNew();
        break;
    case BaseTaskListModel::CompletedTasks:
        qInfo() << "updated executed";
        m_mapMarkerModel.updateExecuted();
        break;
    }
}

void Models::onTaskTypeChanged(bool resetFilters)
{
    qInfo() << "Update tasks list after task type changed";
    m_taskListModel.update();
    m_tasksFilterModel.updateSourceModel(&m_taskListModel, resetFilters);
    m_taskByMarkerFiltersModel.updateSourceModel(&m_taskListByMarkerModel, resetFilters);
}

void Models::onOrganizationChanged()
{
    // Notifications and tasks belong to the organisation the user acts for.
    m_notificationsModel.clearModel();
    m_notificationsModel.loadNotifications();
    m_taskListModel.clearModel();
}
