#include "DailyTrackInteractor.h"

#include "api/track/DailyTrackGeoJsonRequest.h"
#include "device/connman/CDBNetworkManager.h"
#include "device/position/GeoManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "network/ApiRepository.h"
#include "storage/database/AccountDataShelf.h"
#include "storage/repositories/DailyTrackRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QDebug>
#include <QHash>
#include <QUuid>

#include <algorithm>

namespace {

const QString inspectorAccount = QStringLiteral("inspector");

/** The stored row of a fresh point: same track, time and place. */
bool isStored(const LocationData &point, const QList<LocationData> &stored)
{
    for (const LocationData &row : stored) {
        if (row.trackId == point.trackId && row.time == point.time && row.latitude == point.latitude
            && row.longitude == point.longitude)
            return true;
    }
    return false;
}

} // namespace

DailyTrackInteractor::DailyTrackInteractor(ApiRepository *api, SettingsStore *settings,
                                           DailyTrackRepository *points, GeoManager *geoManager,
                                           NetworkStateInteractor *network)
    : m_api(api)
    , m_settings(settings)
    , m_points(points)
    , m_geoManager(geoManager)
    , m_network(network)
    , m_trackId(settings->dailyTrackId())
{
    // A track that was on when the program ended goes on for the account its points name, or, for one an
    // older release began, the account the settings name.
    if (m_trackId != -1) {
        m_trackAccount = m_points->ownerOfTrack(m_trackId);
        if (m_trackAccount == -1)
            m_trackAccount = settings->dailyTrackAccount(m_trackId);
    }
    // A track switched off while offline records no more positions: nothing else would send its last points.
    if (CDBNetworkManager *manager = network ? network->networkManager() : nullptr) {
        connect(manager, &CDBNetworkManager::isStateOnlineChanged, this, [this](bool online) {
            if (online)
                onNetworkReturned();
        });
    }
    // Points held in memory are the signed-in account's: they never go out under the next one's sign-in.
    connect(settings->session(), &SignInSession::renewed, this, [this] {
        if (!m_pendingUnstored.isEmpty())
            qWarning() << m_pendingUnstored.size() << "unstored track points of the ended sign-in are dropped";
        m_pendingUnstored.clear();
        m_toldNotStored = false;
        m_storageRefuses = false;
        m_sendPending = false;
        m_toldPointsOfNoAccount = false;
    });
}

void DailyTrackInteractor::startTracking()
{
    // A track records for the account signed in: with nobody signed in there is no one to record for.
    const int account = signedInAccount();
    if (account == -1) {
        qInfo() << "Nobody is signed in: the daily track stays off";
        stopTracking();
        return;
    }
    adoptOlderOwners();
    tellPointsOfNoAccount();
    // Points the server has not accepted yet stay: the next upload sends them.
    m_geoManager->resetLastCoordinate();
    const int id = newTrackId();
    // The account goes with each point into the table: nothing of it is left in the settings, whatever they take.
    keptForRetry(m_settings->setDailyTrackEnabled(true), "setDailyTrackEnabled");
    keptForRetry(m_settings->setDailyTrackIsStartPoint(true), "setDailyTrackIsStartPoint");
    keptForRetry(m_settings->setDailyTrackIsFinishPoint(false), "setDailyTrackIsFinishPoint");
    m_trackId = id;
    m_trackAccount = account;
    keptForRetry(m_settings->setDailyTrackId(id), "setDailyTrackId");
}

void DailyTrackInteractor::stopTracking()
{
    keptForRetry(m_settings->setDailyTrackIsFinishPoint(true), "setDailyTrackIsFinishPoint");
    m_trackId = -1;
    m_trackAccount = -1;
    keptForRetry(m_settings->setDailyTrackId(-1), "setDailyTrackId");
    keptForRetry(m_settings->setDailyTrackEnabled(false), "setDailyTrackEnabled");
    // The sign-out counts the points by their owners right after this.
    adoptOlderOwners();
    emit switchCheckGPStimer();
}

