/*
 * Builds the rows of a map from one of two sources, cached tasks or server activities, each of
 * which replaces whatever the other left. For tasks, accepted filters supply the search text and
 * the list type, the matching update method fetches the tasks, and a shared rebuild filters and
 * groups them. Activities arrive through a signal and are grouped by the marker of their objects.
 * Both paths find existing markers through a temporary table of rows and finish with a model reset
 * followed by extra change signals.
 */
#include "MapMarkerModel.h"

#include "common/constants/TaskKinds.h"
#include "device/position/GeoManager.h"
#include "interactors/tasks/TaskListInteractor.h"
#include "viewmodels/lists/TaskByMarkerFiltersModel.h"
#include "viewmodels/lists/TaskRowFilter.h"

#include <QDebug>
#include <QHash>

namespace {
const QString kDefaultIcon = QStringLiteral("qrc:/icons/ic_task_marker.svg");
const QString kPointType = QStringLiteral("Point");
} // namespace

MapMarkerModel::MapMarkerModel(TaskListInteractor *taskListInteractor,
                               TaskByMarkerFiltersModel *taskByMarkerFiltersModel, TaskStateModel *taskStateModel,
                               GeoManager *geoManager, QObject *activitiesListModel, QObject *parent)
    : QAbstractListModel(parent)
    , m_taskListInteractor(taskListInteractor)
    , m_taskByMarkerFiltersModel(taskByMarkerFiltersModel)
    , m_taskStateModel(taskStateModel)
    , m_geoManager(geoManager)
{
    // The connections made by signature name this list type at run time, and Qt can queue such an
    // argument only when its type is registered.
    qRegisterMetaType<QList<ServerActivityData>>();
    if (activitiesListModel)
        connectActivitiesList(activitiesListModel);
}

void MapMarkerModel::connectActivitiesList(QObject *activitiesListModel)
{
    m_activitiesListModel = activitiesListModel;
    // By signature: the activity list is a view model of its own subsystem.
    connect(activitiesListModel, SIGNAL(activitiesUpdated(QList<ServerActivityData>)), this,
            SLOT(onActivitiesUpdated(QList<ServerActivityData>)));
    connect(activitiesListModel, SIGNAL(resetActivitiesModel()), this, SLOT(onResetActivitiesModel()));
}

int MapMarkerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_markers.size();
}

QVariant MapMarkerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_markers.size())
        return QVariant();
    const MarkerItem &marker = m_markers.at(index.row());
    switch (role) {
    case MarkerId:
        return marker.markerId;
    case Latitude:
        return marker.latitude;
    case Longitude:
        return marker.longitude;
    case NumberOfTasks:
        return marker.ids.size();
    case IconUrl:
        // Activity markers are created without an icon, so they show the default one, as do tasks
        // that bring no image.
        return marker.icon.isEmpty() ? kDefaultIcon : marker.icon;
    case ActivityObjectName:
        return marker.activityObjectName;
    default:
        qInfo() << "Invalid role:" << role;
        return QVariant();
    }
}

QHash<int, QByteArray> MapMarkerModel::roleNames() const
{
    return {{MarkerId, "markerId"},         {Latitude, "latitude"}, {Longitude, "longitude"},
            {NumberOfTasks, "numberOfTasks"}, {IconUrl, "iconUrl"},   {ActivityObjectName, "activityObjectName"}};
}

void MapMarkerModel::removeMarkerItems()
{
    beginResetModel();
    m_markers.clear();
    endResetModel();
}

void MapMarkerModel::forgetSignedInData()
{
    // Cleared along with the rows, since the update methods reuse the held text until filters are
    // accepted again.
    m_searchText.clear();
    m_filterModels.clear();
    m_showExecuted = false;
    removeMarkerItems();
}

void MapMarkerModel::updateExecuted()
{
    rebuildFromTasks(m_taskListInteractor->getTasksByStatuses({TaskListKinds::executed}));
}

void MapMarkerModel::updateNew()
{
    rebuildFromTasks(m_taskListInteractor->getUnallocatedTasks());
}

void MapMarkerModel::updateMy()
{
    rebuildFromTasks(m_taskListInteractor->getTasksByStatuses({TaskListKinds::my, TaskListKinds::inProgress,
                                                               TaskListKinds::testsMy, TaskListKinds::testsInProgress,
                                                               TaskListKinds::executed}));
}

