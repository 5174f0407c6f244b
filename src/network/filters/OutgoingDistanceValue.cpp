/*
 * Writes the centre as two numbers and the radius as the text it holds.
 */
#include "OutgoingDistanceValue.h"

#include "common/constants/FilterKeys.h"

QVariantMap OutgoingDistanceValue::toVariantMap() const
{
    QVariantMap map;
    map.insert(FilterKeys::distance, distance);
    map.insert(FilterKeys::lat, lat);
    map.insert(FilterKeys::lon, lon);
    return map;
}
