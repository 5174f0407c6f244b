#pragma once

#include <QList>
#include <QVariantMap>

/** The answer value of a track: parallel lists, one element per recorded point, in recording order. */
struct ServerTrackValue
{
    /** [latitude, longitude] per point. */
    QList<QList<double>> location;
    QList<float> speed;
    QList<float> accuracy;
    /** Seconds since the epoch. */
    QList<qint64> timeline;

    ServerTrackValue() = default;
    ServerTrackValue(const QList<QList<double>> &location, const QList<float> &speed, const QList<float> &accuracy,
                     const QList<qint64> &timeline)
        : location(location)
        , speed(speed)
        , accuracy(accuracy)
        , timeline(timeline)
    {
    }

    QVariantMap toVariantMap() const;
};
