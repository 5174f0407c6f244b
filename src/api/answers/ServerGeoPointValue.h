#pragma once

#include <QList>
#include <QVariantMap>

/** The answer value of a check-in: its point, latitude first. */
struct ServerGeoPointValue
{
    QList<double> location;

    ServerGeoPointValue() = default;
    explicit ServerGeoPointValue(const QList<double> &location)
        : location(location)
    {
    }

    QVariantMap toVariantMap() const;
};
