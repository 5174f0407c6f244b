/*
 * Builds the view models the pages bind to, links them to each other and publishes them to QML.
 * The constructor passes the services in, then makes the connections and installs the callbacks
 * that need the finished set. registerQml puts the objects from contextObjects on a view and
 * registers the types its pages import. A change of sign-in session runs forgetSignedInData over
 * the models in a fixed order, while the three slots at the end keep lists, filters and map
 * markers in step. Services arrive as plain pointers and must outlive the models that use them.
 */
#include "app/Models.h"

#include "app/ForwardingImageProvider.h"
#include "common/pages/GlobalRouter.h"
#include "device/DeviceQmlTypes.h"
#include "interactors/conference/VKSInteractor.h"
#include "interactors/support/SupportInteractor.h"
#include "interactors/tasks/TasksProgressListInteractor.h"
#include "viewmodels/components/ComponentQmlTypes.h"
#include "viewmodels/lists/filters/MultiChoiceFilterViewModel.h"
#include "viewmodels/lists/filters/SingleChoiceButtonsFilterViewModel.h"
#include "viewmodels/lists/filters/SingleChoiceFilterViewModel.h"
#include "viewmodels/lists/filters/SliderFilterViewModel.h"
#include "viewmodels/progress/ProgressQmlTypes.h"
#include "storage/settings/SettingsStore.h"
#include "storage/settings/SignInSession.h"

#include <QDebug>
#include <QQmlContext>
#include <QQuickView>
#include <QtQml>

namespace {
// QML reports this text when a page tries to create a type that is registered only so that its
// enums can be named.
const QString kOnlyEnums = QStringLiteral("Only enums");
// The same refusal for the filter classes, which pages may name but not create.
const QString kFilterType = QStringLiteral("Filter Type");
constexpr int kVideoTrackMinDistance = 50;
// In milliseconds: 600000 / 1000 = 600 seconds, which is ten minutes.
constexpr int kVideoTrackIntervalMs = 600000;
} // namespace

