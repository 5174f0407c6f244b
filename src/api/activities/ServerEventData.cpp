/*
 * Reads the event's ids as text and its tasks through eventTasksFromJson; toArray() gives an empty
 * array, hence no tasks, when "events" is missing or not an array.
 */
#include "ServerEventData.h"

#include <QJsonValue>

ServerEventData ServerEventData::fromJson(const QJsonObject &json)
{
    return ServerEventData(json.value(QLatin1String("subservice_id")).toString(),
                           json.value(QLatin1String("subservice_guid")).toString(),
                           json.value(QLatin1String("event_id")).toString(),
                           json.value(QLatin1String("appeal_id")).toString(),
                           eventTasksFromJson(json.value(QLatin1String("events")).toArray()));
}
