#pragma once

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "device/position/PositionKalmanFilter.h"
#include "model/common/GeoStamp.h"

#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QObject>

#include <functional>

/** Makes the platform's positioning source; it may give none. */
using PositionSourceFactory = std::function<QGeoPositionInfoSource *(QObject *parent)>;

/**
 * Satellite fixes as GeoStamps: every fix raw, with the device's own digits (positionUpdated), and an
 * estimate smoothed by a Kalman filter, for display only, when it has moved past the minimum distance
 * (updatePosition).
 */
class QtGeoSource : public QObject
{
    Q_OBJECT

public:
    static QGeoPositionInfoSource *createDefaultSource(QObject *parent);

    QtGeoSource(int interval, QObject *parent = nullptr,
                const PositionSourceFactory &factory = &QtGeoSource::createDefaultSource);

    void start();
    void stop();
    bool isStarted() const { return m_source != nullptr; }
    void setMinDistance(int metres) { m_minDistance = metres; }
    void resetLastCoordinate() { m_lastCoordinate = QGeoCoordinate(0, 0); }

signals:
    void updatePosition(GeoStamp geoStamp);
    void restartCheckTimer();
    void positionUpdated(GeoStamp geoStamp);
    /** The source refused access after it was started and has been stopped. */
    void stoppedOnError();

protected slots:
    void updatePositionByInfo(const QGeoPositionInfo &info);
    void onPositionUpdated(const QGeoPositionInfo &info);
    void sourceErrorReceived(QGeoPositionInfoSource::Error error);

private:
    InfoConnectionsModel m_infoModel;
    GlobalRouter m_router;
    PositionSourceFactory m_factory;
    QGeoPositionInfoSource *m_source = nullptr;
    int m_interval;
    QGeoCoordinate m_lastCoordinate{0, 0};
    PositionKalmanFilter m_filter{1.0};
    int m_minDistance = 100;
};
