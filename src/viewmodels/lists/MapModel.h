#pragma once

#include "model/common/GeoStamp.h"

#include <QObject>

class GeoManager;
class TaskProgressInteractor;

/**
 * Follows the inspector on the map and hands every position on as a track point, so track
 * recording runs whether the map page is open or not.
 */
class MapModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double latitude READ latitude NOTIFY latitudeChanged)
    Q_PROPERTY(double longitude READ longitude NOTIFY longitudeChanged)
    Q_PROPERTY(bool isGpsStarted READ isGpsStarted NOTIFY isGpsStartedChanged)

public:
    MapModel(GeoManager *geoManager, TaskProgressInteractor *taskProgressInteractor, QObject *parent = nullptr);

    double latitude() const;
    double longitude() const;
    bool isGpsStarted() const;

    /** The satellite state after the start attempt. */
    Q_INVOKABLE bool startGps();
    Q_INVOKABLE void stopGps();
    Q_INVOKABLE double mapPositionLatitude() const { return m_mapPositionLatitude; }
    Q_INVOKABLE void setMapPositionLatitude(double latitude) { m_mapPositionLatitude = latitude; }
    Q_INVOKABLE double mapPositionLongitude() const { return m_mapPositionLongitude; }
    Q_INVOKABLE void setMapPositionLongitude(double longitude) { m_mapPositionLongitude = longitude; }
    /** The sign-in session changed: the map's place is the phone's position again. */
    void forgetSignedInData();

public slots:
    void onCoordinateChanged(GeoStamp geoStamp);

signals:
    void latitudeChanged(double latitude);
    void longitudeChanged(double longitude);
    void isGpsStartedChanged(bool isGpsStarted);

private:
    TaskProgressInteractor *m_taskProgressInteractor;
    GeoManager *m_geoManager;
    double m_mapPositionLongitude;
    double m_mapPositionLatitude;
};
