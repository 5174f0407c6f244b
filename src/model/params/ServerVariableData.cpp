/*
 * Reads a variable from JSON; absent "params" still yield a full parameter record of defaults.
 */
#include "ServerVariableData.h"

ServerVariableData ServerVariableData::fromJson(const QJsonObject &json)
{
    return ServerVariableData(
        json.value(QLatin1String("name")).toString(), json.value(QLatin1String("type")).toString(),
        ServerComponentParamsData::fromJson(json.value(QLatin1String("params")).toObject()));
}
