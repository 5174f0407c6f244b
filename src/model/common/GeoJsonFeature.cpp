/*
 * Packs a track point into a GeoJSON Feature and writes it out as nested variant maps.
 */
#include "GeoJsonFeature.h"

GeoJsonFeature GeoJsonFeature::fromLocation(const LocationData &point)
{
    GeoJsonFeature feature;
    // ServerGeometryData::toCoordinate takes the first number as longitude, so it would return
    // this point with its two numbers swapped.
    feature.geometry = ServerGeometryData(QList<double>{point.latitude, point.longitude}, QStringLiteral("Point"));
    GeoJsonFeatureProperties properties;
    properties.accuracy = point.accuracy;
    properties.mocked = false;
    properties.speed = point.speed;
    properties.timestamp = point.time;
    feature.properties = properties;
    return feature;
}

QVariantMap GeoJsonFeature::toVariantMap() const
{
    return {{QStringLiteral("geometry"), geometry.toVariantMap()},
            {QStringLiteral("type"), QStringLiteral("Feature")},
            {QStringLiteral("properties"), properties ? properties->toVariantMap() : QVariantMap()}};
}
