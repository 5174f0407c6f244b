/*
 * Collects track points in a list from two sides: addPoint() takes positions handed in from
 * outside, and a timer calls addCurrentPosition() to sample the position service. onReplyTrack()
 * empties the list and goes on to onResumeTrack(), which starts recording once its checks pass.
 * onStopTrack() and onUpdateDisabled() end the recording but keep the points, while forgetTrack()
 * drops them as well.
 */
#include "SimpleGeoTrackModel.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "device/position/GeoManager.h"
#include "device/track/TrackManager.h"

#include <QDebug>

SimpleGeoTrackModel::SimpleGeoTrackModel(std::optional<int> minDistance, std::optional<int> timerInterval,
                                         TrackManager *trackManager, GeoManager *geoManager,
                                         InfoConnectionsModel *infoModel, GlobalRouter *router)
    : m_trackManager(trackManager)
    , m_geoManager(geoManager)
    , m_infoModel(infoModel)
    , m_router(router)
    , m_minDistance(minDistance)
    , m_timerInterval(timerInterval)
{
    setObjectName(QStringLiteral("SimpleGeoTrackModel"));
    // The distance is set on the position service itself, not kept to this model; without a value
    // the service's setting stays as it is.
    if (m_minDistance)
        m_geoManager->setMinDistance(*m_minDistance);
    if (m_timerInterval)
        m_timer.setInterval(*m_timerInterval);
    connect(&m_timer, &QTimer::timeout, this, &SimpleGeoTrackModel::addCurrentPosition);
}

// The track manager must outlive this object once a subscription was made, since it is called
// here.
SimpleGeoTrackModel::~SimpleGeoTrackModel()
{
    if (m_trackModelId != -1)
        m_trackManager->unsubscribeTrackModel(m_trackModelId);
}

double SimpleGeoTrackModel::latitude(int index) const
{
    // An index out of range gives 0, which is also a real latitude, so callers should check
    // against pointsCount().
    return index >= 0 && index < m_points.size() ? m_points.at(index).latitude : 0;
}

double SimpleGeoTrackModel::longitude(int index) const
{
    return index >= 0 && index < m_points.size() ? m_points.at(index).longitude : 0;
}

double SimpleGeoTrackModel::lastLatitude() const
{
    return m_points.isEmpty() ? 0 : m_points.last().latitude;
}

double SimpleGeoTrackModel::lastLongitude() const
{
    return m_points.isEmpty() ? 0 : m_points.last().longitude;
}

void SimpleGeoTrackModel::addPoint(const TrackPoint &point)
{
    m_points.append(point);
}

// A tick without an actual position adds nothing, leaving a gap instead of a stale point. The time
// is cut to whole seconds: 1999 ms becomes 1.
void SimpleGeoTrackModel::addCurrentPosition()
{
    if (!m_geoManager->isActual())
        return;
    // The time of the last fix, not of this step: no fix, no newer time.
    m_points.append(TrackPoint(0, ComponentIdItem(), m_geoManager->latitude(), m_geoManager->longitude(),
                               m_geoManager->gpsTimestamp().toMSecsSinceEpoch() / 1000, 0,
                               float(m_geoManager->horizontalAccuracy()), false));
}

// The first check that fails tells the user and returns before the subscription, the recording
// flag or the timer is touched.
void SimpleGeoTrackModel::onResumeTrack()
{
    qInfo() << "Continue writing the track";
    if (!GeoManager::isGpsEnabled()) {
        m_infoModel->showInfoMessageUi(tr("Включите GPS на устройстве"));
        m_router->openLocationSettings();
        return;
    }
    if (!GeoManager::isLocationPermissionGranted()) {
        m_infoModel->showInfoMessageUi(tr("Дайте разрешение на использование GPS"));
        m_router->requestLocationPermission();
        return;
    }
    if (!m_geoManager->isGpsStarted()) {
        m_infoModel->showInfoMessageUi(tr("Обнаружены проблемы с сервисом GPS. Попробуйте подождать "
                                          "инициализации сервиса или перезапустите приложение"));
        return;
    }
    const int id = m_trackManager->subscribeTrackModel(this);
    if (id != -1)
        m_trackModelId = id;
    // isTrackRecording() also wants an id other than -1, so this flag alone does not report a
    // recording if no subscription was ever given.
    m_isRecording = true;
    if (m_timerInterval)
        m_timer.start();
    // An empty track gets its first point now instead of one interval later; a track that already
    // has points waits for the next one.
    if (m_geoManager->isActual() && m_points.isEmpty())
        addCurrentPosition();
}

void SimpleGeoTrackModel::onReplyTrack()
{
    qInfo() << "Start writing the new track";
    // Cleared first, so that onResumeTrack() finds an empty list and can add the current position
    // at once.
    m_points.clear();
    onResumeTrack();
}

void SimpleGeoTrackModel::onStopTrack()
{
    qInfo() << "Stop write track";
    if (m_trackModelId != -1)
        m_trackManager->unsubscribeTrackModel(m_trackModelId);
    m_isRecording = false;
    if (m_timerInterval)
        m_timer.stop();
}

void SimpleGeoTrackModel::onUpdateDisabled()
{
    // Unlike onStopTrack(), this leaves the subscription alone.
    m_isRecording = false;
    if (m_timerInterval)
        m_timer.stop();
}

void SimpleGeoTrackModel::forgetTrack()
{
    // Without the stop, a running timer would soon fill the emptied list again.
    onStopTrack();
    m_points.clear();
}
