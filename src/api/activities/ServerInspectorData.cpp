/*
 * Reads a person either straight from an object or from the one nested under "person"; both ways
 * end in the same six text keys.
 */
#include "ServerInspectorData.h"

#include <QJsonValue>

ServerInspectorData ServerInspectorData::fromJson(const QJsonObject &json)
{
    return ServerInspectorData(json.value(QLatin1String("id")).toString(), json.value(QLatin1String("name")).toString(),
                               json.value(QLatin1String("login")).toString(),
                               json.value(QLatin1String("position")).toString(),
                               json.value(QLatin1String("email")).toString(),
                               json.value(QLatin1String("mobile")).toString());
}

ServerInspectorData ServerInspectorData::fromPersonJson(const QJsonObject &json)
{
    // Without a "person" object this parses an empty one, so the result has six empty texts.
    return fromJson(json.value(QLatin1String("person")).toObject());
}