// Members are constructed in the order the class declares them, whatever the order of this list.
// Some models receive the address of one listed later: m_loginViewModel gets m_dailyTrackModel,
// and m_activitiesListModel gets m_activityModel. A constructor may store such an address but must
// not call through it before that model is built. m_taskProgressViewModel is different: its
// pointer is read with get(), so it has to be built before the models that take it, or they would
// keep a meaningless value. Calls that need several finished models wait for the body.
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
                       vksInteractor, router, &m_infoConnectionsModel, &m_systemModel, &m_taskListModel,
                       &m_latestVersionInfoViewModel, filtersInteractor, &m_notificationsModel, &m_dailyTrackModel)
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
    // The list is filled before the filter model takes it as its source. The false is the reset
    // flag that onTaskTypeChanged also passes, so start-up binds both filter models without asking
    // for a reset.
    m_taskListModel.update();
    m_tasksFilterModel.updateSourceModel(&m_taskListModel, false);
    m_taskByMarkerFiltersModel.updateSourceModel(&m_taskListByMarkerModel, false);
    // The hooks come from the components and activity models, so they can be handed over only now
    // that both are built. The interactor itself was created earlier, without them; when it is
    // null there is nothing to hook up.
    if (vksInteractor) {
        vksInteractor->setComponentsHooks(m_componentsViewModel.conferenceHooks());
        vksInteractor->setActivityHooks(m_activityModel.conferenceHooks());
    }

    // A finished refresh of the opened tasks leads to new map markers, but only for the task type
    // that is active at that moment.
    connect(&m_openedTasksLoadingModel, &OpenedTasksLoadingModel::onRefreshComplete, this,
            &Models::onRefreshComplete);
    // The signal's flag arrives as resetFilters, so the list that changed its type also decides
    // whether the filters are reset.
    connect(&m_taskListModel, &BaseTaskListModel::taskTypeChanged, this, &Models::onTaskTypeChanged);
    // Neither of these two models is given the other when built, so the fetched pictures reach the
    // components page only through this connection.
    connect(&m_taskDetailsViewModel, &TaskDetailsViewModel::choicePicturesFetched, &m_componentsViewModel,
            &ComponentsViewModel::showFetchedPictures);
    // This is another signal than loggedIn below, and the panel is refreshed without queueing,
    // whereas the sending of answers waits for the event loop.
    connect(&m_loginViewModel, &LoginViewModel::loggedInSuccessful, &m_bottomPanelModel, &BottomPanelModel::update);
    // Answers marked ready to send go out after every sign-in, not only when the network state changes;
    // queued, so that the sign-in's own clean-up and reset come first.
    connect(&m_loginViewModel, &LoginViewModel::loggedIn, m_taskProgressViewModel.get(),
            &TaskProgressViewModel::restartBackgroundSending, Qt::QueuedConnection);
    m_currentUserModel.setConference(&m_vksModel);
    // Every road that ends a sign-in stops the recordings first: the sign-out, a refused token, another's sign-in.
    m_currentUserModel.setSignInEnd(&m_componentsViewModel, &m_systemModel, taskProgressInteractor);
    // The Send stores what the components page shows first, as the sign-out and the program's end do.
    m_taskProgressViewModel->setTypedTextStore([this] { return m_componentsViewModel.storeShownValues(); });
    // So does every step that leaves the question on screen, or stays there naming the fields that refused.
    m_taskProgressViewModel->setLeaveStore([this] { return m_componentsViewModel.storeBeforeLeaving(); });
    // The queue leaves the execution on screen alone while a field there shows a value not stored.
    m_taskProgressViewModel->setUnstoredShown([this] { return m_componentsViewModel.showsUnstoredValue(); });
    // A road that leaves them (the screen left, another execution opened) ends them through the components page's
    // one exit, which stores or keeps what they show; the screen left stays when a value can be neither.
    m_taskProgressViewModel->setFieldsClose([this](bool store) { return m_componentsViewModel.closeFields(store); });
    // The exit keeps in the viewing folder what an answer still holds there.
    m_systemModel.setAnswerFiles(taskProgressInteractor);
    // The sign-in page gets the user model as its way to end a sign-in. That model was given the
    // components page, the system model and the execution interactor above, so a sign-in that
    // replaces another takes the same exit as a sign-out.
    m_loginViewModel.setSignInEnd(&m_currentUserModel);
    // The user stays signed in when the organisation changes, so this leads to a narrower clean-up
    // than the session handlers below.
    connect(&m_currentUserModel, &CurrentUserModel::organizationUpdateFinished, this,
            &Models::onOrganizationChanged);
    // What every page holds is the data of the inspector signed in: it goes when the sign-in session changes (a
    // sign-out, any accepted sign-in), the components page's typed text saved first into the data still in place.
    // Another inspector's data takes the previous one's place only after the session changed: the pages forget
    // once more then, so that nothing a page read from the previous data in between stays.
    if (settingsStore) {
        // The two calls must stay in this order: forgetSignedInData drops the open execution, and
        // after it endSession would have no place left to save the typed text. The interactor is
        // captured by value because the constructor's parameter is gone when the signal fires.
        // Naming this object as the context ends the connection together with the set.
        connect(settingsStore->session(), &SignInSession::renewed, this, [this, supportInteractor] {
            m_componentsViewModel.endSession();
            forgetSignedInData(supportInteractor);
        });
    }
    // There is no endSession here, because the typed text was saved when the session changed and a
    // save now could land in the next inspector's data. When another inspector signs in, both
    // handlers run: first the one above with endSession and the clean-up, then this one with the
    // clean-up alone.
    connect(&m_loginViewModel, &LoginViewModel::previousUserDataRemoved, this,
            [this, supportInteractor] { forgetSignedInData(supportInteractor); });
}

