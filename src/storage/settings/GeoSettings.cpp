/*
 * Keeps one position and two system times in the geo group of the settings file. The position is
 * five keys, written through one access and read back through one, so it counts only as a whole.
 * Each time is a key of its own, and an absent one reads as an invalid QDateTime.
 */
#include "GeoSettings.h"

#include "common/constants/SettingsKeys.h"

namespace Keys = SettingsKeys::Geo;
using SettingsKeys::geoGroup;

bool GeoSettings::setLastGeoStamp(const GeoStamp &stamp)
{
    auto settings = openGroup(geoGroup);
    settings->setValue(Keys::latitude, stamp.latitude);
    settings->setValue(Keys::longitude, stamp.longitude);
    settings->setValue(Keys::horizontalAccuracy, stamp.horizontalAccuracy);
    settings->setValue(Keys::groundSpeed, stamp.groundSpeed);
    settings->setValue(Keys::gpsTimestamp, stamp.gpsTimestamp);
    return settings.commit();
}

GeoStamp GeoSettings::lastGeoStamp() const
{
    auto settings = openGroup(geoGroup);
    for (const QString &key : {Keys::latitude, Keys::longitude, Keys::horizontalAccuracy, Keys::groundSpeed,
                               Keys::gpsTimestamp}) {
        // One missing key discards the other four: with a latitude but no ground speed the default
        // position comes back, not a stamp with a speed of 0.
        if (!settings->contains(key))
            return GeoStamp::defaultPosition();
    }
    return GeoStamp(settings->value(Keys::gpsTimestamp).toDateTime(), settings->value(Keys::latitude).toDouble(),
                    settings->value(Keys::longitude).toDouble(),
                    settings->value(Keys::horizontalAccuracy).toDouble(),
                    settings->value(Keys::groundSpeed).toDouble());
}

QDateTime GeoSettings::lastGpsSystemTimestamp() const
{
    return value(geoGroup, Keys::lastGpsSystemTimestamp).toDateTime();
}

bool GeoSettings::setLastGpsSystemTimestamp(const QDateTime &time)
{
    // setValue does not compare date-times with the file, so the same time given twice is written
    // twice.
    return setValue(geoGroup, Keys::lastGpsSystemTimestamp, time);
}

QDateTime GeoSettings::lastCellSystemTimestamp() const
{
    return value(geoGroup, Keys::lastCellSystemTimestamp).toDateTime();
}

bool GeoSettings::setLastCellSystemTimestamp(const QDateTime &time)
{
    return setValue(geoGroup, Keys::lastCellSystemTimestamp, time);
}
