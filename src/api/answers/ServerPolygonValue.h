#pragma once

#include <QList>
#include <QVariantMap>

/** The answer value of an area: its points, latitude first, each with the time stored with it. */
struct ServerPolygonValue
{
    QList<QList<double>> location;
    QList<qint64> timeline;

    ServerPolygonValue() = default;
    ServerPolygonValue(const QList<QList<double>> &location, const QList<qint64> &timeline)
        : location(location)
        , timeline(timeline)
    {
    }

    QVariantMap toVariantMap() const;
};
