/*
 * Hands the map position back and forth between callers and the settings store, keeping no copy of
 * its own. Both getters make the same settings read.
 */
#include "TasksProgressListInteractor.h"

#include "storage/settings/SettingsStore.h"

TasksProgressListInteractor::TasksProgressListInteractor(SettingsStore *settings) : m_settings(settings) {}

ITasksProgressListInteractor::Location TasksProgressListInteractor::currentLocation() const
{
    return m_settings->location();
}

void TasksProgressListInteractor::proceedNewLocations(double, double, double) {}

void TasksProgressListInteractor::proceedCurrentLocation()
{
    double latitude = 0.0;
    double longitude = 0.0;
    double zoom = 0.0;
    // The tuple holds latitude, longitude and zoom in that order. All three are doubles, so a swap
    // would compile unnoticed.
    std::tie(latitude, longitude, zoom) = m_settings->location();
    // A virtual call: in this class it ends in the empty body above.
    proceedNewLocations(latitude, longitude, zoom);
}

void TasksProgressListInteractor::setLastLocation(const Location &location)
{
    keptForRetry(m_settings->setLocation(std::get<0>(location), std::get<1>(location), std::get<2>(location)), "setLocation");
}

ITasksProgressListInteractor::Location TasksProgressListInteractor::lastLocation() const
{
    return m_settings->location();
}
