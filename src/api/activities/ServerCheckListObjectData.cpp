/*
 * Reads the object of a check list, keeping track of which keys were there.
 */
#include "ServerCheckListObjectData.h"

#include "common/utils/JsonRecordReaders.h"

#include <QJsonValue>

ServerCheckListObjectData ServerCheckListObjectData::fromJson(const QJsonObject &json)
{
    boost::optional<ServerGeometryData> geometry;
    // toObject() gives an empty object for a missing key and for null alike, so only this test of
    // the key tells them apart.
    if (json.contains(QLatin1String("geometry")))
        geometry = ServerGeometryData::fromJson(json.value(QLatin1String("geometry")).toObject());
    return ServerCheckListObjectData(jsonTextUnlessMissing(json, QStringLiteral("title")),
                                     jsonTextUnlessMissing(json, QStringLiteral("guid")), geometry);
}
