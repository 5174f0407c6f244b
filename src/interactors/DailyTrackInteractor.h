#pragma once

#include "model/common/GeoStamp.h"
#include "model/common/LocationData.h"
#include "storage/dao/DailyTrackDao.h"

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
 * stored point goes to the server until the server has accepted it. Each point is stored with the account
 * that recorded it, so that its owner never depends on the settings file. A point the storage refuses is
 * kept in memory until it is stored or the server has accepted it. While the device is offline nothing
 * goes out; the points wait, also those of a track switched off meanwhile, and go when the network returns.
 * A position costs the same however many points wait: the waiting table is read only for a send.
 */
class DailyTrackInteractor : public QObject
{
    Q_OBJECT

public:
    /** Without a network state every point is sent at once, and nothing waits for the network to return. */
    DailyTrackInteractor(ApiRepository *api, SettingsStore *settings, DailyTrackRepository *points,
                         GeoManager *geoManager, NetworkStateInteractor *network = nullptr);

    /**
     * A new track id of the signed-in account, whose points carry it; points of earlier tracks that the server
     * has not accepted stay and go out with it under their own account. Without a sign-in the track stays off.
     * Owners an older release recorded in the settings are moved onto its points first.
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
    /** The account the current track records for; -1 while none. */
    int trackAccount() const { return m_trackAccount; }
    /**
     * The waiting points counted by whether the signed-in account recorded them: only those go out under its
     * sign-in. All are others' while nobody is signed in; none when the table cannot be read.
     */
    boost::optional<TrackPointCounts> waitingPoints() const;
    /** What the inspector is told of waiting points the account did not record: nothing sends them by itself. */
    static QString pointsOfNoAccountText(int points);
    /**
     * Names the owners an older release recorded in the settings on the points it wrote, and forgets the
     * entries that no point needs any more.
     */
    void adoptOlderOwners();

signals:
    void switchCheckGPStimer();
    void resetLastPoint();
    /** Once, when the storage first refuses a point, until every kept point is stored or accepted. */
    void trackNotStored(const QString &message);
    /** A point got its row, with its id. */
    void pointStored(const LocationData &point);
    /** Rows went away (accepted by the server, or cleared): what the table holds is to be read again. */
    void storedPointsChanged();
    /** Once a sign-in, when waiting points belong to no account signed in here: they do not go by themselves. */
    void pointsOfNoAccount(const QString &message);

public slots:
    void addTrackPoint(GeoStamp geoStamp);

private:
    ApiRepository *m_api;
    SettingsStore *m_settings;
    DailyTrackRepository *m_points;
    GeoManager *m_geoManager;
    NetworkStateInteractor *m_network;
    void onSendFinished();
    /**
     * The server took the stored points the account sent under the session: they leave the database in place, and,
     * when that sign-in has ended since, the account's data set aside under the key.
     */
    void settleTaken(int account, const QString &ownerKey, quint64 session, const QList<LocationData> &stored);
    /** The network is back: what waits goes, under the sign-in of now, unless nobody is signed in. */
    void onNetworkReturned();
    /** Keeps a point the storage refused, and tells the page once. */
    void keepUnstored(const LocationData &point);
    /** Stores what memory keeps, all of it or none, under the account. */
    void storeKeptPoints(int account);
    /** Tells once a sign-in of the waiting points no account signed in here will send. */
    void tellPointsOfNoAccount();

    int m_trackId = -1;
    /** The account the current track records for. */
    int m_trackAccount = -1;
    bool m_sending = false;
    /** A call came while a send was out. */
    bool m_sendPending = false;
    /** Points the storage refused (or not found among its rows), until stored or accepted. */
    QList<LocationData> m_pendingUnstored;
    /** The page was told that the track cannot be stored. */
    bool m_toldNotStored = false;
    /** The storage refused the last point: memory keeps the others until it takes one again. */
    bool m_storageRefuses = false;
    /** The page was told, this sign-in, of points no account here will send. */
    bool m_toldPointsOfNoAccount = false;
    /** Ends with this object: replies that come after it are dropped. */
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
