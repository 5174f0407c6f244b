#pragma once

#include "model/common/GeoStamp.h"
#include "model/common/LocationData.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

class DailyTrackInteractor;
class GeoManager;
class GlobalRouter;
class InfoConnectionsModel;

/** How the satellite watch of the daily track counts time; tests put in their own. */
struct DailyTrackTiming
{
    /** How often the watch looks, and how old the last satellite fix may be. */
    int checkIntervalMs = 180000;
    /** A monotonic clock in milliseconds. */
    std::function<qint64()> elapsedClock;
};

/**
 * The daily track switch and its live view: feeds every position into the track, shows the points
 * still stored, and tells the user by a phone notification when the satellites have gone silent.
 */
class DailyTrackModel : public QObject
{
    Q_OBJECT

public:
    DailyTrackModel(InfoConnectionsModel *infoConnectionsModel, GeoManager *geoManager,
                    DailyTrackInteractor *dailyTrackInteractor, GlobalRouter *router, QObject *parent = nullptr,
                    const DailyTrackTiming &timing = DailyTrackTiming());

    /** The track runs for an inspector's account and for no other; the points shown are read again. */
    void applyAccountType();
    /** Forgets the points of the previous user, stored and shown. */
    void dropStoredPoints();

    Q_INVOKABLE void enableDailyTrack(bool enable);
    Q_INVOKABLE bool isDailyTrackEnabled() const;
    Q_INVOKABLE bool pointsEmpty() const { return m_points.isEmpty(); }
    Q_INVOKABLE double latitude(int index) const;
    Q_INVOKABLE double longitude(int index) const;
    Q_INVOKABLE double lastLatitude() const { return m_lastPoint.latitude; }
    Q_INVOKABLE double lastLongitude() const { return m_lastPoint.longitude; }
    Q_INVOKABLE int pointsCount() const { return m_points.size(); }

    bool isCheckTimerActive() const { return m_checkTimer.isActive(); }

signals:
    void answerLiveDataChanged();
    void lastTrackPointChanged();

public slots:
    void updateTrack(GeoStamp geoStamp);
    void checkTimeFromLastPoint();
    void onRestartCheckTimer();
    void switchCheckGPStimer();
    void resetLastPoint();

private:
    /** Every waiting point, as the table holds them now. */
    void reloadPoints();
    /** A new row joins those shown; the table is not read for it. */
    void onPointStored(const LocationData &point);
    void startCheckTimer();
    /** Marks the start or end of a recording where the previous point was; nothing where none was. */
    void addPointAtLastPosition();
    bool hasLastPosition() const;
    void publishNoGpsNotification();

    InfoConnectionsModel *m_infoConnectionsModel;
    GeoManager *m_geoManager;
    DailyTrackInteractor *m_dailyTrackInteractor;
    GlobalRouter *m_router;
    DailyTrackTiming m_timing;
    LocationData m_lastPoint;
    QList<LocationData> m_points;
    QTimer m_checkTimer;
    // Clock reading of the last satellite fix; negative before the first.
    qint64 m_lastFixAt = -1;
};
