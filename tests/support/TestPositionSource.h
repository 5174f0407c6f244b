/*
 * Lets a test play the receiver: it pushes fixes and errors in by direct calls, and listeners get
 * them through the usual signals. Starting and stopping only flip a flag the test can read; they
 * neither produce fixes nor hold back delivered ones.
 */
#pragma once

#include <QGeoPositionInfoSource>

/** A positioning source the test feeds by hand, in place of the satellite receiver. */
class TestPositionSource : public QGeoPositionInfoSource
{
    Q_OBJECT

public:
    explicit TestPositionSource(QObject *parent)
        : QGeoPositionInfoSource(parent)
    {
    }

    QGeoPositionInfo lastKnownPosition(bool = false) const override { return m_last; }
    PositioningMethods supportedPositioningMethods() const override { return SatellitePositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return m_error; }

    void deliver(const QGeoPositionInfo &info)
    {
        /* Stored before the signal, so a slot that asks for the last known position already gets
           this fix. */
        m_last = info;
        emit positionUpdated(info);
    }
    void fail(Error error)
    {
        /* Stays set until the next failure replaces it; a later fix does not clear it. */
        m_error = error;
        /* Qualified because the parameter hides the signal of the same name. */
        emit QGeoPositionInfoSource::error(error);
    }

    /** A fix at the given place, now, with or without accuracy and speed. */
    static QGeoPositionInfo fix(double latitude, double longitude, bool withAttributes = true)
    {
        QGeoPositionInfo info(QGeoCoordinate(latitude, longitude), QDateTime::currentDateTime());
        if (withAttributes) {
            info.setAttribute(QGeoPositionInfo::HorizontalAccuracy, 12.5);
            info.setAttribute(QGeoPositionInfo::GroundSpeed, 1.5);
        }
        return info;
    }

    bool running = false;

public slots:
    void startUpdates() override { running = true; }
    void stopUpdates() override { running = false; }
    void requestUpdate(int = 0) override {}

private:
    QGeoPositionInfo m_last;
    Error m_error = NoError;
};
