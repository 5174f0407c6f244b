#include "ServerMarkerData.h"

#include "app/utils/JsonUtils.h"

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
    for (const QJsonValue &element : array)
        markers.append(fromJson(element.toObject()));
    return markers;
}
