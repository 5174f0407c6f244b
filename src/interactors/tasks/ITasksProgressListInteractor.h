#pragma once

#include <tuple>

/** The last map position asked for, which the opened-tasks screen compares its new position with. */
class ITasksProgressListInteractor
{
public:
    /** Latitude, longitude and zoom. */
    using Location = std::tuple<double, double, double>;

    virtual ~ITasksProgressListInteractor() = default;

    virtual Location currentLocation() const = 0;
    virtual void proceedNewLocations(double latitude, double longitude, double zoom) = 0;
    virtual void proceedCurrentLocation() = 0;
    virtual void setLastLocation(const Location &location) = 0;
    virtual Location lastLocation() const = 0;
};
