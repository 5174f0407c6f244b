#pragma once

#include "app/Models.h"
#include "business/task_progress/context/ExecutionContextInteractor.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "business/task_progress/progress/TrackRecordingState.h"
#include "common/logging/Logger.h"
#include "common/pages/GlobalRouter.h"
#include "common/pages/StartScreenProvider.h"
#include "device/connman/CDBNetworkManager.h"
#include "device/position/GeoManager.h"
#include "device/track/TrackManager.h"
#include "interactors/DailyTrackInteractor.h"
#include "interactors/LoginInteractor.h"
#include "interactors/LogsInteractor.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/ProfileInteractor.h"
#include "interactors/PushTokenInteractor.h"
#include "interactors/VersionInteractor.h"
#include "interactors/activities/ProgressActivitiesListInteractor.h"
#include "interactors/audio/AudioRecordingInteractor.h"
#include "interactors/conference/VKSInteractor.h"
#include "interactors/filters/FilterRepository.h"
#include "interactors/filters/FiltersInteractor.h"
#include "interactors/injunctions/InjunctionsListInteractor.h"
#include "interactors/notices/NoticesInteractor.h"
#include "interactors/notifications/NotificationsInteractor.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "interactors/progress/VideoAttachmentInteractor.h"
#include "interactors/signing/DocumentsEDSignatureInteractor.h"
#include "interactors/support/SupportInteractor.h"
#include "interactors/tasks/PlanningInteractor.h"
#include "interactors/tasks/ProgressTasksListInteractor.h"
#include "interactors/tasks/RejectionReasonInteractor.h"
#include "interactors/tasks/TaskDetailsInteractor.h"
#include "interactors/tasks/TaskListInteractor.h"
#include "interactors/tasks/TasksExecutedRootInteractor.h"
#include "interactors/tasks/TasksProgressListInteractor.h"
#include "network/ApiRepository.h"
#include "network/AuthRequestInterceptor.h"
#include "network/DownloadFilesRepository.h"
#include "network/Downloader.h"
#include "network/HeadersInterceptor.h"
#include "network/JsonNetworkManager.h"
#include "network/LogHeadersInterceptor.h"
#include "network/MultiPartNetworkManager.h"
#include "network/RestApi.h"
#include "storage/database/DatabaseManager.h"
#include "storage/facade/LocalStorage.h"
#include "storage/media/AudioRepository.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/ComponentAttachmentRepository.h"
#include "storage/repositories/DailyTrackRepository.h"
#include "storage/repositories/NotificationRepository.h"
#include "storage/repositories/PositionRepository.h"
#include "storage/repositories/ProfileRepository.h"
#include "storage/repositories/StateDataRepository.h"
#include "storage/repositories/SupportRepository.h"
#include "storage/repositories/TaskRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QDeviceInfo>

#include <memory>

class QQuickView;

/**
 * Builds and owns every long-lived service. Members are built in declaration order and destroyed in
 * reverse, and a member keeps pointers only to members declared before it: keep that order.
 */
class CompositionRoot
{
public:
    /**
     * The conference runs on the given library, positions come from the given source and recordings from
     * the given recorder; the device's own when none is given.
     */
    explicit CompositionRoot(const VksApiFactory &conferenceLibrary = {},
                             const PositionSourceFactory &positionSource = {},
                             const AudioRepository::RecorderFactory &audioRecorder = {});
    ~CompositionRoot();
    CompositionRoot(const CompositionRoot &) = delete;
    CompositionRoot &operator=(const CompositionRoot &) = delete;

    /** Writes the device's unique id to the settings; called before a view is created. */
    void storeUniqueDeviceId();

    /** Registers the QML interface on the view and loads the main QML file; callable for every new view. */
    void setupView(QQuickView *view);

    /** How long positioning waits at most for a shown view's first frame. */
    static constexpr int positioningStartLatestMs = 2000;

    /**
     * Starts the satellite source once the view has drawn its first frame or
     * positioningStartLatestMs after this call, whichever comes first, or at
     * once when the view is not shown: its plugins and its search for a
     * receiver are nothing the first page needs.
     */
    void startPositioningAfterFirstFrame(QQuickView *view);

