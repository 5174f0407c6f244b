#pragma once

#include "api/track/GeoJsonFeatureCollection.h"
#include "model/common/LocationData.h"

#include <QList>
#include <QVariantMap>

/** The daily track upload: one Point feature per point, in the order given, nothing filtered. */
struct DailyTrackGeoJsonRequest
{
    GeoJsonFeatureCollection locations;

    explicit DailyTrackGeoJsonRequest(const QList<LocationData> &points);

    /** {"locations": the feature collection}. */
    QVariantMap toVariantMap() const;
};
