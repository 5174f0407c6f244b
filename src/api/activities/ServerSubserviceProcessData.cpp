/*
 * Turns one process object into a record of four plain texts and two task lists, both read by the
 * same event-task reader.
 */
#include "ServerSubserviceProcessData.h"

#include <QJsonValue>

ServerSubserviceProcessData ServerSubserviceProcessData::fromJson(const QJsonObject &json)
{
    // A number under an id key gives an empty text, as toString() does not convert.
    return ServerSubserviceProcessData(json.value(QLatin1String("subservice_id")).toString(),
                                       json.value(QLatin1String("subservice_guid")).toString(),
                                       json.value(QLatin1String("process_id")).toString(),
                                       json.value(QLatin1String("appeal_id")).toString(),
                                       eventTasksFromJson(json.value(QLatin1String("completed")).toArray()),
                                       eventTasksFromJson(json.value(QLatin1String("active")).toArray()));
}