// Can run twice for one sign-in, once for the changed session and once for the removed data, so
// each step has to be harmless on a model that is already empty. A new model that holds an
// inspector's data needs a line here, or its content stays on the pages of the next one. The
// components model is missing on purpose: its part is endSession, which the session handler calls
// beforehand.
void Models::forgetSignedInData(SupportInteractor *supportInteractor)
{
    // The previous inspector's call, then the open execution, then the lists and cards, then the filters over them;
    // nothing is written back or sent.
    m_vksModel.forgetSignedInData();
    m_taskProgressViewModel->forgetSignedInData();
    // This filter was built over the execution's view model, so it is cleared after that model has
    // let go of its data.
    m_taskProgressFilterViewModel.clearFilter();
    m_taskModel.forgetSignedInData();
    m_taskDetailsViewModel.forgetSignedInData();
    m_planningViewModel.forgetSignedInData();
    // Both task lists are emptied before the filters over them are reset; the other way round, the
    // reset filters would run once more over the previous inspector's tasks.
    m_taskListModel.forgetSignedInData();
    m_taskListByMarkerModel.forgetSignedInData();
    m_tasksFilterModel.resetToDefaults();
    // The marker filters keep a task filter besides their filter models, so each of the two is
    // reset.
    m_taskByMarkerFiltersModel.setTaskFilter(QString());
    m_taskByMarkerFiltersModel.resetFilterModels();
    m_mapMarkerModel.forgetSignedInData();
    m_activityModel.forgetSignedInData();
    m_activitiesListModel.forgetSignedInData();
    m_activityListByMarkerModel.forgetSignedInData();
    m_noticeSubmissionsListModel.forgetSignedInData();
    // Nothing is loaded again here, unlike in onOrganizationChanged, where the same user goes on
    // working.
    m_notificationsModel.clearForAnotherUser();
    m_notificationsFilterModel.forgetChoices();
    // Cleared from the innermost page outwards: the injunction model was built with the violation
    // model, and the list with the injunction model.
    m_violationModel.clear();
    m_injunctionModel.clear();
    m_injunctionsListModel.clear();
    m_injunctionsFilterModel.forgetChoices();
    // The interactor is emptied before the support pages built on it, so that they cannot take the
    // old issues from it again. Without an interactor only the pages are cleared.
    if (supportInteractor)
        supportInteractor->clear();
    m_supportListModel.clear();
    m_supportIssueViewModel.clear();
    m_supportCreateIssueViewModel.forgetSignedInData();
    // The signers dialog's open identity checks: polled under the next session they would ask about the
    // previous inspector's envelopes.
    m_edsViewModel.clear();
    m_currentUserModel.forgetSignedInData();
    m_mapModel.forgetSignedInData();
    m_videoTrackModel.forgetTrack();
    // The task and activity models share this one subtitles model, so it is emptied once, after
    // both have dropped their data.
    m_subtitlesModel.setSubtitles({});
    // Playback does not depend on the page that started it being filled, so a recording of the
    // previous session has to be stopped explicitly.
    m_audioPlayerModel.stop();
    // Comes last because the panel was built over the task list, its filter and the notifications:
    // whatever it now takes from them is already empty.
    m_bottomPanelModel.update();
}

// The strings are the global names the QML pages use. A renamed or missing entry therefore shows
// up only when a page runs, not when the program is built. The pointers are borrowed, and the list
// itself is needed no longer than the loop in registerQml. A new view model can be reached by a
// global name only after it is added here.
QList<QPair<QString, QObject *>> Models::contextObjects()
{
    return {
        {QStringLiteral("globalRouter"), m_router},
        {QStringLiteral("infoConnectionsModel"), &m_infoConnectionsModel},
        {QStringLiteral("loginModel"), &m_loginViewModel},
        {QStringLiteral("taskListModel"), &m_taskListModel},
        {QStringLiteral("taskListByMarkerModel"), &m_taskListByMarkerModel},
        {QStringLiteral("mapMarkerModel"), &m_mapMarkerModel},
        {QStringLiteral("currentUserModel"), &m_currentUserModel},
        {QStringLiteral("dailyTrackModel"), &m_dailyTrackModel},
        {QStringLiteral("logsModel"), &m_logsModel},
        {QStringLiteral("mapModel"), &m_mapModel},
        {QStringLiteral("tasksRefreshModel"), &m_openedTasksLoadingModel},
        {QStringLiteral("taskDetailsViewModel"), &m_taskDetailsViewModel},
        {QStringLiteral("taskProgressViewModel"), m_taskProgressViewModel.get()},
        {QStringLiteral("componentsViewModel"), &m_componentsViewModel},
        {QStringLiteral("taskProgressFilterViewModel"), &m_taskProgressFilterViewModel},
        {QStringLiteral("taskModel"), &m_taskModel},
        {QStringLiteral("vksModel"), &m_vksModel},
        {QStringLiteral("tasksFilterModel"), &m_tasksFilterModel},
        {QStringLiteral("taskByMarkerFiltersModel"), &m_taskByMarkerFiltersModel},
        {QStringLiteral("systemModel"), &m_systemModel},
        {QStringLiteral("planningViewModel"), &m_planningViewModel},
        {QStringLiteral("notificationsModel"), &m_notificationsModel},
        {QStringLiteral("notificationsFilterModel"), &m_notificationsFilterModel},
        {QStringLiteral("bottomPanelModel"), &m_bottomPanelModel},
        {QStringLiteral("audioPlayerModel"), &m_audioPlayerModel},
        {QStringLiteral("taskStateModel"), &m_taskStateModel},
        {QStringLiteral("supportListModel"), &m_supportListModel},
        {QStringLiteral("supportCreateIssueViewModel"), &m_supportCreateIssueViewModel},
        {QStringLiteral("supportIssueViewModel"), &m_supportIssueViewModel},
        {QStringLiteral("selfieViewModel"), &m_selfieViewModel},
        {QStringLiteral("subtitlesModel"), &m_subtitlesModel},
        {QStringLiteral("activitiesListModel"), &m_activitiesListModel},
        {QStringLiteral("activityModel"), &m_activityModel},
        {QStringLiteral("edsViewModel"), &m_edsViewModel},
        {QStringLiteral("activityListByMarkerModel"), &m_activityListByMarkerModel},
        {QStringLiteral("injunctionsListModel"), &m_injunctionsListModel},
        {QStringLiteral("injunctionModel"), &m_injunctionModel},
        {QStringLiteral("injunctionsFilterModel"), &m_injunctionsFilterModel},
        {QStringLiteral("violationModel"), &m_violationModel},
        {QStringLiteral("videoTrackModel"), &m_videoTrackModel},
        {QStringLiteral("noticeSubmissionsListModel"), &m_noticeSubmissionsListModel},
    };
}

