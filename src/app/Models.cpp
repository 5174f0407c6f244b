#include "app/Models.h"

#include "app/ForwardingImageProvider.h"
#include "common/pages/GlobalRouter.h"
#include "device/DeviceQmlTypes.h"
#include "interactors/conference/VKSInteractor.h"
#include "interactors/tasks/TasksProgressListInteractor.h"
#include "viewmodels/components/ComponentQmlTypes.h"
#include "viewmodels/lists/filters/MultiChoiceFilterViewModel.h"
#include "viewmodels/lists/filters/SingleChoiceButtonsFilterViewModel.h"
#include "viewmodels/lists/filters/SingleChoiceFilterViewModel.h"
#include "viewmodels/lists/filters/SliderFilterViewModel.h"
#include "viewmodels/progress/ProgressQmlTypes.h"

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
    : m_router(router)
    , m_systemModel(networkStateInteractor, versionInteractor, &m_infoConnectionsModel, downloadFilesRepository,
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
    , m_audioPlayerModel(&m_infoConnectionsModel)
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
        vksInteractor->setComponentsHooks(m_componentsViewModel.conferenceHooks());
        vksInteractor->setActivityHooks(m_activityModel.conferenceHooks());
    }

    connect(&m_openedTasksLoadingModel, &OpenedTasksLoadingModel::onRefreshComplete, this,
            &Models::onRefreshComplete);
    connect(&m_taskListModel, &BaseTaskListModel::taskTypeChanged, this, &Models::onTaskTypeChanged);
    connect(&m_loginViewModel, &LoginViewModel::loggedInSuccessful, &m_bottomPanelModel, &BottomPanelModel::update);
    // Answers marked ready to send go out after every sign-in, not only when the network state changes;
    // queued, so that the sign-in's own clean-up and reset come first.
    connect(&m_loginViewModel, &LoginViewModel::loggedIn, m_taskProgressViewModel.get(),
            &TaskProgressViewModel::restartBackgroundSending, Qt::QueuedConnection);
    m_currentUserModel.setConference(&m_vksModel);
    // Every road that ends a sign-in stops the recordings first: the sign-out, a refused token, another's sign-in.
    m_currentUserModel.setSignInEnd(&m_componentsViewModel, &m_systemModel, taskProgressInteractor);
    // The exit keeps in the viewing folder what an answer still holds there.
    m_systemModel.setAnswerFiles(taskProgressInteractor);
    m_loginViewModel.setSignInEnd(&m_currentUserModel);
    connect(&m_currentUserModel, &CurrentUserModel::organizationUpdateFinished, this,
            &Models::onOrganizationChanged);
    // The signers dialog's open identity checks are the previous user's: polled with the new user's
    // token they would ask about someone else's envelopes.
    connect(&m_loginViewModel, &LoginViewModel::previousUserDataRemoved, &m_edsViewModel, &EDSViewModel::clear);
}

void Models::registerQml(QQuickView *view)
{
    QQmlContext *context = view->rootContext();
    const auto setProperty = [context](const char *name, QObject *object) {
        context->setContextProperty(QString::fromLatin1(name), object);
    };
    setProperty("globalRouter", m_router);
    setProperty("infoConnectionsModel", &m_infoConnectionsModel);
    qmlRegisterUncreatableType<InfoConnectionsModel>("InfoConnectionsModel", 1, 0, "MessageType", kOnlyEnums);
    setProperty("loginModel", &m_loginViewModel);
    setProperty("taskListModel", &m_taskListModel);
    qmlRegisterUncreatableType<TaskListModel>("TaskListModel", 1, 0, "TaskListType", kOnlyEnums);
    qmlRegisterUncreatableType<TaskListModel>("TaskListModel", 1, 0, "MarkerPriorityState", kOnlyEnums);
    qmlRegisterUncreatableType<MapMarkerModel>("MapMarkerModel", 1, 0, "MapMarkerRoles", kOnlyEnums);
    setProperty("taskListByMarkerModel", &m_taskListByMarkerModel);
    setProperty("mapMarkerModel", &m_mapMarkerModel);
    setProperty("currentUserModel", &m_currentUserModel);
    setProperty("dailyTrackModel", &m_dailyTrackModel);
    setProperty("logsModel", &m_logsModel);
    setProperty("mapModel", &m_mapModel);
    setProperty("tasksRefreshModel", &m_openedTasksLoadingModel);
    setProperty("taskDetailsViewModel", &m_taskDetailsViewModel);
    setProperty("taskProgressViewModel", m_taskProgressViewModel.get());
    setProperty("componentsViewModel", &m_componentsViewModel);
    setProperty("taskProgressFilterViewModel", &m_taskProgressFilterViewModel);
    setProperty("taskModel", &m_taskModel);
    // The engine owns and deletes its image providers, the conference model belongs to this set: the
    // engine gets a provider of its own that forwards while the model lives.
    view->engine()->addImageProvider(QStringLiteral("remoteimageprovider"),
                                     new ForwardingImageProvider(&m_vksModel, &m_vksModel));
    setProperty("vksModel", &m_vksModel);
    qmlRegisterUncreatableType<VKSModel>("VKSModel", 1, 0, "GeoStatusType", kOnlyEnums);
    context->setContextProperty(QStringLiteral("USING_LIBVKS"), QVariant(true));
    setProperty("tasksFilterModel", &m_tasksFilterModel);
    setProperty("taskByMarkerFiltersModel", &m_taskByMarkerFiltersModel);
    setProperty("systemModel", &m_systemModel);
    setProperty("planningViewModel", &m_planningViewModel);
    setProperty("notificationsModel", &m_notificationsModel);
    setProperty("notificationsFilterModel", &m_notificationsFilterModel);
    setProperty("bottomPanelModel", &m_bottomPanelModel);
    setProperty("audioPlayerModel", &m_audioPlayerModel);
    setProperty("taskStateModel", &m_taskStateModel);
    setProperty("supportListModel", &m_supportListModel);
    setProperty("supportCreateIssueViewModel", &m_supportCreateIssueViewModel);
    setProperty("supportIssueViewModel", &m_supportIssueViewModel);
    setProperty("selfieViewModel", &m_selfieViewModel);
    setProperty("subtitlesModel", &m_subtitlesModel);
    setProperty("activitiesListModel", &m_activitiesListModel);
    setProperty("activityModel", &m_activityModel);
    setProperty("edsViewModel", &m_edsViewModel);
    setProperty("activityListByMarkerModel", &m_activityListByMarkerModel);
    setProperty("injunctionsListModel", &m_injunctionsListModel);
    setProperty("injunctionModel", &m_injunctionModel);
    setProperty("injunctionsFilterModel", &m_injunctionsFilterModel);
    setProperty("violationModel", &m_violationModel);
    setProperty("videoTrackModel", &m_videoTrackModel);
    setProperty("noticeSubmissionsListModel", &m_noticeSubmissionsListModel);

    registerDeviceQmlTypes();
    registerComponentQmlTypes();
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
    registerSignatureQmlTypes();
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