void DailyTrackInteractor::adoptOlderOwners()
{
    const QHash<int, int> owners = m_settings->olderTrackOwners();
    if (owners.isEmpty())
        return;
    // Points of such a track may lie set aside with an account's data, and come back with it: its entry stays
    // until they are here to take the owner.
    const bool setAside = AccountDataShelf::holdsAny();
    QList<int> done;
    for (auto owner = owners.cbegin(); owner != owners.cend(); ++owner) {
        const int named = m_points->adoptTrack(owner.key(), owner.value());
        if (named > 0)
            qInfo() << named << "daily track points of an older release are the account's" << owner.value();
        if (named > 0 || (named == 0 && !setAside && owner.key() != m_trackId))
            done.append(owner.key());
    }
    if (!done.isEmpty())
        keptForRetry(m_settings->forgetDailyTracks(done), "forgetDailyTracks");
}

void DailyTrackInteractor::tellPointsOfNoAccount()
{
    if (m_toldPointsOfNoAccount)
        return;
    const boost::optional<TrackPointCounts> counts = waitingPoints();
    if (!counts || counts->others == 0)
        return;
    m_toldPointsOfNoAccount = true;
    qWarning() << counts->others << "daily track points belong to no account signed in here: they stay unsent";
    emit pointsOfNoAccount(pointsOfNoAccountText(counts->others));
}

QString DailyTrackInteractor::pointsOfNoAccountText(int points)
{
    return tr("Точек трека дня, не записанных этой учётной записью: %1 (записаны прежней версией программы или "
              "другой учётной записью). Они остаются на этом телефоне и сами отправлены не будут.")
        .arg(points);
}

boost::optional<TrackPointCounts> DailyTrackInteractor::waitingPoints() const
{
    return m_points->countPoints(signedInAccount());
}

void DailyTrackInteractor::addTrackPoint(GeoStamp geoStamp)
{
    if (!m_settings->isDailyTrackEnabled())
        return;
    // A position taken while nobody, or another account than the track's, is signed in is nobody's.
    const int account = signedInAccount();
    if (account == -1 || m_trackAccount != account)
        return;
    LocationData point = LocationData::fromGeoStamp(m_trackId, geoStamp);
    int rowId = -1;
    m_storageRefuses = !m_points->savePoint(point, account, &rowId);
    if (m_storageRefuses) {
        keepUnstored(point);
    } else {
        point.id = rowId;
        emit pointStored(point);
    }
    trySendDailyTrackPoint({});
}

void DailyTrackInteractor::keepUnstored(const LocationData &point)
{
    m_pendingUnstored.append(point);
    qWarning() << "Daily track point" << point.time << "not stored: kept in memory until stored or sent";
    if (m_toldNotStored)
        return;
    m_toldNotStored = true;
    emit trackNotStored(tr("Трек дня не удаётся сохранить на устройстве: новые точки хранятся в памяти до "
                           "отправки на сервер. Проверьте свободное место."));
}

void DailyTrackInteractor::storeKeptPoints(int account)
{
    QList<int> rowIds;
    if (!m_points->savePoints(m_pendingUnstored, account, &rowIds)) {
        m_storageRefuses = true;
        return;
    }
    const QList<LocationData> stored = m_pendingUnstored;
    m_pendingUnstored.clear();
    for (int index = 0; index < stored.size(); ++index) {
        LocationData point = stored.at(index);
        point.id = rowIds.value(index, -1);
        emit pointStored(point);
    }
}

