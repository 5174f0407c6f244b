#pragma once

#include "model/common/GeoStamp.h"

#include <QObject>

/** Positions handed in from outside; nothing hands any in on this platform, so it is never started. */
class AndroidGeoSource : public QObject
{
    Q_OBJECT

public:
    explicit AndroidGeoSource(int interval, QObject *parent = nullptr);

    bool isStarted() const { return false; }

    Q_INVOKABLE void updatePositionByExternalSource(double latitude, double longitude, float accuracy, float speed,
                                                    qlonglong timestamp);

signals:
    void updatePosition(GeoStamp geoStamp);

private:
    int m_interval;
};
