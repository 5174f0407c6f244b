#pragma once

#include <QGeoCoordinate>
#include <QString>

/**
 * Constant-velocity smoothing of satellite fixes; the state is (longitude, latitude, their speeds).
 * The filter itself sits in a module loaded on first use, so that its libraries are mapped once
 * positioning runs and not while the program starts.
 */
class PositionKalmanFilter
{
public:
    explicit PositionKalmanFilter(double dt);
    ~PositionKalmanFilter();
    PositionKalmanFilter(const PositionKalmanFilter &) = delete;
    PositionKalmanFilter &operator=(const PositionKalmanFilter &) = delete;

    /** Loads the filter's module now, ahead of the first fix; false with the reason when it cannot. */
    static bool loadModule(QString &error);

    /** Smooths one fix into smoothed; false with the reason when the filter cannot run. */
    bool filter(double latitude, double longitude, QGeoCoordinate &smoothed, QString &error);

private:
    double m_dt;
    // Made by the module on the first fix; the filter's state starts there.
    void *m_state = nullptr;
};