void DailyTrackInteractor::trySendDailyTrackPoint(const QList<LocationData> &newPoints)
{
    // Points go out only under the sign-in of the account that recorded them, never without one.
    const int account = signedInAccount();
    if (account == -1)
        return;
    if (!newPoints.isEmpty() && m_trackAccount == account) {
        const QList<LocationData> rows = m_points->pointsOfAccount(account);
        for (const LocationData &point : pointsOfTrack(newPoints, m_trackId)) {
            // A point not among the rows is kept like one the storage refused.
            if (!isStored(point, rows) && !isStored(point, m_pendingUnstored))
                keepUnstored(point);
        }
    }
    if (m_sending) {
        // The rows are read again when this send is out; memory keeps what they do not hold.
        m_sendPending = true;
        return;
    }
    m_sendPending = false;
    // A point kept in memory moves to the table once the storage takes points again: nothing is out now that
    // could carry it twice. While it refuses them, the kept ones are not tried again with every position.
    if (!m_pendingUnstored.isEmpty() && !m_storageRefuses)
        storeKeptPoints(account);
    if (m_pendingUnstored.isEmpty())
        m_toldNotStored = false;
    // Offline they wait, and go when the network returns; the table is not read for them meanwhile.
    if (m_network && !m_network->isNetworkAvailable())
        return;
    const QList<LocationData> stored = m_points->pointsOfAccount(account);
    const QList<LocationData> kept = m_pendingUnstored;
    QList<LocationData> body = stored + kept;
    if (body.isEmpty())
        return;
    // In the order they were taken, whichever of them the table holds.
    std::stable_sort(body.begin(), body.end(),
                     [](const LocationData &a, const LocationData &b) { return a.time < b.time; });

    m_sending = true;
    const std::weak_ptr<bool> alive = m_alive;
    // The sign-in the points go under: its end does not cut the request, and its reply settles them for their owner.
    const QString ownerKey = m_settings->shelfKey();
    const quint64 session = m_settings->session()->number();
    m_api->sendDailyTrack(
        DailyTrackGeoJsonRequest(body),
        [this, alive, stored, kept, account, ownerKey, session] {
            if (alive.expired())
                return;
            settleTaken(account, ownerKey, session, stored);
            QList<LocationData> left;
            for (const LocationData &point : qAsConst(m_pendingUnstored)) {
                if (!isStored(point, kept))
                    left.append(point);
            }
            m_pendingUnstored = left;
            if (m_pendingUnstored.isEmpty())
                m_toldNotStored = false;
            if (!stored.isEmpty())
                emit storedPointsChanged();
            onSendFinished();
        },
        [this, alive](const QString &message) {
            qWarning().noquote() << "Sending geoposition for daily track error: " + message;
            if (!alive.expired())
                onSendFinished();
        });
}

void DailyTrackInteractor::settleTaken(int account, const QString &ownerKey, quint64 session,
                                      const QList<LocationData> &stored)
{
    // The server has the points whatever became of the sign-in meanwhile. Rows that cannot be deleted stay and go
    // once more; the rows of whoever signed in since stay, whatever ids they have.
    if (!m_points->deleteTakenPoints(account, stored))
        qWarning() << "Accepted daily track points stay stored and are sent again";
    if (m_settings->session()->number() == session)
        return;
    // Another inspector's sign-in may have set the owner's data aside, points and all, while the request was out:
    // they are deleted there too, so that the owner's next sign-in does not send them again.
    if (!DailyTrackRepository::deleteTakenPointsAside(ownerKey, account, stored))
        qWarning() << "Accepted daily track points stay in the data set aside and are sent again";
}

void DailyTrackInteractor::onNetworkReturned()
{
    // Nobody's points go out under nobody's sign-in, nor while the account to go under is not decided.
    if (!m_settings->hasAuthHeaders() || m_settings->isAccountUndecided())
        return;
    trySendDailyTrackPoint({});
}

void DailyTrackInteractor::onSendFinished()
{
    m_sending = false;
    // Positions came while the send was out: they go now, with whatever the table still holds.
    if (m_sendPending)
        trySendDailyTrackPoint({});
}

bool DailyTrackInteractor::isEnabled() const
{
    return m_settings->isDailyTrackEnabled();
}

QList<LocationData> DailyTrackInteractor::getStoredPoints() const
{
    return m_points->getPoints();
}

bool DailyTrackInteractor::clearStoredPoints()
{
    m_pendingUnstored.clear();
    m_toldNotStored = false;
    m_storageRefuses = false;
    const bool cleared = m_points->deletePoints(m_points->getPoints());
    emit storedPointsChanged();
    return cleared;
}

void DailyTrackInteractor::setIsStartPoint(bool startPoint)
{
    keptForRetry(m_settings->setDailyTrackIsStartPoint(startPoint), "setDailyTrackIsStartPoint");
}

void DailyTrackInteractor::setIsFinishPoint(bool finishPoint)
{
    keptForRetry(m_settings->setDailyTrackIsFinishPoint(finishPoint), "setDailyTrackIsFinishPoint");
}

int DailyTrackInteractor::newTrackId()
{
    return static_cast<int>(qHash(QUuid::createUuid(), 0));
}

LocationData DailyTrackInteractor::currentLocation() const
{
    return LocationData::fromGeoStamp(m_trackId, m_geoManager->geoStamp());
}

bool DailyTrackInteractor::isInspectorAccount() const
{
    const auto agent = m_settings->agent();
    return agent && agent->accountType == inspectorAccount;
}

int DailyTrackInteractor::signedInAccount() const
{
    if (!m_settings->hasAuthHeaders())
        return -1;
    const auto agent = m_settings->agent();
    return agent && agent->id > 0 ? agent->id : -1;
}
