#include "QtGeoSource.h"

#include <QDebug>

namespace {
// Beyond this the filter lags a real move: the fix itself is taken.
constexpr qreal maxSmoothingLagMetres = 70.0;

// Qt gives NaN for an attribute the fix lacks; the track tables and JSON want a number.
double attributeOrMinusOne(const QGeoPositionInfo &info, QGeoPositionInfo::Attribute attribute)
{
    return info.hasAttribute(attribute) ? info.attribute(attribute) : -1.0;
}

QDateTime fixTime(const QGeoPositionInfo &info)
{
    return info.timestamp().isValid() ? info.timestamp() : QDateTime::currentDateTime();
}
} // namespace

QGeoPositionInfoSource *QtGeoSource::createDefaultSource(QObject *parent)
{
    return QGeoPositionInfoSource::createDefaultSource(parent);
}

QtGeoSource::QtGeoSource(int interval, QObject *parent, const PositionSourceFactory &factory)
    : QObject(parent)
    , m_factory(factory)
    , m_interval(interval)
{
    if (!QMetaType::isRegistered(QMetaType::type("GeoStamp")))
        qRegisterMetaType<GeoStamp>("GeoStamp");
}

void QtGeoSource::start()
{
    qInfo() << "Available GPS sources:" << QGeoPositionInfoSource::availableSources();
    if (!m_source) {
        m_source = m_factory ? m_factory(this) : nullptr;
        if (!m_source) {
            stop();
            return;
        }
    }
    // A source's error state before it runs says nothing: Qt's NMEA source reports UnknownSourceError
    // until it has read its first sentence. Only what it reports once started counts.
    // A second start (the map page asks again) must not deliver every fix twice.
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, &QtGeoSource::updatePositionByInfo,
            Qt::UniqueConnection);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, &QtGeoSource::onPositionUpdated,
            Qt::UniqueConnection);
    connect(m_source, QOverload<QGeoPositionInfoSource::Error>::of(&QGeoPositionInfoSource::error), this,
            &QtGeoSource::sourceErrorReceived, Qt::UniqueConnection);
    // The smoothing filter's libraries are mapped now, while the source starts, instead of at its first fix;
    // a failure is reported with each fix that cannot be smoothed.
    QString moduleError;
    if (!PositionKalmanFilter::loadModule(moduleError))
        qWarning() << "GPS smoothing is unavailable:" << moduleError;
    m_source->setUpdateInterval(m_interval);
    m_source->startUpdates();
    if (!m_source)
        return; // it refused to start and was stopped
    qInfo() << "GPS enabled. Source name:" << m_source->sourceName();
}

void QtGeoSource::stop()
{
    qInfo() << "Stop GPS .";
    if (!m_source)
        return;
    m_source->stopUpdates();
    disconnect(m_source, nullptr, this, nullptr);
    // Stopped from the source's own error signal, it is still emitting: it goes once that returns.
    m_source->deleteLater();
    m_source = nullptr;
}

void QtGeoSource::updatePositionByInfo(const QGeoPositionInfo &info)
{
    if (!info.isValid()) {
        qWarning() << "GPS return invalid coordinate.";
        return;
    }
    emit restartCheckTimer();
    const QGeoCoordinate raw(info.coordinate().latitude(), info.coordinate().longitude());
    QGeoCoordinate smoothed;
    QString error;
    if (!m_filter.filter(raw.latitude(), raw.longitude(), smoothed, error)) {
        // The raw path still publishes this fix.
        qWarning() << "GPS smoothing failed:" << error;
        return;
    }
    if (raw.distanceTo(smoothed) > maxSmoothingLagMetres)
        smoothed = raw;
    if (!(m_lastCoordinate.distanceTo(smoothed) > qreal(m_minDistance)))
        return;
    const GeoStamp stamp(fixTime(info), smoothed.latitude(), smoothed.longitude(),
                         attributeOrMinusOne(info, QGeoPositionInfo::HorizontalAccuracy),
                         attributeOrMinusOne(info, QGeoPositionInfo::GroundSpeed));
    m_lastCoordinate = QGeoCoordinate(stamp.latitude, stamp.longitude);
    // Where the user stands stays out of the log.
    qInfo() << "New GPS point";
    emit updatePosition(stamp);
}

void QtGeoSource::onPositionUpdated(const QGeoPositionInfo &info)
{
    emit positionUpdated(GeoStamp(fixTime(info), info.coordinate().latitude(), info.coordinate().longitude(),
                                  attributeOrMinusOne(info, QGeoPositionInfo::HorizontalAccuracy),
                                  attributeOrMinusOne(info, QGeoPositionInfo::GroundSpeed)));
}

void QtGeoSource::sourceErrorReceived(QGeoPositionInfoSource::Error error)
{
    if (error == QGeoPositionInfoSource::NoError)
        return;
    qWarning() << "GOT ERROR!" << int(error);
    if (error == QGeoPositionInfoSource::AccessError) {
        // The source cannot be read at all: nothing will come of it.
        stop();
        emit stoppedOnError();
        return;
    }
    if (error == QGeoPositionInfoSource::ClosedError) {
        m_infoModel.showInfoMessageUi(tr("GPS датчик отключен, запись трека дня невозможна. Включите датчик GPS и "
                                         "в разделе Профиль повторно активируйте запись трека дня"));
        m_router.openLocationSettings();
    }
}
