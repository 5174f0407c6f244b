/*
 * Keeps the points of the daily track in memory for the page, passes positions from GeoManager to
 * the interactor, and watches how old the last satellite fix is. A position goes through
 * updateTrack() to the interactor, and the rows stored come back through pointStored into
 * m_points, whose last entry becomes m_lastPoint. The watch is separate: restartCheckTimer moves
 * m_lastFixAt, while m_checkTimer compares it with the clock and publishes a notification when the
 * fix is too old. A last point of 0, 0 means that no position is known.
 */
#include "viewmodels/lists/account/DailyTrackModel.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "device/position/GeoManager.h"
#include "interactors/DailyTrackInteractor.h"
#include "platform/nemo/Notification.h"

#include <QDebug>
#include <QElapsedTimer>

namespace {

// Apart from the info service's notifications, which use 1.
constexpr uint noGpsNotificationId = 2;
// The same length as the default check interval, so with that timing a reminder expires at about
// the time the next check may publish another.
constexpr int noGpsExpireMs = 180000;

qint64 monotonicMs()
{
    // The clock starts at the first call and is shared by later ones, so readings count from there
    // and are not negative; this leaves -1 free to mean "no fix yet" in m_lastFixAt.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

DailyTrackModel::DailyTrackModel(InfoConnectionsModel *infoConnectionsModel, GeoManager *geoManager,
                                 DailyTrackInteractor *dailyTrackInteractor, GlobalRouter *router, QObject *parent,
                                 const DailyTrackTiming &timing)
    : QObject(parent)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_geoManager(geoManager)
    , m_dailyTrackInteractor(dailyTrackInteractor)
    , m_router(router)
    , m_timing(timing)
    , m_checkTimer(this)
{
    // Calling an empty std::function throws, so the clock has to be in place before
    // applyAccountType() below can start the check timer.
    if (!m_timing.elapsedClock)
        m_timing.elapsedClock = monotonicMs;
    m_points = m_dailyTrackInteractor->getStoredPoints();
    connect(m_geoManager, &GeoManager::positionChanged, this, &DailyTrackModel::updateTrack);
    connect(m_geoManager, &GeoManager::restartCheckTimer, this, &DailyTrackModel::onRestartCheckTimer);
    // The last place is taken from the stored points, so a recording resumed after a restart has a
    // position for its start or end mark.
    if (!m_points.isEmpty())
        m_lastPoint = m_points.last();
    connect(&m_checkTimer, &QTimer::timeout, this, &DailyTrackModel::checkTimeFromLastPoint);
    connect(m_dailyTrackInteractor, &DailyTrackInteractor::switchCheckGPStimer, this,
            &DailyTrackModel::switchCheckGPStimer);
    connect(m_dailyTrackInteractor, &DailyTrackInteractor::resetLastPoint, this, &DailyTrackModel::resetLastPoint);
    connect(m_dailyTrackInteractor, &DailyTrackInteractor::trackNotStored, m_infoConnectionsModel,
            &InfoConnectionsModel::showErrorMessageUi);
    connect(m_dailyTrackInteractor, &DailyTrackInteractor::pointsOfNoAccount, m_infoConnectionsModel,
            &InfoConnectionsModel::showWarningMessageUi);
    connect(m_dailyTrackInteractor, &DailyTrackInteractor::pointStored, this, &DailyTrackModel::onPointStored);
    connect(m_dailyTrackInteractor, &DailyTrackInteractor::storedPointsChanged, this, &DailyTrackModel::reloadPoints);
    // Comes after the connections, so that whatever the interactor emits while tracking is
    // switched here reaches this object.
    applyAccountType();
}

void DailyTrackModel::applyAccountType()
{
    // Only a signed-in inspector records: the agent of a sign-out stays stored for the next sign-in.
    if (m_dailyTrackInteractor->isInspectorAccount() && m_dailyTrackInteractor->signedInAccount() != -1)
        m_dailyTrackInteractor->startTracking();
    else
        m_dailyTrackInteractor->stopTracking();
    // After a sign-in the table may be another account's data given back.
    reloadPoints();
    // Brings the timer in line with the tracking state just set, whether or not the interactor
    // emitted switchCheckGPStimer.
    switchCheckGPStimer();
}

void DailyTrackModel::reloadPoints()
{
    m_points = m_dailyTrackInteractor->getStoredPoints();
}

void DailyTrackModel::onPointStored(const LocationData &point)
{
    m_points.append(point);
}

void DailyTrackModel::dropStoredPoints()
{
    // A failed removal is told to the user, but the points in memory and the last position are
    // dropped all the same, so the previous user's track is no longer shown.
    if (!m_dailyTrackInteractor->clearStoredPoints())
        m_infoConnectionsModel->showErrorMessageUi(tr("Не удалось удалить точки трека дня с устройства"));
    m_points.clear();
    resetLastPoint();
}

void DailyTrackModel::enableDailyTrack(bool enable)
{
    // The order matters: the finish flag is set before the closing point is added, and the point
    // is added while tracking still runs. Stopping first would hand the interactor a point of a
    // recording already over.
    if (!enable) {
        m_checkTimer.stop();
        m_dailyTrackInteractor->setIsFinishPoint(true);
        addPointAtLastPosition();
        m_dailyTrackInteractor->stopTracking();
        m_infoConnectionsModel->showInfoMessageUi(tr("Запись трека дня выключена"));
        return;
    }
    // The sensor, the permission and the running service are checked in turn; the first one
    // lacking ends the call with tracking not started, and the user has to switch it on again.
    if (!GeoManager::isGpsEnabled()) {
        m_infoConnectionsModel->showInfoMessageUi(tr("Включите GPS на устройстве перед записью трека дня"));
        m_router->openLocationSettings();
        return;
    }
    if (!GeoManager::isLocationPermissionGranted()) {
        m_infoConnectionsModel->showInfoMessageUi(tr("Дайте разрешение на использование GPS перед записью трека дня"));
        m_router->requestLocationPermission();
        return;
    }
    if (!m_geoManager->isGpsStarted()) {
        m_infoConnectionsModel->showInfoMessageUi(tr("Обнаружены проблемы с сервисом GPS. Попробуйте подождать "
                                                     "инициализации сервиса или перезапустите приложение"));
        return;
    }
    startCheckTimer();
    // Empties the shown list only: the stored rows are not touched, and m_lastPoint survives,
    // which lets addPointAtLastPosition() mark the start below.
    m_points.clear();
    m_dailyTrackInteractor->startTracking();
    addPointAtLastPosition();
    m_infoConnectionsModel->showInfoMessageUi(tr("Запись трека дня включена\nУбедитесь, что GPS датчик включен\n"
                                                 "Если датчик отключен, запись трека дня невозможна"));
}

bool DailyTrackModel::isDailyTrackEnabled() const
{
    return m_dailyTrackInteractor->isEnabled();
}

double DailyTrackModel::latitude(int index) const
{
    // The 0 returned for a bad index looks like a real coordinate, so callers should keep to
    // indexes below pointsCount().
    if (index < 0 || index >= m_points.size()) {
        qWarning() << "Daily track point out of range:" << index;
        return 0;
    }
    return m_points.at(index).latitude;
}

double DailyTrackModel::longitude(int index) const
{
    if (index < 0 || index >= m_points.size()) {
        qWarning() << "Daily track point out of range:" << index;
        return 0;
    }
    return m_points.at(index).longitude;
}

void DailyTrackModel::updateTrack(GeoStamp geoStamp)
{
    // Without a last position this is the first point of the recording, so the notification comes
    // then and not again at later positions, until resetLastPoint() clears the place.
    if (m_dailyTrackInteractor->isEnabled() && !hasLastPosition())
        m_infoConnectionsModel->showSystemNotification(QStringLiteral("Ведется запись трека дня"));
    // The rows it stores come back through pointStored: a position never reads the whole waiting table.
    m_dailyTrackInteractor->addTrackPoint(geoStamp);
    if (m_points.isEmpty())
        return;
    // Follows the end of the list, not geoStamp: if the interactor stored nothing for this
    // position, the last point stays as it was and the signals are still emitted.
    m_lastPoint = m_points.last();
    emit lastTrackPointChanged();
    emit answerLiveDataChanged();
}

void DailyTrackModel::checkTimeFromLastPoint()
{
    // With an interval of 180000 and the last fix at 60000, a check at 240000 is silent (exactly
    // 180000 old) and one at 240001 notifies. A negative fix time notifies at once.
    if (m_lastFixAt >= 0 && m_timing.elapsedClock() - m_lastFixAt <= m_timing.checkIntervalMs)
        return;
    // The fix time is not restarted: the reminder comes at every check until the satellites answer.
    publishNoGpsNotification();
}

void DailyTrackModel::onRestartCheckTimer()
{
    // Only the fix time moves; m_checkTimer keeps its own rhythm, so frequent fixes cannot
    // postpone the checks.
    m_lastFixAt = m_timing.elapsedClock();
}

void DailyTrackModel::switchCheckGPStimer()
{
    if (m_dailyTrackInteractor->isEnabled())
        startCheckTimer();
    else
        m_checkTimer.stop();
}

void DailyTrackModel::resetLastPoint()
{
    m_lastPoint.latitude = 0;
    m_lastPoint.longitude = 0;
}

void DailyTrackModel::startCheckTimer()
{
    // Starting a running QTimer begins its interval anew. The fix time is set to now as well,
    // which gives the satellites one full interval before a reminder is due.
    m_checkTimer.start(m_timing.checkIntervalMs);
    m_lastFixAt = m_timing.elapsedClock();
}

void DailyTrackModel::addPointAtLastPosition()
{
    // Before the first point of a user there is no place: 0, 0 would be stored and sent as a real one.
    if (!hasLastPosition())
        return;
    // The old place gets the present time and takes the same road as a real position, so the mark
    // is stored and shown like other points.
    updateTrack(GeoStamp(QDateTime::currentDateTime(), m_lastPoint.latitude, m_lastPoint.longitude, 0, 0));
}

bool DailyTrackModel::hasLastPosition() const
{
    // One coordinate other than 0 is enough: 0, 37.5 counts as a position, and just the exact pair
    // 0, 0 does not.
    return m_lastPoint.latitude != 0 || m_lastPoint.longitude != 0;
}

void DailyTrackModel::publishNoGpsNotification()
{
    Notification notification;
    // A fixed id makes a repeated reminder replace the one before it instead of piling up.
    notification.setReplacesId(noGpsNotificationId);
    notification.setAppName(tr("Телварион"));
    notification.setSubText(QStringLiteral("Трек дня"));
    notification.setSummary(QStringLiteral("Нет данных от GPS"));
    notification.setPreviewBody(QStringLiteral("Проверьте включен ли датчик GPS"));
    notification.setBody(
        QStringLiteral("Проверьте включен ли датчик GPS. Если датчик отключен, запись трека дня невозможна"));
    notification.setIsTransient(false);
    notification.setItemCount(1);
    notification.setRemoteActions({InfoConnectionsModel::openAppAction()});
    notification.setUrgency(Notification::Normal);
    notification.setExpireTimeout(noGpsExpireMs);
    notification.publish();
}
