/*
 * Converts a stored position into the body's form and writes it as a map.
 */
#include "api/answers/ServerGeoData.h"

#include "api/answers/GeoValueLists.h"

// The status text is lower-cased here once; an empty one stays empty, which later drops its key.
ServerGeoData::ServerGeoData(const AnswerGeoData &geo)
    : coordinates(geo.coordinates.toList())
    , timeline(geo.timeline)
    , accuracy(geo.accuracy)
    , speed(geo.speed)
    , status(geoStatusToString(geo.status).toLower())
{
}

QVariantMap ServerGeoData::toVariantMap() const
{
    // "geo_value" is written even when empty; callers test isEmpty() first.
    QVariantMap map{
        {QStringLiteral("geo_value"), variantList(coordinates)},
        {QStringLiteral("timeline"), timeline},
        {QStringLiteral("accuracy"), accuracy},
        {QStringLiteral("speed"), speed},
    };
    if (!status.isEmpty())
        map.insert(QStringLiteral("status"), status);
    return map;
}
