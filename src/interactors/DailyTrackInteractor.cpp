#include "DailyTrackInteractor.h"

#include "api/track/DailyTrackGeoJsonRequest.h"
#include "device/position/GeoManager.h"
#include "network/ApiRepository.h"
#include "storage/repositories/DailyTrackRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QDebug>
#include <QUuid>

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
                                           DailyTrackRepository *points, GeoManager *geoManager)
    : m_api(api)
    , m_settings(settings)
    , m_points(points)
    , m_geoManager(geoManager)
    , m_trackId(settings->dailyTrackId())
{
    // Points held in memory are the signed-in account's: they never go out under the next one's sign-in.
    connect(settings->session(), &SignInSession::renewed, this, [this] {
        if (!m_pendingUnstored.isEmpty())
            qWarning() << m_pendingUnstored.size() << "unstored track points of the ended sign-in are dropped";
        m_pendingUnstored.clear();
        m_sendPending = false;
    });
}

void DailyTrackInteractor::startTracking()
{
    // Points the server has not accepted yet stay: the next upload sends them.
    m_geoManager->resetLastCoordinate();
    const int id = newTrackId();
    m_settings->setDailyTrackEnabled(true);
    m_settings->setDailyTrackIsStartPoint(true);
    m_settings->setDailyTrackIsFinishPoint(false);
    m_trackId = id;
    m_settings->setDailyTrackId(id);
}

void DailyTrackInteractor::stopTracking()
{
    m_settings->setDailyTrackIsFinishPoint(true);
    m_trackId = -1;
    m_settings->setDailyTrackId(-1);
    m_settings->setDailyTrackEnabled(false);
    emit switchCheckGPStimer();
}

void DailyTrackInteractor::addTrackPoint(GeoStamp geoStamp)
{
    if (!m_settings->isDailyTrackEnabled())
        return;
    const LocationData point = LocationData::fromGeoStamp(m_trackId, geoStamp);
    m_points->savePoints(point);
    trySendDailyTrackPoint({point});
}

void DailyTrackInteractor::trySendDailyTrackPoint(const QList<LocationData> &newPoints)
{
    const QList<LocationData> stored = m_points->getPoints();
    QList<LocationData> unstored;
    for (const LocationData &point : pointsOfTrack(newPoints, m_trackId)) {
        // A point whose insert failed is not among the rows: it goes out this once.
        if (!isStored(point, stored))
            unstored.append(point);
    }
    if (m_sending) {
        // The rows are read again when this send is out; only what they cannot hold is kept here.
        m_pendingUnstored += unstored;
        m_sendPending = true;
        return;
    }
    QList<LocationData> body = stored;
    for (const LocationData &point : qAsConst(m_pendingUnstored)) {
        if (!isStored(point, stored))
            body.append(point);
    }
    m_pendingUnstored.clear();
    m_sendPending = false;
    body += unstored;
    if (body.isEmpty())
        return;

    m_sending = true;
    const std::weak_ptr<bool> alive = m_alive;
    m_api->sendDailyTrack(
        DailyTrackGeoJsonRequest(body),
        [this, alive, body] {
            if (alive.expired())
                return;
            m_points->deletePoints(body);
            onSendFinished();
        },
        [this, alive](const QString &message) {
            qWarning().noquote() << "Sending geoposition for daily track error: " + message;
            if (!alive.expired())
                onSendFinished();
        });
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

void DailyTrackInteractor::clearStoredPoints()
{
    m_points->deletePoints(m_points->getPoints());
}

void DailyTrackInteractor::setIsStartPoint(bool startPoint)
{
    m_settings->setDailyTrackIsStartPoint(startPoint);
}

void DailyTrackInteractor::setIsFinishPoint(bool finishPoint)
{
    m_settings->setDailyTrackIsFinishPoint(finishPoint);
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
