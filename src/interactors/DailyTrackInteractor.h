#pragma once

#include "model/common/GeoStamp.h"
#include "model/common/LocationData.h"

#include <QList>
#include <QObject>

#include <memory>

class ApiRepository;
class DailyTrackRepository;
class GeoManager;
class SettingsStore;

/**
 * The inspector's daily track: while it is on, every position becomes a stored point, and every
 * stored point goes to the server until the server has accepted it.
 */
class DailyTrackInteractor : public QObject
{
    Q_OBJECT

public:
    DailyTrackInteractor(ApiRepository *api, SettingsStore *settings, DailyTrackRepository *points,
                         GeoManager *geoManager);

    /** A new track id; points of earlier tracks that the server has not accepted stay and go out with it. */
    void startTracking();
    void stopTracking();

    /**
     * Sends every stored point and, once, those of the new points of the current track not stored.
     * One send is out at a time: a call while one is out only notes its points, which go with a
     * send made as soon as the reply to the one out has come.
     */
    void trySendDailyTrackPoint(const QList<LocationData> &newPoints);
    /** Whether a send is out and its reply has not come. */
    bool isSending() const { return m_sending; }

    bool isEnabled() const;
    QList<LocationData> getStoredPoints() const;
    void clearStoredPoints();
    void setIsStartPoint(bool startPoint);
    void setIsFinishPoint(bool finishPoint);

    static int newTrackId();
    LocationData currentLocation() const;
    int currentTrackId() const { return m_trackId; }
    /** Only an inspector's account records a daily track. */
    bool isInspectorAccount() const;

signals:
    void switchCheckGPStimer();
    void resetLastPoint();

public slots:
    void addTrackPoint(GeoStamp geoStamp);

private:
    ApiRepository *m_api;
    SettingsStore *m_settings;
    DailyTrackRepository *m_points;
    GeoManager *m_geoManager;
    void onSendFinished();

    int m_trackId = -1;
    bool m_sending = false;
    /** A call came while a send was out. */
    bool m_sendPending = false;
    /** New points not found among the stored rows, noted while a send was out. */
    QList<LocationData> m_pendingUnstored;
    /** Ends with this object: replies that come after it are dropped. */
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
