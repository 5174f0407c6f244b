/*
 * Keeps the current position and says whether it is up to date. Fixes from the Qt source have
 * priority: each one restarts a single-shot check timer and stops the cell timer. When that check
 * runs out, the position is estimated from visible cells and an offline table, at once and then
 * periodically until the next fix. Both ways write the same m_geoStamp, while separate flags
 * record which of them is current. The last position and times are read from the settings at
 * construction and written back at destruction.
 */
#include "GeoManager.h"

#include "common/utils/FileUtils.h"
#include "common/utils/GeoUtils.h"
#include "storage/settings/SettingsStore.h"

#include <QDebug>
#include <QDir>
#include <QGeoPositionInfo>

GeoManager::GeoManager(SettingsStore *settings, QObject *parent, const GeoManagerOptions &options)
    : QObject(parent)
    , m_settings(settings)
    , m_clock(options.clock)
    , m_cellActualMs(options.cellActualMs)
    , m_cellManager(options.clock, options.cellTiming)
    , m_qtGeoSource(options.sourceIntervalMs, nullptr, options.sourceFactory)
    , m_androidGeoSource(options.sourceIntervalMs)
{
    if (!QMetaType::isRegistered(QMetaType::type("QGeoPositionInfo")))
        qRegisterMetaType<QGeoPositionInfo>("QGeoPositionInfo");
    if (!QMetaType::isRegistered(QMetaType::type("GeoStamp")))
        qRegisterMetaType<GeoStamp>("GeoStamp");

    // One position per fix, as the device gave it: tracks, answers and the conference store and send
    // what arrives here, and the smoothed estimate is neither a fix of its own nor the device's digits.
    connect(&m_qtGeoSource, &QtGeoSource::positionUpdated, this, &GeoManager::onUpdatePositionBySource);
    connect(&m_qtGeoSource, &QtGeoSource::restartCheckTimer, this, &GeoManager::onRestartCheckTimer);
    // The source counted as started until the error, hence true as the earlier state. If the cell
    // timer is still running, tracking goes on and no change is reported.
    connect(&m_qtGeoSource, &QtGeoSource::stoppedOnError, this, [this] { reportGpsStarted(true); });

    // The stored position first: a source may deliver its first fix while it starts.
    m_geoStamp = m_settings->lastGeoStamp();
    m_lastGpsSystemTimestamp = m_settings->lastGpsSystemTimestamp();
    m_lastCellSystemTimestamp = m_settings->lastCellSystemTimestamp();
    if (options.startSourceAtOnce)
      startGps();

    loadOfflineCells(options.cellDataDir.isEmpty() ? offlineGeoDataDir() : options.cellDataDir);

    connect(&m_gpsCheckTimer, &QTimer::timeout, this, &GeoManager::invalidateGps);
    m_gpsCheckTimer.setInterval(options.gpsCheckIntervalMs);
    // A single shot marks the fix as outdated once; the next fix starts the timer again.
    m_gpsCheckTimer.setSingleShot(true);
    connect(&m_cellTimer, &QTimer::timeout, this, &GeoManager::updateCellGeoData);
    m_cellTimer.setInterval(options.cellIntervalMs);
}

GeoManager::~GeoManager()
{
    keptForRetry(m_settings->setLastGeoStamp(m_geoStamp), "setLastGeoStamp");
    keptForRetry(m_settings->setLastGpsSystemTimestamp(m_lastGpsSystemTimestamp), "setLastGpsSystemTimestamp");
    keptForRetry(m_settings->setLastCellSystemTimestamp(m_lastCellSystemTimestamp), "setLastCellSystemTimestamp");
}

void GeoManager::loadOfflineCells(const QString &folder)
{
    const QDir directory(folder);
    // QDir::Time sorts the newest file first, so with several tables the most recently modified
    // one is loaded.
    const QStringList files = directory.entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Time);
    if (files.isEmpty()) {
        qWarning() << "Can not find offline geo data file in" << directory.path();
        // Without a table no cell can be placed, so only fixes from the source can move the
        // position.
        return;
    }
    const QString path = directory.filePath(files.first());
    m_isOfflineDataLoaded = m_offlineGeoProvider.readBinFile(path.toUtf8().toStdString());
    if (m_isOfflineDataLoaded)
        qInfo() << "Offline geo data file is loaded";
    else
        qWarning() << "Can not load offline geo data file:" << path;
}

double GeoManager::distanceTo(double latitude, double longitude) const
{
    // Measures from the last known position, which may be the stored one or a cell estimate.
    return geoDistance(m_geoStamp.latitude, m_geoStamp.longitude, latitude, longitude);
}

bool GeoManager::isGpsStarted() const
{
    // The cell timer counts as well, so tracking is still reported as started while only cell
    // estimates are being made.
    return m_qtGeoSource.isStarted() || m_androidGeoSource.isStarted() || m_cellTimer.isActive();
}

