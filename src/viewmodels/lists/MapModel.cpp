/*
 * Relays the geo manager's position and satellite state to the page, and separately remembers
 * where the map was left. Each new position goes first to the progress interactor and then out as
 * signals.
 */
#include "MapModel.h"

#include "device/position/GeoManager.h"
#include "interactors/progress/TaskProgressInteractor.h"

// The remembered map place starts at the geo manager's current position, until a setter moves it.
MapModel::MapModel(GeoManager *geoManager, TaskProgressInteractor *taskProgressInteractor, QObject *parent)
    : QObject(parent)
    , m_taskProgressInteractor(taskProgressInteractor)
    , m_geoManager(geoManager)
    , m_mapPositionLongitude(geoManager->longitude())
    , m_mapPositionLatitude(geoManager->latitude())
{
    connect(m_geoManager, &GeoManager::positionChanged, this, &MapModel::onCoordinateChanged);
    connect(m_geoManager, &GeoManager::isGpsStartedChanged, this, &MapModel::isGpsStartedChanged);
}

double MapModel::latitude() const
{
    return m_geoManager->latitude();
}

double MapModel::longitude() const
{
    return m_geoManager->longitude();
}

bool MapModel::isGpsStarted() const
{
    return m_geoManager->isGpsStarted();
}

bool MapModel::startGps()
{
    m_geoManager->startGps();
    // Asked again rather than assumed, since starting may not succeed.
    return m_geoManager->isGpsStarted();
}

void MapModel::stopGps()
{
    m_geoManager->stopGps();
}

void MapModel::onCoordinateChanged(GeoStamp geoStamp)
{
    m_taskProgressInteractor->onCoordinateChanged({geoStamp.latitude, geoStamp.longitude},
                                                  geoStamp.horizontalAccuracy);
    emit latitudeChanged(geoStamp.latitude);
    emit longitudeChanged(geoStamp.longitude);
}

void MapModel::forgetSignedInData()
{
    // Otherwise the map would open where the previous session had left it.
    m_mapPositionLatitude = m_geoManager->latitude();
    m_mapPositionLongitude = m_geoManager->longitude();
}
