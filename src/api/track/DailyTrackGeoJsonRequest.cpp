/*
 * Converts track points into GeoJSON features once, in the constructor; toVariantMap only wraps
 * the stored result.
 */
#include "DailyTrackGeoJsonRequest.h"

DailyTrackGeoJsonRequest::DailyTrackGeoJsonRequest(const QList<LocationData> &points)
{
    QList<GeoJsonFeature> features;
    features.reserve(points.size());
    for (const LocationData &point : points)
        features.append(GeoJsonFeature::fromLocation(point));
    // No points still gives a valid collection with an empty feature list.
    locations = GeoJsonFeatureCollection(features, QStringLiteral("FeatureCollection"));
}

QVariantMap DailyTrackGeoJsonRequest::toVariantMap() const
{
    return {{QStringLiteral("locations"), locations.toVariantMap()}};
}
