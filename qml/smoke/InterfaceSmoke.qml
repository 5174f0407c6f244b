import QtQuick 2.15
import InfoConnectionsModel 1.0
import TaskListModel 1.0
import MapMarkerModel 1.0
import VKSModel 1.0
import ImageProvider 1.0
import Barcode 1.0
import Components 1.0
import SingleChoiceButtonsFilterViewModel 1.0
import TaskProgressViewModel 1.0
import ViolationModel 1.0
import Filters 1.0
import EDSViewModel 1.0

// Not a page of the program: it binds to every name the program gives its QML pages, so that a
// test sees the whole interface load without a warning.
Item {
    id: smoke
    objectName: "smoke"
    width: 100
    height: 100

    readonly property var boundObjects: [
        globalRouter, infoConnectionsModel, loginModel, taskListModel, taskListByMarkerModel,
        mapMarkerModel, currentUserModel, dailyTrackModel, logsModel, mapModel, tasksRefreshModel,
        taskDetailsViewModel, taskProgressViewModel, componentsViewModel, taskProgressFilterViewModel,
        taskModel, vksModel, tasksFilterModel, taskByMarkerFiltersModel, systemModel, planningViewModel,
        notificationsModel, notificationsFilterModel, bottomPanelModel, audioPlayerModel, taskStateModel,
        supportListModel, supportCreateIssueViewModel, supportIssueViewModel, selfieViewModel,
        subtitlesModel, activitiesListModel, activityModel, edsViewModel, activityListByMarkerModel,
        injunctionsListModel, injunctionModel, injunctionsFilterModel, violationModel, videoTrackModel,
        noticeSubmissionsListModel
    ]
    readonly property int boundCount: boundObjects.filter(function (object) { return object !== null }).length
    readonly property bool flags: USING_LIBVKS === true && debugButtonsEnabled === false

    // One enumerator of each exposed enumeration, with the value the pages rely on.
    readonly property var enumValues: [
        MessageType.RED_ERROR, TaskListType.CompletedTasks, MarkerPriorityState.NonPriority,
        MapMarkerRoles.ActivityObjectName, GeoStatusType.NONE, ButtonStates.DESC, Ways.ShowErrorComponent, TaskSources.NOTICES,
        AttachmentType.Placeholder
    ]

    SingleImageProvider {
        id: singleImage
    }

    BarcodeScanner {
        id: scanner
    }
}
