#pragma once

#include "device/position/AndroidGeoSource.h"
#include "device/position/CellManager.h"
#include "device/position/LocalClock.h"
#include "device/position/OfflineGeoProvider.h"
#include "device/position/QtGeoSource.h"
#include "model/common/GeoStamp.h"
#include "storage/repositories/IPositionSource.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

class SettingsStore;

/** What the position service takes from its surroundings; tests put in their own. */
struct GeoManagerOptions
{
    PositionSourceFactory sourceFactory = &QtGeoSource::createDefaultSource;
    /** Where the offline cell files lie; empty means the folder installed with the program. */
    QString cellDataDir;
    LocalClock clock = systemLocalTime;
    int sourceIntervalMs = 10000;
    /** Without a satellite fix for this long, cell estimates take over. */
    int gpsCheckIntervalMs = 30000;
    int cellIntervalMs = 20000;
    /** How long a cell estimate stays actual when no cell can be placed. */
    qint64 cellActualMs = 30000;
    CellManagerTiming cellTiming;
    /** False: the satellite source waits for the owner's first startGps()
     * instead of starting here. */
    bool startSourceAtOnce = true;
};

/**
 * The one position service: satellite fixes while they come, else an estimate from the visible
 * mobile cells found in the offline cell table. The last position outlives the run.
 */
class GeoManager : public QObject, public IPositionSource
{
    Q_OBJECT

public:
    explicit GeoManager(SettingsStore *settings, QObject *parent = nullptr,
                        const GeoManagerOptions &options = GeoManagerOptions());
    ~GeoManager() override;

    /** Whether positioning is switched on; the phone gives no such switch to ask here. */
    static bool isGpsEnabled() { return true; }
    static bool isLocationPermissionGranted() { return true; }

    GeoStamp geoStamp() const { return m_geoStamp; }
    double latitude() const override { return m_geoStamp.latitude; }
    double longitude() const override { return m_geoStamp.longitude; }
    double horizontalAccuracy() const override { return m_geoStamp.horizontalAccuracy; }
    double groundSpeed() const override { return m_geoStamp.groundSpeed; }
    QDateTime gpsTimestamp() const { return m_geoStamp.gpsTimestamp; }
    double distanceTo(double latitude, double longitude) const;
    bool isActual() const override { return m_isGpsActual || m_isCellActual; }
    bool isGpsStarted() const;

    void startGps();
    void stopGps();
    void setMinDistance(int metres);
    void resetLastCoordinate();

signals:
    void positionChanged(GeoStamp geoStamp);
    void positionUpdated(GeoStamp geoStamp);
    void isGpsStartedChanged(bool isGpsStarted);
    void isActualChanged(bool isGpsActual);
    void latitudeChanged();
    void longitudeChanged();
    void restartCheckTimer();

public slots:
    void onRestartCheckTimer();

protected slots:
    void onUpdatePositionBySource(const GeoStamp &geoStamp);
    void invalidateGps();
    void updateCellGeoData();

private:
    void loadOfflineCells(const QString &folder);
    void setGpsActual(bool actual);
    void setCellActual(bool actual);
    void reportGpsStarted(bool before);

    SettingsStore *m_settings;
    LocalClock m_clock;
    const qint64 m_cellActualMs;
    CellManager m_cellManager;
    OfflineGeoProvider m_offlineGeoProvider;
    GeoStamp m_geoStamp;
    bool m_isGpsActual = false;
    QDateTime m_lastGpsSystemTimestamp;
    QTimer m_gpsCheckTimer;
    QTimer m_cellTimer;
    bool m_isOfflineDataLoaded = false;
    bool m_isCellActual = false;
    QDateTime m_lastCellSystemTimestamp;
    QtGeoSource m_qtGeoSource;
    AndroidGeoSource m_androidGeoSource;
};
