#include "KalmanFilterModule.h"

#include <opencv2/video/tracking.hpp>

#include <cstdio>
#include <exception>

namespace {

/** Constant-velocity smoothing of satellite fixes; the state is (longitude, latitude, their speeds). */
class OpenCvKalmanFilter
{
public:
    explicit OpenCvKalmanFilter(double dt)
        : m_measurement(cv::Mat::zeros(2, 1, CV_32F))
    {
        m_filter.init(4, 2, 0, CV_32F);
        const auto step = static_cast<float>(dt);
        m_filter.transitionMatrix = (cv::Mat_<float>(4, 4) << 1, 0, step, 0, 0, 1, 0, step, 0, 0, 1, 0, 0, 0, 0, 1);
        cv::setIdentity(m_filter.measurementMatrix);
        cv::setIdentity(m_filter.processNoiseCov, cv::Scalar::all(1e-4));
        cv::setIdentity(m_filter.measurementNoiseCov, cv::Scalar::all(0.0007f));
        cv::setIdentity(m_filter.errorCovPost, cv::Scalar::all(0.1));
    }

    void filter(double latitude, double longitude, double *smoothedLatitude, double *smoothedLongitude)
    {
        if (!m_started) {
            m_started = true;
            m_filter.statePost = (cv::Mat_<float>(4, 1) << static_cast<float>(longitude),
                                  static_cast<float>(latitude), 0.f, 0.f);
        }
        m_filter.predict();
        m_measurement.at<float>(0) = static_cast<float>(longitude);
        m_measurement.at<float>(1) = static_cast<float>(latitude);
        const cv::Mat estimate = m_filter.correct(m_measurement);
        *smoothedLatitude = estimate.at<float>(1);
        *smoothedLongitude = estimate.at<float>(0);
    }

private:
    cv::KalmanFilter m_filter;
    cv::Mat m_measurement;
    // The filter starts at rest on its first fix instead of drifting in from (0, 0).
    bool m_started = false;
};

void writeError(const std::exception &exception, char *error, int errorSize)
{
    if (error && errorSize > 0)
        std::snprintf(error, static_cast<size_t>(errorSize), "%s", exception.what());
}

} // namespace

// Nothing thrown in here crosses into the program: every failure comes back as a text.
extern "C" __attribute__((visibility("default"))) void *telvarion_kalman_create(double dt, char *error, int errorSize)
{
    try {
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
        static_cast<OpenCvKalmanFilter *>(filter)->filter(latitude, longitude, smoothedLatitude, smoothedLongitude);
        return true;
    } catch (const std::exception &exception) {
        writeError(exception, error, errorSize);
        return false;
    }
}
