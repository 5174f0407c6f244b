#pragma once

#include <QDateTime>
#include <QMetaType>

/** One position with its accuracy, speed and fix time: the unit of every position handed out. */
struct GeoStamp
{
    double latitude = 0;
    double longitude = 0;
    double horizontalAccuracy = 0;
    double groundSpeed = 0;
    QDateTime gpsTimestamp;

    GeoStamp() = default;
    GeoStamp(const QDateTime &gpsTimestamp, double latitude, double longitude, double horizontalAccuracy,
             double groundSpeed);

    /** Where the map starts when no position is known yet. */
    static GeoStamp defaultPosition();

    bool operator==(const GeoStamp &other) const;
    bool operator!=(const GeoStamp &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(GeoStamp)
