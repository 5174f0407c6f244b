/*
 * Builds one object record from JSON, handing its nested geometry on to that type's own reader.
 */
#include "ServerObjectData.h"

#include "common/utils/JsonRecordReaders.h"

#include <QJsonValue>

ServerObjectData ServerObjectData::fromJson(const QJsonObject &json)
{
    // Qt gives Undefined, not Null, for a missing key, so isNull() is false and an empty object is
    // parsed.
    const QJsonValue geometry = json.value(QLatin1String("geometry"));
    return ServerObjectData(json.value(QLatin1String("name")).toString(),
                            jsonTextUnlessMissing(json, QStringLiteral("full_address")),
                            geometry.isNull() ? boost::none
                                              : boost::make_optional(ServerGeometryData::fromJson(geometry.toObject())),
                            0);
}
