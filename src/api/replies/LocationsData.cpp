#include "LocationsData.h"

#include <QJsonArray>
#include <QJsonValue>

QStringList LocationsData::listKeys()
{
    return {QStringLiteral("executions_available"), QStringLiteral("executions_assigned"),
            QStringLiteral("tests_assigned"),       QStringLiteral("tests_available"),
            QStringLiteral("buttons_available"),    QStringLiteral("buttons_assigned")};
}

LocationsData LocationsData::fromJson(const QJsonObject &json)
{
    const auto array = [&json](const char *key) { return json.value(QLatin1String(key)).toArray(); };

    LocationsData locations;
    locations.availableExecutions = ServerMarkerData::listFromJson(array("executions_available"));
    locations.assignedExecutions = ServerMarkerData::listFromJson(array("executions_assigned"));
    locations.assignedTests = TaskData::listFromJson(array("tests_assigned"));
    locations.availableTests = TaskData::listFromJson(array("tests_available"));
    locations.availableButtons = TaskData::listFromJson(array("buttons_available"));
    locations.assignedButtons = TaskData::listFromJson(array("buttons_assigned"));
    return locations;
}

namespace {

/**
 * The markers of the groups, each numbered after its place: a task kept from an earlier reply stays under
 * the marker of its own place, whatever place comes first in this one.
 */
QList<MarkerItem> placedMarkers(const QVector<ServerMarkerData> &groups)
{
    QList<MarkerItem> markers;
    for (ServerMarkerData group : groups) {
        group.id = TaskItem::markerIdOfPlace(group.coord.toList());
        markers.append(toMarkerItem(group));
    }
    return markers;
}

/** Tasks outside the groups, each under the marker of its own place when it has one. */
QList<TaskItem> taskItems(const QVector<TaskData> &tasks)
{
    QList<TaskItem> items;
    for (const TaskData &task : tasks) {
        TaskItem item = toTaskItem(task);
        if (item.coord.size() >= 2)
            item.markerId = TaskItem::markerIdOfPlace(item.coord);
        items.append(item);
    }
    return items;
}

} // namespace

MarkersDataItem toMarkersDataItem(const LocationsData &locations)
{
    return MarkersDataItem(placedMarkers(locations.availableExecutions),
                           placedMarkers(locations.assignedExecutions),
                           taskItems(locations.availableTests), taskItems(locations.assignedTests),
                           taskItems(locations.availableButtons),
                           taskItems(locations.assignedButtons));
}
