/*
 * Reads one channel, copying its permissions in array order.
 */
#include "VksChannelData.h"

#include <QJsonArray>

VksChannelData VksChannelData::fromJson(const QJsonObject &json)
{
    QStringList permissions;
    // Nothing is filtered: ["a", 5] gives "a" and an empty entry, so positions match the array.
    for (const QJsonValue &permission : json.value(QLatin1String("permissions")).toArray())
        permissions.append(permission.toString());
    return VksChannelData(json.value(QLatin1String("type")).toString(), permissions,
                          json.value(QLatin1String("start_state")).toString());
}
