/*
 * Smooths position fixes with an OpenCV Kalman filter and exposes it through three C functions
 * that work on an opaque handle. A caller creates the handle with a time step, passes each fix to
 * telvarion_kalman_filter, and finally destroys it. The filter object carries its state from call
 * to call, so fixes must arrive in order and each track needs a handle of its own.
 */
#include "KalmanFilterModule.h"

#include <opencv2/video/tracking.hpp>

#include <cstdio>
#include <exception>

namespace {

/**
 * Constant-velocity smoothing of satellite fixes; the state is (longitude, latitude, their speeds), in
 * double precision: single precision resolves a latitude near 55 degrees only to about 0.4 m.
 */
class OpenCvKalmanFilter
{
public:
    explicit OpenCvKalmanFilter(double dt)
        : m_measurement(cv::Mat::zeros(2, 1, CV_64F))
    {
        // init allocates and resets the matrices, so it has to come before the assignments below.
        m_filter.init(4, 2, 0, CV_64F);
        // Each predict adds speed times dt to the position, whatever time really passed between
        // two calls.
        m_filter.transitionMatrix = (cv::Mat_<double>(4, 4) << 1, 0, dt, 0, 0, 1, 0, dt, 0, 0, 1, 0, 0, 0, 0, 1);
        // On this 2x4 matrix the identity picks longitude and latitude out of the state; speeds
        // are not measured but inferred.
        cv::setIdentity(m_filter.measurementMatrix);
        cv::setIdentity(m_filter.processNoiseCov, cv::Scalar::all(1e-4));
        cv::setIdentity(m_filter.measurementNoiseCov, cv::Scalar::all(0.0007));
        cv::setIdentity(m_filter.errorCovPost, cv::Scalar::all(0.1));
    }

    void filter(double latitude, double longitude, double *smoothedLatitude, double *smoothedLongitude)
    {
        if (!m_started) {
            m_started = true;
            // With zero speed the prediction equals the first fix, so the first result is that fix
            // unchanged.
            m_filter.statePost = (cv::Mat_<double>(4, 1) << longitude, latitude, 0.0, 0.0);
        }
        m_filter.predict();
        // The order must match the state: longitude at 0, latitude at 1.
        m_measurement.at<double>(0) = longitude;
        m_measurement.at<double>(1) = latitude;
        const cv::Mat estimate = m_filter.correct(m_measurement);
        *smoothedLatitude = estimate.at<double>(1);
        *smoothedLongitude = estimate.at<double>(0);
    }

private:
    cv::KalmanFilter m_filter;
    cv::Mat m_measurement;
    // The filter starts at rest on its first fix instead of drifting in from (0, 0).
    bool m_started = false;
};

void writeError(const std::exception &exception, char *error, int errorSize)
{
    // snprintf cuts a long text to the buffer and still ends it with a zero.
    if (error && errorSize > 0)
        std::snprintf(error, static_cast<size_t>(errorSize), "%s", exception.what());
}

} // namespace

// Nothing thrown in here crosses into the program: every failure comes back as a text.
extern "C" __attribute__((visibility("default"))) void *telvarion_kalman_create(double dt, char *error, int errorSize)
{
    try {
        // The caller owns the handle and must give it back to telvarion_kalman_destroy.
        return new OpenCvKalmanFilter(dt);
    } catch (const std::exception &exception) {
        writeError(exception, error, errorSize);
        return nullptr;
    }
}

extern "C" __attribute__((visibility("default"))) void telvarion_kalman_destroy(void *filter)
{
    delete static_cast<OpenCvKalmanFilter *>(filter);
}

extern "C" __attribute__((visibility("default"))) bool telvarion_kalman_filter(void *filter, double latitude,
                                                                              double longitude,
                                                                              double *smoothedLatitude,
                                                                              double *smoothedLongitude, char *error,
                                                                              int errorSize)
{
    try {
        // The results are written after the correction, so a throw from predict or correct leaves
        // them untouched.
        static_cast<OpenCvKalmanFilter *>(filter)->filter(latitude, longitude, smoothedLatitude, smoothedLongitude);
        return true;
    } catch (const std::exception &exception) {
        writeError(exception, error, errorSize);
        return false;
    }
}
