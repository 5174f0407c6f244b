#pragma once

#include "model/content/answers/GeoStatus.h"

#include <QVector>

struct GeoStamp;

/** The position part of an answer and of every stored answer row. */
struct AnswerGeoData
{
    /** In the order received; a point is [latitude, longitude]. */
    QVector<double> coordinates;
    /** Seconds since the epoch. */
    qint64 timeline = 0;
    float accuracy = 0;
    float speed = 0;
    GeoStatus status;

    AnswerGeoData() = default;
    explicit AnswerGeoData(const QVector<double> &coordinates)
        : coordinates(coordinates)
    {
    }
    AnswerGeoData(const QVector<double> &coordinates, qint64 timeline, float accuracy, float speed,
                  const GeoStatus &status)
        : coordinates(coordinates)
        , timeline(timeline)
        , accuracy(accuracy)
        , speed(speed)
        , status(status)
    {
    }

    /** A position sample stamped with the current time, not the sample's own. */
    static AnswerGeoData fromPosition(const GeoStamp &position, const GeoStatus &status);

    bool operator==(const AnswerGeoData &other) const
    {
        return coordinates == other.coordinates && timeline == other.timeline && accuracy == other.accuracy
            && speed == other.speed && status == other.status;
    }
    bool operator!=(const AnswerGeoData &other) const { return !(*this == other); }
};
