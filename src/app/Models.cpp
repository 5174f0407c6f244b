#include "Models.h"

#include "interactors/tasks/TasksProgressListInteractor.h"
#include "viewmodels/components/ComponentQmlTypes.h"
#include "viewmodels/progress/ProgressQmlTypes.h"
#include "viewmodels/lists/filters/MultiChoiceFilterViewModel.h"
#include "viewmodels/lists/filters/SingleChoiceButtonsFilterViewModel.h"
#include "viewmodels/lists/filters/SingleChoiceFilterViewModel.h"
#include "viewmodels/lists/filters/SliderFilterViewModel.h"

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
               AudioRecordingInteractor *audioRecordingInteractor, VideoAttachmentInteractor *videoAttachmentInteractor,
               ExecutionContextInteractor *executionContextInteractor,
               DocumentsEDSignatureInteractor *documentsEDSignatureInteractor)
    : m_taskStateModel(taskStateManager)
    , m_taskListModel(taskListInteractor, &m_infoConnectionsModel, networkStateInteractor, &m_taskStateModel,
                      geoManager, progressTasksListInteractor, tasksExecutedRootInteractor)
    , m_taskListByMarkerModel(taskListInteractor, &m_infoConnectionsModel, networkStateInteractor,
                              &m_taskStateModel, geoManager)
    , m_tasksFilterModel(&m_taskListModel, progressTasksListInteractor, filtersInteractor, geoManager)
    , m_notificationsModel(&m_infoConnectionsModel, notificationsInteractor, networkStateInteractor)
    , m_notificationsFilterModel(&m_notificationsModel, filtersInteractor)
    // The activity lists are connected to the marker proxy and the markers once they exist.
    , m_taskByMarkerFiltersModel(&m_taskListByMarkerModel, &m_tasksFilterModel, progressTasksListInteractor,
                                 filtersInteractor, geoManager, nullptr)
    , m_mapMarkerModel(taskListInteractor, &m_taskByMarkerFiltersModel, &m_taskStateModel, geoManager, nullptr)
    , m_mapModel(geoManager, taskProgressInteractor)
    , m_videoTrackModel(kVideoTrackMinDistance, kVideoTrackIntervalMs, trackManager, geoManager,
                        &m_infoConnectionsModel, router)
    , m_openedTasksLoadingModel(progressTasksListInteractor, tasksProgressListInteractor, &m_infoConnectionsModel)
    , m_bottomPanelModel(&m_taskListModel, &m_tasksFilterModel, taskDetailsInteractor, &m_notificationsModel,
                         profileInteractor)
    , m_supportListModel(supportInteractor, router, &m_infoConnectionsModel)
    // No picture gallery until the system model offers one: nothing is attached meanwhile.
    , m_supportCreateIssueViewModel(supportInteractor, versionInteractor, settingsStore, router, deviceInfo,
                                    &m_supportListModel, {}, &m_infoConnectionsModel)
    , m_supportIssueViewModel(supportInteractor, router, &m_infoConnectionsModel)
    , m_violationModel(&m_infoConnectionsModel, networkStateInteractor, router, injunctionsListInteractor,
                       &m_videoTrackModel)
    , m_injunctionModel(&m_infoConnectionsModel, networkStateInteractor, router, injunctionsListInteractor,
                        &m_violationModel)
    , m_injunctionsListModel(&m_infoConnectionsModel, networkStateInteractor, router, injunctionsListInteractor,
                             &m_injunctionModel, settingsStore)
    , m_injunctionsFilterModel(&m_injunctionsListModel)
    , m_noticeSubmissionsListModel(&m_infoConnectionsModel, networkStateInteractor, router, noticesInteractor,
                                   settingsStore)
    // The system model is handed over once it exists.
    , m_componentsViewModel(taskProgressInteractor, taskStateManager, audioRecordingInteractor,
                            videoAttachmentInteractor, executionContextInteractor, documentsEDSignatureInteractor,
                            &m_infoConnectionsModel, nullptr, router, geoManager)
{
    m_taskListModel.update();
    m_tasksFilterModel.updateSourceModel(&m_taskListModel, false);
    m_taskByMarkerFiltersModel.updateSourceModel(&m_taskListByMarkerModel, false);

    connect(&m_openedTasksLoadingModel, &OpenedTasksLoadingModel::onRefreshComplete, this,
            &Models::onRefreshComplete);
    connect(&m_taskListModel, &BaseTaskListModel::taskTypeChanged, this, &Models::onTaskTypeChanged);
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
    context->setContextProperty(QStringLiteral("taskListModel"), &m_taskListModel);
    context->setContextProperty(QStringLiteral("taskListByMarkerModel"), &m_taskListByMarkerModel);
    context->setContextProperty(QStringLiteral("tasksRefreshModel"), &m_openedTasksLoadingModel);
    context->setContextProperty(QStringLiteral("tasksFilterModel"), &m_tasksFilterModel);
    context->setContextProperty(QStringLiteral("audioPlayerModel"), &m_audioPlayerModel);
    context->setContextProperty(QStringLiteral("taskStateModel"), &m_taskStateModel);
    context->setContextProperty(QStringLiteral("notificationsModel"), &m_notificationsModel);
    context->setContextProperty(QStringLiteral("notificationsFilterModel"), &m_notificationsFilterModel);
    context->setContextProperty(QStringLiteral("taskByMarkerFiltersModel"), &m_taskByMarkerFiltersModel);
    context->setContextProperty(QStringLiteral("mapMarkerModel"), &m_mapMarkerModel);
    context->setContextProperty(QStringLiteral("mapModel"), &m_mapModel);
    context->setContextProperty(QStringLiteral("bottomPanelModel"), &m_bottomPanelModel);
    context->setContextProperty(QStringLiteral("supportListModel"), &m_supportListModel);
    context->setContextProperty(QStringLiteral("supportCreateIssueViewModel"), &m_supportCreateIssueViewModel);
    context->setContextProperty(QStringLiteral("supportIssueViewModel"), &m_supportIssueViewModel);
    context->setContextProperty(QStringLiteral("injunctionsListModel"), &m_injunctionsListModel);
    context->setContextProperty(QStringLiteral("injunctionModel"), &m_injunctionModel);
    context->setContextProperty(QStringLiteral("injunctionsFilterModel"), &m_injunctionsFilterModel);
    context->setContextProperty(QStringLiteral("violationModel"), &m_violationModel);
    context->setContextProperty(QStringLiteral("videoTrackModel"), &m_videoTrackModel);
    context->setContextProperty(QStringLiteral("noticeSubmissionsListModel"), &m_noticeSubmissionsListModel);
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
