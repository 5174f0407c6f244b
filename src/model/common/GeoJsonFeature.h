#pragma once

#include "model/common/GeoJsonFeatureProperties.h"
#include "model/common/LocationData.h"
#include "model/common/ServerGeometryData.h"

#include <boost/optional.hpp>

#include <QVariantMap>

/** A GeoJSON Feature: a geometry with optional properties. */
struct GeoJsonFeature
{
    ServerGeometryData geometry;
    boost::optional<GeoJsonFeatureProperties> properties;

    /** The server reads a track point latitude first, unlike GeoJSON's own order. */
    static GeoJsonFeature fromLocation(const LocationData &point);

    /** "geometry", "type" and "properties", the last an empty map when there are none. */
    QVariantMap toVariantMap() const;
};
