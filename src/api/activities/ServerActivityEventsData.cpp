/*
 * Hands two sub-objects to their own readers; a missing or non-object key is parsed as an empty
 * object.
 */
#include "ServerActivityEventsData.h"

#include <QJsonValue>

ServerActivityEventsData ServerActivityEventsData::fromJson(const QJsonObject &json)
{
    return ServerActivityEventsData(
        ServerSubserviceProcessData::fromJson(json.value(QLatin1String("active_tasks")).toObject()),
        ServerEventData::fromJson(json.value(QLatin1String("events")).toObject()));
}