// Callers take the state before they act and pass it in; the signal goes out only if the action
// changed the overall result.
void GeoManager::reportGpsStarted(bool before)
{
    const bool after = isGpsStarted();
    if (after == before)
        return;
    qInfo() << "Gps tracking -" << (after ? "started" : "stoped");
    emit isGpsStartedChanged(after);
}

void GeoManager::startGps()
{
    const bool before = isGpsStarted();
    m_qtGeoSource.start();
    reportGpsStarted(before);
}

void GeoManager::stopGps()
{
    qInfo() << "Stop GPS";
    const bool before = isGpsStarted();
    m_qtGeoSource.stop();
    // With both flags on, this first call emits true, because the cell flag still holds, and the
    // next one emits false.
    setGpsActual(false);
    setCellActual(false);
    m_gpsCheckTimer.stop();
    // The cell timer must stop before the report below, as isGpsStarted would otherwise still be
    // true.
    m_cellTimer.stop();
    reportGpsStarted(before);
}

void GeoManager::setMinDistance(int metres)
{
    m_qtGeoSource.setMinDistance(metres);
}

void GeoManager::resetLastCoordinate()
{
    m_qtGeoSource.resetLastCoordinate();
}

// A flag that turns on says true; one that turns off says what the other flag still holds.
void GeoManager::setGpsActual(bool actual)
{
    if (m_isGpsActual == actual)
        return;
    m_isGpsActual = actual;
    emit isActualChanged(actual ? true : m_isCellActual);
}

void GeoManager::setCellActual(bool actual)
{
    if (m_isCellActual == actual)
        return;
    m_isCellActual = actual;
    emit isActualChanged(actual ? true : m_isGpsActual);
}

void GeoManager::onRestartCheckTimer()
{
    emit restartCheckTimer();
}

void GeoManager::onUpdatePositionBySource(const GeoStamp &geoStamp)
{
    m_lastGpsSystemTimestamp = m_clock();
    // The position is stored before the signals go out, so a slot that reads it back gets the new
    // one.
    m_geoStamp = geoStamp;
    setGpsActual(true);
    emit positionChanged(m_geoStamp);
    // Starting a running timer begins its interval anew, so invalidateGps runs only after a full
    // interval without a fix.
    m_gpsCheckTimer.start();
    m_cellTimer.stop();
}

void GeoManager::invalidateGps()
{
    setGpsActual(false);
    // Called directly because the timer would give its first estimate only after one whole
    // interval.
    updateCellGeoData();
    m_cellTimer.start();
}

// Estimates the position as the mean of the known cells' coordinates, weighted by signal strength.
// It needs at least one cell that is in the table and has a positive strength.
void GeoManager::updateCellGeoData()
{
    const QDateTime now = m_clock();
    struct Placed
    {
        double weight;
        CellCoords coords;
    };
    QList<Placed> placed;
    double sum = 0;
    const auto cells = m_cellManager.cells();
    for (const CellTowerInfo &cell : cells) {
        const UniqueCellId id(UniqueCellId::radioFromString(cell.radio.toUtf8().toStdString()), cell.mcc, cell.mnc,
                              cell.area, cell.cell);
        const auto coords = m_offlineGeoProvider.getOneCellCoords(id);
        // A cell that the table does not know has no place and takes no part in the mean.
        if (!coords)
            continue;
        // A strength of 0 or below is no signal at all, not a huge one.
        const double weight = cell.signalStrength > 0 ? double(cell.signalStrength) : 0.0;
        placed.append({weight, *coords});
        sum += weight;
    }

    // No usable cell was found, and dividing by this sum would be meaningless. The last position
    // stays, and the cell flag is cleared only once the last estimate is older than
    // m_cellActualMs, so a short gap does not toggle it.
    if (sum == 0) {
        if (m_lastCellSystemTimestamp.isValid() && m_lastCellSystemTimestamp.msecsTo(now) > m_cellActualMs)
            setCellActual(false);
        return;
    }

    double latitude = 0;
    double longitude = 0;
    // Strengths of 30 at latitude 50 and 10 at latitude 54 give a sum of 40 and shares of 0.75 and
    // 0.25, so the latitude is 37.5 + 13.5 = 51.
    for (const Placed &cell : qAsConst(placed)) {
        latitude += cell.weight / sum * cell.coords.lat;
        longitude += cell.weight / sum * cell.coords.lon;
    }
    m_lastCellSystemTimestamp = now;
    // The estimate carries the time of calculation and has zero for accuracy and speed, which
    // cells do not provide here.
    m_geoStamp = GeoStamp(now, latitude, longitude, 0, 0);
    setCellActual(true);
    emit positionChanged(m_geoStamp);
    emit latitudeChanged();
    emit longitudeChanged();
}
