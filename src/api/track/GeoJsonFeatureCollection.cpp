/*
 * Serialises a feature collection, with each feature building its own map.
 */
#include "GeoJsonFeatureCollection.h"

#include <QJsonArray>
#include <QJsonObject>

QVariantMap GeoJsonFeatureCollection::toVariantMap() const
{
    // Stored as a QJsonArray inside the map, so code reading it back must not expect a
    // QVariantList.
    QJsonArray array;
    for (const GeoJsonFeature &feature : features)
        array.append(QJsonObject::fromVariantMap(feature.toVariantMap()));
    return {{QStringLiteral("type"), type}, {QStringLiteral("features"), array}};
}
