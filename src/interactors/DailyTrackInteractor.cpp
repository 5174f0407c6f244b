#include "DailyTrackInteractor.h"

#include "api/track/DailyTrackGeoJsonRequest.h"
#include "device/connman/CDBNetworkManager.h"
#include "device/position/GeoManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "network/ApiRepository.h"
#include "storage/repositories/DailyTrackRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QDebug>
#include <QHash>
#include <QSet>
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
        m_sendPending = false;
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
    // Points the server has not accepted yet stay: the next upload sends them.
    m_geoManager->resetLastCoordinate();
    const int id = newTrackId();
    // The account's earlier tracks keep theirs: their points may lie set aside, to come back with its data.
    keptForRetry(m_settings->setDailyTrackAccount(id, account), "setDailyTrackAccount");
    keptForRetry(m_settings->setDailyTrackEnabled(true), "setDailyTrackEnabled");
    keptForRetry(m_settings->setDailyTrackIsStartPoint(true), "setDailyTrackIsStartPoint");
    keptForRetry(m_settings->setDailyTrackIsFinishPoint(false), "setDailyTrackIsFinishPoint");
    m_trackId = id;
    keptForRetry(m_settings->setDailyTrackId(id), "setDailyTrackId");
}

void DailyTrackInteractor::stopTracking()
{
    keptForRetry(m_settings->setDailyTrackIsFinishPoint(true), "setDailyTrackIsFinishPoint");
    m_trackId = -1;
    keptForRetry(m_settings->setDailyTrackId(-1), "setDailyTrackId");
    keptForRetry(m_settings->setDailyTrackEnabled(false), "setDailyTrackEnabled");
    emit switchCheckGPStimer();
}

void DailyTrackInteractor::addTrackPoint(GeoStamp geoStamp)
{
    if (!m_settings->isDailyTrackEnabled())
        return;
    // A position taken while nobody, or another account than the track's, is signed in is nobody's.
    const int account = signedInAccount();
    if (account == -1 || m_settings->dailyTrackAccount(m_trackId) != account)
        return;
    const LocationData point = LocationData::fromGeoStamp(m_trackId, geoStamp);
    if (!m_points->savePoints(point))
        keepUnstored(point);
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

void DailyTrackInteractor::storeKeptPoints()
{
    QList<LocationData> refused;
    for (const LocationData &point : qAsConst(m_pendingUnstored)) {
        if (!m_points->savePoints(point))
            refused.append(point);
    }
    m_pendingUnstored = refused;
}

void DailyTrackInteractor::trySendDailyTrackPoint(const QList<LocationData> &newPoints)
{
    // Points go out only under the sign-in of the account that recorded them, never without one.
    const int account = signedInAccount();
    if (account == -1)
        return;
    const QList<LocationData> rows = m_points->getPoints();
    for (const LocationData &point : pointsOfTrack(newPoints, m_trackId)) {
        // A point not among the rows is kept like one the storage refused.
        if (!isStored(point, rows) && !isStored(point, m_pendingUnstored))
            keepUnstored(point);
    }
    if (m_sending) {
        // The rows are read again when this send is out; memory keeps what they do not hold.
        m_sendPending = true;
        return;
    }
    m_sendPending = false;
    // A point kept in memory moves to the table once the storage takes it again: nothing is out now
    // that could carry it twice.
    const bool hadKept = !m_pendingUnstored.isEmpty();
    if (hadKept)
        storeKeptPoints();
    const QList<LocationData> stored = pointsOfAccount(hadKept ? m_points->getPoints() : rows, account);
    const QList<LocationData> kept = pointsOfAccount(m_pendingUnstored, account);
    if (m_pendingUnstored.isEmpty())
        m_toldNotStored = false;
    QList<LocationData> body = stored + kept;
    if (body.isEmpty())
        return;
    // Offline they wait, and go when the network returns.
    if (m_network && !m_network->isNetworkAvailable())
        return;
    // In the order they were taken, whichever of them the table holds.
    std::stable_sort(body.begin(), body.end(),
                     [](const LocationData &a, const LocationData &b) { return a.time < b.time; });

    m_sending = true;
    const std::weak_ptr<bool> alive = m_alive;
    m_api->sendDailyTrack(
        DailyTrackGeoJsonRequest(body),
        [this, alive, stored, kept] {
            if (alive.expired())
                return;
            // Rows that cannot be deleted stay and go once more: the server has them already.
            if (!m_points->deletePoints(stored))
                qWarning() << "Accepted daily track points stay stored and are sent again";
            QList<LocationData> left;
            for (const LocationData &point : qAsConst(m_pendingUnstored)) {
                if (!isStored(point, kept))
                    left.append(point);
            }
            m_pendingUnstored = left;
            if (m_pendingUnstored.isEmpty())
                m_toldNotStored = false;
            forgetSentTracks(stored + kept);
            onSendFinished();
        },
        [this, alive](const QString &message) {
            qWarning().noquote() << "Sending geoposition for daily track error: " + message;
            if (!alive.expired())
                onSendFinished();
        });
}

void DailyTrackInteractor::forgetSentTracks(const QList<LocationData> &sent)
{
    // A track's points are all in the table or all set aside with their account's data: one the server has
    // just taken points of, with none left anywhere, has nothing more to send.
    QSet<int> withPoints;
    for (const LocationData &point : m_points->getPoints() + m_pendingUnstored)
        withPoints.insert(point.trackId);
    QSet<int> sentTracks;
    for (const LocationData &point : sent)
        sentTracks.insert(point.trackId);
    QList<int> done;
    for (const int trackId : qAsConst(sentTracks)) {
        if (trackId != m_trackId && !withPoints.contains(trackId))
            done.append(trackId);
    }
    if (!done.isEmpty())
        keptForRetry(m_settings->forgetDailyTracks(done), "forgetDailyTracks");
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
    return m_points->deletePoints(m_points->getPoints());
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

QList<LocationData> DailyTrackInteractor::pointsOfAccount(const QList<LocationData> &points, int accountId) const
{
    // A track without a recorded account (one an older version began) is nobody's: it waits, unsent.
    QHash<int, int> accounts;
    QList<LocationData> own;
    for (const LocationData &point : points) {
        auto account = accounts.constFind(point.trackId);
        if (account == accounts.constEnd())
            account = accounts.insert(point.trackId, m_settings->dailyTrackAccount(point.trackId));
        if (account.value() == accountId)
            own.append(point);
    }
    return own;
}