// Has to run before the view loads its QML file, since bindings evaluated earlier would not find
// the names. The context properties and the image provider belong to the given view and its
// engine, so a new view needs them again; the type registrations apply to the whole process and
// are merely repeated.
void Models::registerQml(QQuickView *view)
{
    QQmlContext *context = view->rootContext();
    // The context takes no ownership of these objects. When a view is destroyed the models live on
    // and can be published on the next one with their state intact.
    for (const QPair<QString, QObject *> &entry : contextObjects())
        context->setContextProperty(entry.first, entry.second);
    // An uncreatable registration gives pages the enum values by name while instances still come
    // from C++ alone.
    qmlRegisterUncreatableType<InfoConnectionsModel>("InfoConnectionsModel", 1, 0, "MessageType", kOnlyEnums);
    // The same class goes into one module under two names, so pages can reach its enums through
    // either TaskListType or MarkerPriorityState.
    qmlRegisterUncreatableType<TaskListModel>("TaskListModel", 1, 0, "TaskListType", kOnlyEnums);
    qmlRegisterUncreatableType<TaskListModel>("TaskListModel", 1, 0, "MarkerPriorityState", kOnlyEnums);
    qmlRegisterUncreatableType<MapMarkerModel>("MapMarkerModel", 1, 0, "MapMarkerRoles", kOnlyEnums);
    // The engine owns and deletes its image providers, the conference model belongs to this set: the
    // engine gets a provider of its own that forwards while the model lives.
    view->engine()->addImageProvider(QStringLiteral("remoteimageprovider"),
                                     new ForwardingImageProvider(&m_vksModel, &m_vksModel));
    qmlRegisterUncreatableType<VKSModel>("VKSModel", 1, 0, "GeoStatusType", kOnlyEnums);
    // Set without a condition, so a page that tests this name finds it defined and true.
    context->setContextProperty(QStringLiteral("USING_LIBVKS"), QVariant(true));

    // Imports are resolved when the main QML file loads, so the modules it needs must all be
    // registered by the time this method returns.
    registerDeviceQmlTypes();
    registerComponentQmlTypes();
    // This class is registered twice for different uses: here in a module of its own, as
    // ButtonStates, for its enums, and further down in Filters under its class name, as one of the
    // filter kinds.
    qmlRegisterUncreatableType<SingleChoiceButtonsFilterViewModel>("SingleChoiceButtonsFilterViewModel", 1, 0,
                                                                   "ButtonStates", kOnlyEnums);
    registerProgressQmlTypes();
    // The base class and the concrete filters share one module, so a page that imports Filters 1.0
    // can name each kind registered here.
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

// Redraws one group of markers per refresh. With MyTasks active, for example, updateMy runs, while
// updateNew and updateExecuted are not called.
void Models::onRefreshComplete()
{
    qInfo() << "Update map markers list after map center changed.";
    // There is no default branch: a task type not listed leaves the markers as they are, and a new
    // type with markers of its own needs a case here.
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
    // The list takes up the new type first and the filter model is bound to it afterwards; in the
    // reverse order the filter would be set up from the tasks of the former type.
    m_taskListModel.update();
    m_tasksFilterModel.updateSourceModel(&m_taskListModel, resetFilters);
    // The marker filters work on a list of their own but receive the same flag, so the map and the
    // task list are asked to reset their filters together or not at all.
    m_taskByMarkerFiltersModel.updateSourceModel(&m_taskListByMarkerModel, resetFilters);
}

void Models::onOrganizationChanged()
{
    // Notifications and tasks belong to the organisation the user acts for.
    m_notificationsModel.clearModel();
    // The load follows the clearing, so notifications of the former organisation are not left on
    // the page while the new ones are fetched.
    m_notificationsModel.loadNotifications();
    // The tasks are only emptied at this point; this slot starts no load for them.
    m_taskListModel.clearModel();
}
