/*
 * Wraps the point's coordinates in a map under one key.
 */
#include "api/answers/ServerGeoPointValue.h"

#include "api/answers/GeoValueLists.h"

QVariantMap ServerGeoPointValue::toVariantMap() const
{
    return {{QStringLiteral("location"), variantList(location)}};
}
