#include "app/CompositionRoot.h"

#include "storage/settings/SettingsStore.h"

#include "common/utils/DeviceUtils.h"
#include "platform/AuroraApplication.h"

#include <QQmlContext>
#include <QQuickView>
#include <QTimer>

#include <memory>

namespace {

/**
 * The conference is built before the execution's use cases: its hooks reach them through the root,
 * which holds both for the whole run, and are only called once a conference runs.
 */
VksTaskProgressHooks conferenceHooks(ApiRepository *apiRepository, TaskProgressInteractor *taskProgress)
{
    VksTaskProgressHooks hooks;
    hooks.sendVksLogRequest = [apiRepository](const QString &roomId, const QJsonObject &body,
                                              const VksTaskProgressHooks::TextCallback &onSuccess,
                                              const VksTaskProgressHooks::TextCallback &onError) {
        apiRepository->sendVksLogRequest(roomId, body, onSuccess, onError);
    };
    hooks.getOrganizationName = [taskProgress](QString &name) { return taskProgress->getOrganizationName(name); };
    hooks.getCurrentTaskCoordinates = [taskProgress](double &latitude, double &longitude) {
        return taskProgress->getCurrentTaskCoordinates(latitude, longitude);
    };
    hooks.getTaskCoordinates = [taskProgress](int executionId, double &latitude, double &longitude) {
        return taskProgress->getTaskCoordinates(executionId, latitude, longitude);
    };
    hooks.markTasksExecuted = [taskProgress](int executionId) { return taskProgress->markTasksExecuted(executionId); };
    hooks.updateAnswerState = [taskProgress](int chainId, int answeredPosition, int executionId) {
        taskProgress->updateAnswerState(chainId, answeredPosition, executionId);
    };
    hooks.collectAnswers = [taskProgress](const QList<ServerConditionalSettingData> &settings,
                                          const QList<QVariant> &values, QMap<int, QString> &colors) {
        return taskProgress->collectAnswers(settings, values, colors);
    };
    hooks.followStoredAnswers = [taskProgress](const QList<ComponentIdItem> &written,
                                               const QList<AnsweredComponentData> &before) {
        taskProgress->followAnswersStoredElsewhere(written, before);
    };
    return hooks;
}

VksSessionOptions conferenceOptions(const VksApiFactory &library) {
  VksSessionOptions options;
  if (library)
    options.apiFactory = library;
  return options;
}

GeoManagerOptions positioningOptions(const PositionSourceFactory &source) {
  GeoManagerOptions options;
  if (source)
    options.sourceFactory = source;
  options.startSourceAtOnce = false;
  return options;
}

} // namespace

CompositionRoot::CompositionRoot(const VksApiFactory &conferenceLibrary,
                                 const PositionSourceFactory &positionSource,
                                 const AudioRepository::RecorderFactory &audioRecorder)
    : m_logger(Logger::defaultMessageTypes),
      m_geoManager(&m_settingsStore, nullptr, positioningOptions(positionSource)),
      m_restApi(&m_jsonNetworkManager, &m_uploadNetworkManager,
                &m_settingsStore),
      m_apiRepository(&m_restApi), m_audioRepository(&m_filePathsRepository, audioRecorder),
      m_positionRepository(&m_geoManager),
      m_authRequestInterceptor(&m_settingsStore),
      m_headersInterceptor(&m_settingsStore),
      m_logHeadersInterceptor(&m_settingsStore),
      m_networkStateInteractor(&m_apiRepository, &m_networkManager),
      m_progressTasksListInteractor(
          std::make_unique<ProgressTasksListInteractor>(
              &m_apiRepository, &m_filterRepository, &m_taskRepository,
              &m_settingsStore, &m_geoManager)),
      m_vksInteractor(
          &m_logger, &m_settingsStore, &m_geoManager, &m_localStorage,
          &m_networkStateInteractor,
          conferenceHooks(&m_apiRepository, &m_taskProgressInteractor),
          &m_apiRepository, conferenceOptions(conferenceLibrary)),
      m_progressActivitiesListInteractor(
          std::make_unique<ProgressActivitiesListInteractor>(
              &m_apiRepository, &m_taskRepository, &m_taskDetailsInteractor)) {
  m_trackRecordingState.setMapModel(m_models.mapModel());
  // Every JSON request and upload carries the sign-in and device headers; log
  // uploads only their own.
  m_jsonNetworkManager.addInterceptor(&m_authRequestInterceptor);
  m_jsonNetworkManager.addInterceptor(&m_headersInterceptor);
  m_uploadNetworkManager.addInterceptor(&m_authRequestInterceptor);
  m_uploadNetworkManager.addInterceptor(&m_headersInterceptor);
  m_logUploadNetworkManager.addInterceptor(&m_logHeadersInterceptor);
  m_logUploadNetworkManager.setRequiresJsonReply(false);
  // Downloads belong to the sign-in they are asked under, as every request does.
  m_downloader.setSession(m_settingsStore.session());
  m_downloadFilesRepository.setSession(m_settingsStore.session());

  // A refused sign-in on the platform's transports signs the user out; the log
  // server's refusal does not.
  QObject::connect(&m_jsonNetworkManager,
                   &JsonNetworkManager::authorizationFailed,
                   m_models.currentUserModel(), &CurrentUserModel::logout);
  QObject::connect(&m_uploadNetworkManager,
                   &MultiPartNetworkManager::authorizationFailed,
                   m_models.currentUserModel(), &CurrentUserModel::logout);

  // A run the OS ended may have left routes recording: they go on from this start.
  m_models.componentsViewModel()->resumeRecordingTracks();
  // And audio recordings unattached: each is attached, or its loss told, once the loop runs and the pages
  // listen.
  QTimer::singleShot(0, &m_audioRecordingInteractor,
                     [this] { m_audioRecordingInteractor.recoverRecordings(); });
  // So are the camera shots and violation uploads the signed-in inspector left
  // in flight when a run or a sign-in ended.
  QTimer::singleShot(0, m_models.componentsViewModel(), [this] {
    m_models.componentsViewModel()->takeUpWorkInFlight();
    m_models.violationModel()->resendKeptUploads();
  });
}

CompositionRoot::~CompositionRoot() = default;

void CompositionRoot::storeUniqueDeviceId()
{
    keptForRetry(m_settingsStore.setUniqueDeviceId(deviceUniqueId(m_deviceInfo)), "setUniqueDeviceId");
}

void CompositionRoot::setupView(QQuickView *view)
{
    m_models.registerQml(view);
    view->rootContext()->setContextProperty(QStringLiteral("debugButtonsEnabled"),
                                            QVariant(m_settingsStore.isDebugButtonsEnabled()));
    view->setSource(Aurora::Application::pathTo(QStringLiteral("qml/vask_dren.qml")));
}

void CompositionRoot::startPositioningAfterFirstFrame(QQuickView *view) {
  if (!view->isVisible()) {
    m_geoManager.startGps();
    return;
  }
  // The first frame or the timer, whichever comes first: a view that is shown but covered may draw
  // nothing for long, and positioning must not wait for it.
  auto firstFrame = std::make_shared<QMetaObject::Connection>();
  const auto start = [this, firstFrame] {
    if (!QObject::disconnect(*firstFrame))
      return;
    m_geoManager.startGps();
  };
  *firstFrame = QObject::connect(view, &QQuickWindow::frameSwapped,
                                 &m_geoManager, start, Qt::QueuedConnection);
  QTimer::singleShot(positioningStartLatestMs, &m_geoManager, start);
}

void CompositionRoot::loadNotifications()
{
    m_models.notificationsModel()->loadNotifications();
}
