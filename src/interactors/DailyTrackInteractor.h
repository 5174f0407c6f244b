#pragma once

#include "model/common/GeoStamp.h"
#include "model/common/LocationData.h"

#include <QList>
#include <QObject>

#include <memory>

class ApiRepository;
class DailyTrackRepository;
class GeoManager;
class NetworkStateInteractor;
class SettingsStore;

/**
 * The inspector's daily track: while it is on, every position becomes a stored point, and every
 * stored point goes to the server until the server has accepted it. A point the storage refuses is
 * kept in memory until it is stored or the server has accepted it. While the device is offline nothing
 * goes out; the points wait, also those of a track switched off meanwhile, and go when the network returns.
 */
class DailyTrackInteractor : public QObject
{
    Q_OBJECT

public:
    /** Without a network state every point is sent at once, and nothing waits for the network to return. */
    DailyTrackInteractor(ApiRepository *api, SettingsStore *settings, DailyTrackRepository *points,
                         GeoManager *geoManager, NetworkStateInteractor *network = nullptr);

    /**
     * A new track id, recorded as the signed-in account's; points of earlier tracks that the server has not
     * accepted stay and go out with it under their own account. Without a sign-in the track stays off.
     */
    void startTracking();
    void stopTracking();

    /**
     * Sends every stored point of the signed-in account's tracks with the points kept in memory, among them the new points of the
     * current track not found among the stored rows. One send is out at a time: a call while one is
     * out only notes its points, which go with a send made as soon as the reply to the one out has come.
     */
    void trySendDailyTrackPoint(const QList<LocationData> &newPoints);
    /** Whether a send is out and its reply has not come. */
    bool isSending() const { return m_sending; }

    bool isEnabled() const;
    QList<LocationData> getStoredPoints() const;
    /** The points the storage refused, kept until stored or accepted by the server. */
    QList<LocationData> keptPoints() const { return m_pendingUnstored; }
    /** The stored points and those kept in memory; false when the stored ones could not be deleted. */
    [[nodiscard]] bool clearStoredPoints();
    void setIsStartPoint(bool startPoint);
    void setIsFinishPoint(bool finishPoint);

    static int newTrackId();
    LocationData currentLocation() const;
    int currentTrackId() const { return m_trackId; }
    /** Only an inspector's account records a daily track. */
    bool isInspectorAccount() const;
    /** The id of the account signed in now; -1 while nobody is. */
    int signedInAccount() const;
    /** The points whose track the account recorded. */
    QList<LocationData> pointsOfAccount(const QList<LocationData> &points, int accountId) const;

signals:
    void switchCheckGPStimer();
    void resetLastPoint();
    /** Once, when the storage first refuses a point, until every kept point is stored or accepted. */
    void trackNotStored(const QString &message);

public slots:
    void addTrackPoint(GeoStamp geoStamp);

private:
    ApiRepository *m_api;
    SettingsStore *m_settings;
    DailyTrackRepository *m_points;
    GeoManager *m_geoManager;
    NetworkStateInteractor *m_network;
    void onSendFinished();
    /** The network is back: what waits goes, under the sign-in of now, unless nobody is signed in. */
    void onNetworkReturned();
    /** Forgets the accounts of the sent points' tracks that hold no more points and are not recording. */
    void forgetSentTracks(const QList<LocationData> &sent);
    /** Keeps a point the storage refused, and tells the page once. */
    void keepUnstored(const LocationData &point);
    /** Stores what memory keeps, as far as the storage takes it now. */
    void storeKeptPoints();

    int m_trackId = -1;
    bool m_sending = false;
    /** A call came while a send was out. */
    bool m_sendPending = false;
    /** Points the storage refused (or not found among its rows), until stored or accepted. */
    QList<LocationData> m_pendingUnstored;
    /** The page was told that the track cannot be stored. */
    bool m_toldNotStored = false;
    /** Ends with this object: replies that come after it are dropped. */
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
