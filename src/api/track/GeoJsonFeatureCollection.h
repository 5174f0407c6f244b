/*
 * Pairs a list of features with the type text that is sent beside them.
 */
#pragma once

#include "model/common/GeoJsonFeature.h"

#include <QList>
#include <QString>
#include <QVariantMap>

/** A GeoJSON FeatureCollection. */
struct GeoJsonFeatureCollection
{
    QList<GeoJsonFeature> features;
    /* Set by the caller; a default-made collection leaves it empty. */
    QString type;

    GeoJsonFeatureCollection() = default;
    GeoJsonFeatureCollection(const QList<GeoJsonFeature> &features, const QString &type)
        : features(features), type(type)
    {
    }

    QVariantMap toVariantMap() const;
};
