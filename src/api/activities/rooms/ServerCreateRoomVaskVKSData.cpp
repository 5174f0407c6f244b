/*
 * Reads the flat room reply, one number and seven texts, into a record.
 */
#include "ServerCreateRoomVaskVKSData.h"

#include <QJsonValue>

ServerCreateRoomVaskVKSData ServerCreateRoomVaskVKSData::fromJson(const QJsonObject &json)
{
    // Captures json by reference, which is fine as the lambda is used only inside this call.
    const auto text = [&json](const char *key) { return json.value(QLatin1String(key)).toString(); };
    return ServerCreateRoomVaskVKSData(json.value(QLatin1String("activity_type_id")).toInt(), text("appeal_id"),
                                       text("name"), text("pin"), text("room_id"), text("start_time"),
                                       text("created_at"), text("updated_at"));
}