// Groups the accepted tasks in one pass, keeping the order in which markers first appear. Accepted
// tasks 7 and 8 at marker 3 and task 9 at marker 4 give two rows, with ids 7, 8 and 9
// respectively. Filters are read afresh from the filter model on each call, but the search text is
// the one held since the last acceptance.
void MapMarkerModel::rebuildFromTasks(const QList<TaskItem> &tasks)
{
    beginResetModel();
    m_markers.clear();
    m_filterModels = m_taskByMarkerFiltersModel->filterModels();
    m_showExecuted = m_taskByMarkerFiltersModel->showExecuted();
    // The values a task is tested with are those its marker list shows.
    const BaseTaskListModel *values = m_taskByMarkerFiltersModel->taskListModel();
    const TaskRowFilter filter(m_filterModels, m_showExecuted, m_taskByMarkerFiltersModel->hideOverdue(),
                               m_searchText, m_taskByMarkerFiltersModel->currentTime());
    // Row of each marker id, so that every task finds its marker at once.
    QHash<int, int> rows;
    for (const TaskItem &task : tasks) {
        // Without a task list model there are no values to test against, so no task is accepted
        // and the map ends up empty.
        if (!values || !filter.accepts(*values, task))
            continue;
        const auto row = rows.constFind(task.markerId);
        if (row != rows.constEnd()) {
            // This pointer leads into the list and would dangle after an append, so it is used up
            // before the loop goes on.
            MarkerItem *marker = &m_markers[*row];
            marker->ids.append(task.executionId);
            if (task.markerPriority > marker->priority && !task.markerImage.isEmpty()) {
                marker->priority = task.markerPriority;
                marker->icon = task.markerImage;
            }
            continue;
        }
        MarkerItem created;
        created.markerId = task.markerId;
        // Latitude comes first in the pair. A task with fewer than two numbers still gets its
        // marker, at 0, 0.
        if (task.coord.size() >= 2) {
            created.latitude = task.coord.at(0);
            created.longitude = task.coord.at(1);
        }
        created.ids = {task.executionId};
        created.icon = task.markerImage;
        // Must come before the append: the current size is the row the new marker is about to
        // take. With two markers present, the third is recorded as row 2.
        rows.insert(created.markerId, m_markers.size());
        m_markers.append(created);
    }
    endResetModel();
    announceRebuilt();
}

void MapMarkerModel::announceRebuilt()
{
    // An empty list has no first or last row to name, so only the layout signal goes out then.
    if (!m_markers.isEmpty())
        emit dataChanged(index(0, 0), index(m_markers.size() - 1, 0));
    emit layoutChanged();
}

void MapMarkerModel::onFiltersAccepted()
{
    // Copied before the switch, because the update methods filter by this member and not by the
    // filter model's own text.
    m_searchText = m_taskByMarkerFiltersModel->searchFilter();
    switch (m_taskByMarkerFiltersModel->activeTaskType()) {
    case BaseTaskListModel::Unallocated:
        updateNew();
        break;
    case BaseTaskListModel::MyTasks:
        updateMy();
        break;
    case BaseTaskListModel::CompletedTasks:
        updateExecuted();
        break;
    }
}

// Makes one row for each marker id that has a usable point, however many objects or activities
// share it. The ids held are activity numbers here, not execution ids, so the two kinds never mix:
// the list is emptied before either is added.
void MapMarkerModel::onActivitiesUpdated(const QList<ServerActivityData> &activities)
{
    beginResetModel();
    m_markers.clear();
    QHash<int, int> rows;
    for (const ServerActivityData &activity : activities) {
        // The activity's first object names its markers, including those made for its other
        // objects.
        const QString firstObjectName = activity.objects.isEmpty() ? QString() : activity.objects.first().name;
        for (const ServerObjectData &object : activity.objects) {
            const auto row = rows.constFind(object.markerId);
            // Looked up before the geometry is checked, so an object without a point still joins a
            // marker that an earlier object has placed.
            if (row != rows.constEnd()) {
                MarkerItem *marker = &m_markers[*row];
                // The first name that is not empty stays; later activities at the same marker add
                // only their number.
                if (marker->activityObjectName.isEmpty())
                    marker->activityObjectName = firstObjectName;
                marker->ids.append(activity.num);
                continue;
            }
            // With no marker yet and no point to place one, the object is left off the map.
            if (!object.geometry || object.geometry->type != kPointType)
                continue;
            const QGeoCoordinate coordinate = object.geometry->toCoordinate();
            if (!coordinate.isValid())
                continue;
            MarkerItem created;
            created.markerId = object.markerId;
            created.latitude = coordinate.latitude();
            created.longitude = coordinate.longitude();
            created.ids = {activity.num};
            created.activityObjectName = firstObjectName;
            rows.insert(created.markerId, m_markers.size());
            m_markers.append(created);
        }
    }
    endResetModel();
    announceRebuilt();
}

void MapMarkerModel::onResetActivitiesModel()
{
    m_taskByMarkerFiltersModel->resetActivitiesModel();
}

double MapMarkerModel::latitude() const
{
    return m_geoManager->latitude();
}

double MapMarkerModel::longitude() const
{
    return m_geoManager->longitude();
}

QString MapMarkerModel::isActual() const
{
    // The result is text, and in QML any non-empty string counts as true, so callers have to
    // compare it with "true".
    return m_geoManager->isActual() ? QStringLiteral("true") : QStringLiteral("false");
}

// The returned pointer is good only until the markers are next rebuilt or removed, so it must not
// be stored.
const MapMarkerModel::MarkerItem *MapMarkerModel::markerAt(int index) const
{
    if (index < 0 || index >= m_markers.size()) {
        qWarning() << "No map marker" << index;
        return nullptr;
    }
    return &m_markers.at(index);
}

double MapMarkerModel::markerLatitude(int index) const
{
    const MarkerItem *marker = markerAt(index);
    return marker ? marker->latitude : 0;
}

double MapMarkerModel::markerLongitude(int index) const
{
    const MarkerItem *marker = markerAt(index);
    return marker ? marker->longitude : 0;
}
