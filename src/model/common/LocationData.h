#pragma once

#include "model/common/GeoStamp.h"

#include <QList>

/** One point of the daily track (table "dailytracklocationdata"). */
struct LocationData
{
    int id = 0; // -1 for a point not stored yet
    int trackId = 0;
    double latitude = 0.0;
    double longitude = 0.0;
    qint64 time = 0; // whole seconds since the epoch
    float speed = 0.0f;
    float accuracy = 0.0f;

    LocationData() = default;
    LocationData(int id, int trackId, double latitude, double longitude, qint64 time, float speed, float accuracy)
        : id(id)
        , trackId(trackId)
        , latitude(latitude)
        , longitude(longitude)
        , time(time)
        , speed(speed)
        , accuracy(accuracy)
    {
    }

    /** A new, unstored point of the track from a position sample. */
    static LocationData fromGeoStamp(int trackId, const GeoStamp &stamp);

    bool operator==(const LocationData &other) const
    {
        return id == other.id && trackId == other.trackId && latitude == other.latitude
            && longitude == other.longitude && time == other.time && speed == other.speed
            && accuracy == other.accuracy;
    }
    bool operator!=(const LocationData &other) const { return !(*this == other); }
};

/** The ids of the points, in order: sent points are deleted by these. */
QList<int> pointIds(const QList<LocationData> &points);
/** The points of one track, in order. */
QList<LocationData> pointsOfTrack(const QList<LocationData> &points, int trackId);
