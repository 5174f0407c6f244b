/*
 * Flattens the nested media description into one record of seven texts.
 */
#include "VksMediaInfoData.h"

#include <QJsonValue>

VksMediaInfoData VksMediaInfoData::fromJson(const QJsonObject &json)
{
    // toObject() gives an empty object for a missing or wrongly typed step, so the lookups below
    // need no checks.
    const QJsonObject connection = json.value(QLatin1String("media_connection_data")).toObject();
    const QJsonObject room = connection.value(QLatin1String("room")).toObject();
    const QJsonObject schedule = connection.value(QLatin1String("schedule")).toObject();
    const QJsonObject settings = connection.value(QLatin1String("settings")).toObject();
    // The connection type is read from the outer object, beside "media_connection_data" and not
    // inside it.
    return VksMediaInfoData(room.value(QLatin1String("id")).toString(), room.value(QLatin1String("pin")).toString(),
                            room.value(QLatin1String("name")).toString(), room.value(QLatin1String("uid")).toString(),
                            schedule.value(QLatin1String("start_time")).toString(),
                            json.value(QLatin1String("media_connection_type")).toString(),
                            settings.value(QLatin1String("media_server_url")).toString());
}