    /** Reloads the notification history the pages show. */
    void loadNotifications();

    JsonNetworkManager *jsonNetworkManager() { return &m_jsonNetworkManager; }
    MultiPartNetworkManager *uploadNetworkManager() { return &m_uploadNetworkManager; }
    MultiPartNetworkManager *logUploadNetworkManager() { return &m_logUploadNetworkManager; }
    Logger *logger() { return &m_logger; }
    Downloader *downloader() { return &m_downloader; }
    ApiRepository *apiRepository() { return &m_apiRepository; }
    RestApi *restApi() { return &m_restApi; }
    SettingsStore *settingsStore() { return &m_settingsStore; }

    GeoManager *geoManager() { return &m_geoManager; }
    StartScreenProvider *startScreenProvider() { return &m_startScreenProvider; }
    TrackManager *trackManager() { return &m_trackManager; }
    DatabaseManager *databaseManager() { return &m_databaseManager; }
    TaskRepository *taskRepository() { return &m_taskRepository; }
    TaskStateManager *taskStateManager() { return &m_taskStateManager; }
    ProfileRepository *profileRepository() { return &m_profileRepository; }
    StateDataRepository *stateDataRepository() { return &m_stateDataRepository; }
    LocalStorage *localStorage() { return &m_localStorage; }
    TrackRecordingState *trackRecordingState() { return &m_trackRecordingState; }
    TaskProgress *taskProgress() { return &m_taskProgress; }
    TaskProgressInteractor *taskProgressInteractor() { return &m_taskProgressInteractor; }
    PositionRepository *positionRepository() { return &m_positionRepository; }
    ComponentAttachmentRepository *componentAttachmentRepository() { return &m_componentAttachmentRepository; }
    DailyTrackRepository *dailyTrackRepository() { return &m_dailyTrackRepository; }
    NotificationRepository *notificationRepository() { return &m_notificationRepository; }
    LoginInteractor *loginInteractor() { return &m_loginInteractor; }
    LogsInteractor *logsInteractor() { return &m_logsInteractor; }
    ProfileInteractor *profileInteractor() { return &m_profileInteractor; }
    GlobalRouter *globalRouter() { return &m_globalRouter; }
    CDBNetworkManager *networkManager() { return &m_networkManager; }
    NetworkStateInteractor *networkStateInteractor() { return &m_networkStateInteractor; }
    FilterRepository *filterRepository() { return &m_filterRepository; }
    FiltersInteractor *filtersInteractor() { return &m_filtersInteractor; }
    ProgressTasksListInteractor *progressTasksListInteractor() { return m_progressTasksListInteractor.get(); }
    TaskListInteractor *taskListInteractor() { return &m_taskListInteractor; }
    TasksProgressListInteractor *tasksProgressListInteractor() { return &m_tasksProgressListInteractor; }
    TasksExecutedRootInteractor *tasksExecutedRootInteractor() { return &m_tasksExecutedRootInteractor; }
    RejectionReasonInteractor *rejectionReasonInteractor() { return &m_rejectionReasonInteractor; }
    PlanningInteractor *planningInteractor() { return &m_planningInteractor; }
    NotificationsInteractor *notificationsInteractor() { return &m_notificationsInteractor; }
    SupportInteractor *supportInteractor() { return &m_supportInteractor; }
    ProgressActivitiesListInteractor *progressActivitiesListInteractor()
    {
        return m_progressActivitiesListInteractor.get();
    }
    TaskDetailsInteractor *taskDetailsInteractor() { return &m_taskDetailsInteractor; }
    AudioRecordingInteractor *audioRecordingInteractor() { return &m_audioRecordingInteractor; }
    VideoAttachmentInteractor *videoAttachmentInteractor() { return &m_videoAttachmentInteractor; }
    ExecutionContextInteractor *executionContextInteractor() { return &m_executionContextInteractor; }
    InjunctionsListInteractor *injunctionsListInteractor() { return &m_injunctionsListInteractor; }
    NoticesInteractor *noticesInteractor() { return &m_noticesInteractor; }
    VKSInteractor *vksInteractor() { return &m_vksInteractor; }
    DocumentsEDSignatureInteractor *documentsEDSignatureInteractor() { return &m_documentsEDSignatureInteractor; }
    Models *models() { return &m_models; }

private:
    // The transports hold no pointers to later members; they go last, after everything that sends.
    JsonNetworkManager m_jsonNetworkManager;
    MultiPartNetworkManager m_uploadNetworkManager;
    MultiPartNetworkManager m_logUploadNetworkManager;
    SettingsStore m_settingsStore;
    // Right after the settings, so that the start-up messages of every later member reach the file.
    Logger m_logger;
    // Restores the last position before anything asks for it; the satellite
    // source starts after the first frame.
    GeoManager m_geoManager;
    StartScreenProvider m_startScreenProvider;
    QDeviceInfo m_deviceInfo;
    TrackManager m_trackManager;
    RestApi m_restApi;
    // Reads the connection manager's state at once, before anything asks whether the device is online.
    CDBNetworkManager m_networkManager;
    // Opens and migrates the database while it is built, before any repository reads it.
    DatabaseManager m_databaseManager;
    ApiRepository m_apiRepository;
    StateDataRepository m_stateDataRepository{&m_databaseManager};
    LocalStorage m_localStorage{&m_databaseManager, &m_stateDataRepository};
    // Its map model is handed over once the view models exist.
    TrackRecordingState m_trackRecordingState{&m_localStorage, &m_settingsStore};
    ExecutionContext m_executionContext;
    // The task state manager is built later: only its address is kept here.
    TaskProgress m_taskProgress{&m_localStorage, &m_taskStateManager};
    FilterRepository m_filterRepository{&m_apiRepository, &m_databaseManager};
    TaskRepository m_taskRepository{&m_databaseManager};
    // Never hands out a path that work kept for any account names.
    FilePathsRepository m_filePathsRepository{&m_settingsStore};
    AudioRepository m_audioRepository;
    Downloader m_downloader;
    DownloadFilesRepository m_downloadFilesRepository;
    ProfileRepository m_profileRepository{&m_databaseManager};
    PositionRepository m_positionRepository;
    ComponentAttachmentRepository m_componentAttachmentRepository{&m_apiRepository, &m_localStorage,
                                                                  &m_filePathsRepository, &m_positionRepository};
    SupportRepository m_supportRepository;
    // Empty until the application store has answered.
    boost::optional<LatestVersionInfo> m_latestVersion;
    DailyTrackRepository m_dailyTrackRepository{&m_databaseManager};
    NotificationRepository m_notificationRepository{&m_databaseManager};
    AuthRequestInterceptor m_authRequestInterceptor;
    HeadersInterceptor m_headersInterceptor;
    LogHeadersInterceptor m_logHeadersInterceptor;
    LoginInteractor m_loginInteractor{&m_apiRepository,      &m_settingsStore,       &m_localStorage,
                                      &m_filePathsRepository, &m_startScreenProvider, &m_geoManager};
    NetworkStateInteractor m_networkStateInteractor;
    FiltersInteractor m_filtersInteractor{&m_settingsStore, &m_apiRepository};
    // Polymorphic: held through a pointer, deleted through its virtual destructor.
    std::unique_ptr<ProgressTasksListInteractor> m_progressTasksListInteractor;
    TaskListInteractor m_taskListInteractor{&m_taskRepository};
    // Its hooks into the execution's use cases are bound to the member built further down.
    VKSInteractor m_vksInteractor;
    ProfileInteractor m_profileInteractor{&m_apiRepository,        &m_settingsStore,       &m_profileRepository,
                                          &m_downloadFilesRepository, &m_filePathsRepository, &m_startScreenProvider,
                                          &m_networkStateInteractor};
    LogsInteractor m_logsInteractor{&m_logUploadNetworkManager};
    TasksProgressListInteractor m_tasksProgressListInteractor{&m_settingsStore};
    // Restores the stored task counters when built.
    TaskStateManager m_taskStateManager{&m_taskRepository, &m_taskProgress, &m_localStorage, &m_trackManager};
    TaskProgressInteractor m_taskProgressInteractor{
        &m_taskStateManager,    &m_localStorage, &m_settingsStore,       &m_filePathsRepository,
        &m_trackRecordingState, &m_apiRepository, &m_taskProgress,       &m_componentAttachmentRepository,
        &m_taskRepository,      &m_executionContext, &m_trackManager,    &m_vksInteractor};
    AudioRecordingInteractor m_audioRecordingInteractor{&m_audioRepository, &m_taskProgressInteractor,
                                                        &m_settingsStore};
    VideoAttachmentInteractor m_videoAttachmentInteractor{&m_filePathsRepository, &m_componentAttachmentRepository};
    TaskDetailsInteractor m_taskDetailsInteractor{&m_apiRepository,   &m_localStorage,
                                                  &m_filePathsRepository, &m_downloader,
                                                  &m_settingsStore,   &m_componentAttachmentRepository,
                                                  &m_taskRepository,  &m_geoManager};
    RejectionReasonInteractor m_rejectionReasonInteractor{&m_apiRepository, &m_taskRepository, &m_localStorage,
                                                          &m_filePathsRepository};
    PlanningInteractor m_planningInteractor{&m_localStorage, &m_apiRepository, &m_settingsStore};
    TasksExecutedRootInteractor m_tasksExecutedRootInteractor{&m_apiRepository, &m_filterRepository,
                                                              &m_taskRepository, &m_geoManager};
    // Reads the deployment's notice switch once, when built.
    NotificationsInteractor m_notificationsInteractor{&m_apiRepository, &m_notificationRepository,
                                                      &m_settingsStore};
    ExecutionContextInteractor m_executionContextInteractor{&m_executionContext};
    SupportInteractor m_supportInteractor{&m_supportRepository, &m_filePathsRepository, &m_settingsStore,
                                          &m_apiRepository};
    VersionInteractor m_versionInteractor{&m_apiRepository, &m_latestVersion};
    DailyTrackInteractor m_dailyTrackInteractor{&m_apiRepository, &m_settingsStore, &m_dailyTrackRepository,
                                                &m_geoManager, &m_networkStateInteractor};
    PushTokenInteractor m_pushTokenInteractor{&m_settingsStore};
    // Polymorphic: held through a pointer, deleted through its virtual destructor.
    std::unique_ptr<ProgressActivitiesListInteractor> m_progressActivitiesListInteractor;
    DocumentsEDSignatureInteractor m_documentsEDSignatureInteractor{&m_apiRepository, &m_localStorage, &m_settingsStore,
                                                                    &m_profileRepository};
    InjunctionsListInteractor m_injunctionsListInteractor{&m_apiRepository, &m_filePathsRepository, &m_settingsStore};
    NoticesInteractor m_noticesInteractor{&m_apiRepository, &m_filePathsRepository, &m_taskDetailsInteractor,
                                          &m_taskRepository};
    // Held here until the view-model set owns it.
    GlobalRouter m_globalRouter;
    // Last: what the pages bind to, built from every service above.
    Models m_models{&m_networkStateInteractor,      &m_filtersInteractor,
                    m_progressTasksListInteractor.get(), &m_taskListInteractor,
                    &m_tasksProgressListInteractor, &m_taskStateManager,
                    &m_tasksExecutedRootInteractor, &m_geoManager,
                    &m_globalRouter,                &m_settingsStore,
                    &m_trackManager,                &m_supportInteractor,
                    &m_versionInteractor,           &m_deviceInfo,
                    &m_injunctionsListInteractor,   &m_noticesInteractor,
                    &m_notificationsInteractor,     &m_taskDetailsInteractor,
                    &m_profileInteractor,           &m_taskProgressInteractor,
                    &m_planningInteractor,          &m_rejectionReasonInteractor,
                    &m_vksInteractor,               &m_downloadFilesRepository,
                    &m_filePathsRepository,         &m_executionContextInteractor,
                    &m_audioRecordingInteractor,    &m_videoAttachmentInteractor,
                    &m_documentsEDSignatureInteractor,
                    &m_loginInteractor,             &m_downloader,
                    &m_dailyTrackInteractor,
                    m_progressActivitiesListInteractor.get(), &m_logger,
                    &m_logsInteractor};
};
