/*
 * Reads the distance as text and the coordinates as numbers; a coordinate sent as text gives 0,
 * like a missing one.
 */
#include "DistanceFilterValueData.h"

#include "common/constants/FilterKeys.h"

#include <QJsonValue>

DistanceFilterValueData DistanceFilterValueData::fromJson(const QJsonObject &json)
{
    DistanceFilterValueData value;
    value.distance = json.value(FilterKeys::distance).toString();
    value.lat = json.value(FilterKeys::lat).toDouble(0);
    value.lon = json.value(FilterKeys::lon).toDouble(0);
    return value;
}
