/*
 * Packs position values handed in from outside into a GeoStamp and passes them on as a signal.
 */
#include "AndroidGeoSource.h"

AndroidGeoSource::AndroidGeoSource(int interval, QObject *parent)
    : QObject(parent)
    , m_interval(interval)
{
    // GeoStamp must be known to the meta-type system by name for queued signal delivery.
    if (!QMetaType::isRegistered(QMetaType::type("GeoStamp")))
        qRegisterMetaType<GeoStamp>("GeoStamp");
}

void AndroidGeoSource::updatePositionByExternalSource(double latitude, double longitude, float accuracy,
                                                      float speed, qlonglong timestamp)
{
    // The timestamp counts milliseconds since 1970 in UTC.
    emit updatePosition(GeoStamp(QDateTime::fromMSecsSinceEpoch(timestamp), latitude, longitude, accuracy, speed));
}
