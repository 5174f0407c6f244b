/*
 * Builds and compares single positions.
 */
#include "GeoStamp.h"

GeoStamp::GeoStamp(const QDateTime &gpsTimestamp, double latitude, double longitude, double horizontalAccuracy,
                   double groundSpeed)
    : latitude(latitude)
    , longitude(longitude)
    , horizontalAccuracy(horizontalAccuracy)
    , groundSpeed(groundSpeed)
    , gpsTimestamp(gpsTimestamp)
{
}

GeoStamp GeoStamp::defaultPosition()
{
    // The invalid time marks this as no real fix; LocationData::fromGeoStamp turns such a time
    // into 0 seconds.
    return GeoStamp(QDateTime(), 55.7542, 37.6155, 0, 0);
}

bool GeoStamp::operator==(const GeoStamp &other) const
{
    // The numbers are compared exactly, with no tolerance, so the slightest movement makes two
    // positions differ.
    return latitude == other.latitude && longitude == other.longitude
        && horizontalAccuracy == other.horizontalAccuracy && groundSpeed == other.groundSpeed
        && gpsTimestamp == other.gpsTimestamp;
}
