#pragma once

#include <QGeoCoordinate>

#include <opencv2/video/tracking.hpp>

/** Constant-velocity smoothing of satellite fixes; the state is (longitude, latitude, their speeds). */
class PositionKalmanFilter
{
public:
    explicit PositionKalmanFilter(double dt);

    QGeoCoordinate filter(double latitude, double longitude);

private:
    double m_dt;
    cv::KalmanFilter m_filter;
    cv::Mat m_measurement;
    // The filter starts at rest on its first fix instead of drifting in from (0, 0).
    bool m_started = false;
};
