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

QList<MarkerItem> numberedMarkers(const QVector<ServerMarkerData> &groups)
{
    QList<MarkerItem> markers;
    for (int index = 0; index < groups.size(); ++index) {
        ServerMarkerData group = groups.at(index);
        group.id = index;
        markers.append(toMarkerItem(group));
    }
    return markers;
}

QList<TaskItem> taskItems(const QVector<TaskData> &tasks)
{
    QList<TaskItem> items;
    for (const TaskData &task : tasks)
        items.append(toTaskItem(task));
    return items;
}

} // namespace

MarkersDataItem toMarkersDataItem(const LocationsData &locations)
{
    return MarkersDataItem(numberedMarkers(locations.availableExecutions),
                           numberedMarkers(locations.assignedExecutions),
                           taskItems(locations.availableTests), taskItems(locations.assignedTests),
                           taskItems(locations.availableButtons),
                           taskItems(locations.assignedButtons));
}
