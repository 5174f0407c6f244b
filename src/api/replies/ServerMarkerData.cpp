/*
 * Reads marker groups from JSON and turns a group into a map marker. toMarkerItem first converts
 * the tasks and ties them to the group, then searches the converted tasks for the image to show.
 * The group's id must be final before that call, because it is copied into the marker and its
 * tasks; placedMarkers sets it just beforehand.
 */
#include "ServerMarkerData.h"

#include "common/constants/MediaPaths.h"
#include "common/utils/JsonUtils.h"

#include <QJsonValue>

ServerMarkerData ServerMarkerData::fromJson(const QJsonObject &json)
{
    ServerMarkerData marker;
    marker.id = json.value(QLatin1String("id")).toInt(0);
    marker.coord = jsonArrayToDoubleList(json.value(QLatin1String("coord")).toArray()).toVector();
    marker.name = json.value(QLatin1String("name")).toString();
    marker.address = json.value(QLatin1String("address")).toString();
    marker.marker = json.value(QLatin1String("marker")).toString();
    marker.research = json.value(QLatin1String("research")).toBool(false);
    marker.tasks = TaskData::listFromJson(json.value(QLatin1String("tasks")).toArray());
    return marker;
}

QVector<ServerMarkerData> ServerMarkerData::listFromJson(const QJsonArray &array)
{
    QVector<ServerMarkerData> markers;
    markers.reserve(array.size());
    // An element that is no object still adds a group with default values.
    for (const QJsonValue &element : array)
        markers.append(fromJson(element.toObject()));
    return markers;
}

MarkerItem toMarkerItem(const ServerMarkerData &group)
{
    const QList<double> place = group.coord.toList();
    QList<TaskItem> tasks;
    for (const TaskData &data : group.tasks) {
        TaskItem task = toTaskItem(data);
        // Overwrites whatever marker id and place the conversion gave the task, so tasks and
        // marker agree.
        task.markerId = group.id;
        task.coord = place;
        tasks.append(task);
    }

    QString image = MediaFiles::defaultMarkerImage;
    int priority = 0;
    for (const TaskItem &task : tasks) {
        // Strictly greater: on equal priorities the earlier task keeps the marker.
        if (task.markerPriority > priority && !task.markerImage.isEmpty()) {
            // Image and priority change together. Priorities 2, 5, 5, all with images, end with
            // the second task's image and 5; with none above 0 the default image and priority 0
            // remain.
            image = task.markerImage;
            priority = task.markerPriority;
        }
    }
    return MarkerItem(group.id, group.coord, group.name, group.address, group.marker, image,
                      priority, group.research, tasks);
}
