/*
 * Converts position samples to track points and picks ids or one track's points out of a list,
 * keeping the list's order.
 */
#include "LocationData.h"

LocationData LocationData::fromGeoStamp(int trackId, const GeoStamp &stamp)
{
    // Integer division truncates toward zero: 1 500 999 ms is 1 500 s.
    const qint64 seconds = stamp.gpsTimestamp.isValid() ? stamp.gpsTimestamp.toMSecsSinceEpoch() / 1000 : 0;
    // The id -1 marks the point as not stored. Speed and accuracy narrow to float, while the
    // coordinates stay double.
    return LocationData(-1, trackId, stamp.latitude, stamp.longitude, seconds, static_cast<float>(stamp.groundSpeed),
                        static_cast<float>(stamp.horizontalAccuracy));
}

QList<int> pointIds(const QList<LocationData> &points)
{
    QList<int> ids;
    ids.reserve(points.size());
    for (const LocationData &point : points)
        ids.append(point.id);
    return ids;
}

QList<LocationData> pointsOfTrack(const QList<LocationData> &points, int trackId)
{
    // Stays empty when no point carries the track id.
    QList<LocationData> result;
    for (const LocationData &point : points) {
        if (point.trackId == trackId)
            result.append(point);
    }
    return result;
}
