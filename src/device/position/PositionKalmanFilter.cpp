#include "PositionKalmanFilter.h"

#include "device/position/kalman/KalmanFilterModule.h"

#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace {

constexpr int errorSize = 512;

/** The module's entry points, looked up once per process; a failed look-up is kept with its reason. */
struct KalmanModule
{
    TelvarionKalmanCreate create = nullptr;
    TelvarionKalmanDestroy destroy = nullptr;
    TelvarionKalmanFilter filter = nullptr;
    QString error;

    bool isLoaded() const { return create && destroy && filter; }
};

// The installed module first, then the one the build tree holds (the program and the tests run from there).
QStringList moduleCandidates()
{
    const QString fileName = QStringLiteral("libtelvarion_kalman.so");
    return {QStringLiteral(TELVARION_INSTALL_MODULE_DIR "/") + fileName,
            QStringLiteral(TELVARION_BUILD_MODULE_DIR "/") + fileName};
}

KalmanModule loadKalmanModule()
{
    KalmanModule module;
    QStringList reasons;
    for (const QString &path : moduleCandidates()) {
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded: filters made by it may live until the process ends.
        QLibrary library(path);
        if (!library.load()) {
            reasons << library.errorString();
            continue;
        }
        module.create = reinterpret_cast<TelvarionKalmanCreate>(library.resolve(KalmanFilterModule::createSymbol));
        module.destroy = reinterpret_cast<TelvarionKalmanDestroy>(library.resolve(KalmanFilterModule::destroySymbol));
        module.filter = reinterpret_cast<TelvarionKalmanFilter>(library.resolve(KalmanFilterModule::filterSymbol));
        if (module.isLoaded())
            return module;
        reasons << QStringLiteral("%1: %2").arg(path, library.errorString());
        module = KalmanModule();
    }
    module.error = reasons.isEmpty() ? QStringLiteral("the smoothing module was not found in %1")
                                           .arg(moduleCandidates().join(QStringLiteral(", ")))
                                     : reasons.join(QStringLiteral("; "));
    return module;
}

const KalmanModule &kalmanModule()
{
    static const KalmanModule module = loadKalmanModule();
    return module;
}

} // namespace

PositionKalmanFilter::PositionKalmanFilter(double dt)
    : m_dt(dt)
{
}

PositionKalmanFilter::~PositionKalmanFilter()
{
    if (m_state)
        kalmanModule().destroy(m_state);
}

bool PositionKalmanFilter::loadModule(QString &error)
{
    const KalmanModule &module = kalmanModule();
    error = module.error;
    return module.isLoaded();
}

bool PositionKalmanFilter::filter(double latitude, double longitude, QGeoCoordinate &smoothed, QString &error)
{
    const KalmanModule &module = kalmanModule();
    if (!module.isLoaded()) {
        error = module.error;
        return false;
    }
    char text[errorSize] = {};
    if (!m_state) {
        m_state = module.create(m_dt, text, errorSize);
        if (!m_state) {
            error = QString::fromUtf8(text);
            return false;
        }
    }
    double smoothedLatitude = 0;
    double smoothedLongitude = 0;
    if (!module.filter(m_state, latitude, longitude, &smoothedLatitude, &smoothedLongitude, text, errorSize)) {
        error = QString::fromUtf8(text);
        return false;
    }
    smoothed = QGeoCoordinate(smoothedLatitude, smoothedLongitude);
    return true;
}
