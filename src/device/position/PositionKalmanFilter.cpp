#include "PositionKalmanFilter.h"

PositionKalmanFilter::PositionKalmanFilter(double dt)
    : m_dt(dt)
    , m_measurement(cv::Mat::zeros(2, 1, CV_32F))
{
    m_filter.init(4, 2, 0, CV_32F);
    const auto step = static_cast<float>(m_dt);
    m_filter.transitionMatrix = (cv::Mat_<float>(4, 4) << 1, 0, step, 0, 0, 1, 0, step, 0, 0, 1, 0, 0, 0, 0, 1);
    cv::setIdentity(m_filter.measurementMatrix);
    cv::setIdentity(m_filter.processNoiseCov, cv::Scalar::all(1e-4));
    cv::setIdentity(m_filter.measurementNoiseCov, cv::Scalar::all(0.0007f));
    cv::setIdentity(m_filter.errorCovPost, cv::Scalar::all(0.1));
}

QGeoCoordinate PositionKalmanFilter::filter(double latitude, double longitude)
{
    if (!m_started) {
        m_started = true;
        m_filter.statePost = (cv::Mat_<float>(4, 1) << static_cast<float>(longitude), static_cast<float>(latitude),
                              0.f, 0.f);
    }
    m_filter.predict();
    m_measurement.at<float>(0) = static_cast<float>(longitude);
    m_measurement.at<float>(1) = static_cast<float>(latitude);
    const cv::Mat estimate = m_filter.correct(m_measurement);
    return QGeoCoordinate(estimate.at<float>(1), estimate.at<float>(0));
}
