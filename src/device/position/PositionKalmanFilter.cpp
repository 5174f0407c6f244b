/*
 * Smooths fixes through C entry points looked up in a shared library. loadModule() and filter()
 * both go through kalmanModule(), so whichever runs first pays for the load, and later calls get
 * the same result, a failure included. Each object holds its own opaque filter state, made in its
 * first filter() call and handed back to the module on destruction.
 */
#include "PositionKalmanFilter.h"

#include "common/modules/ModuleLibrary.h"
#include "device/position/kalman/KalmanFilterModule.h"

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

KalmanModule loadKalmanModule()
{
    KalmanModule module;
    QFunctionPointer create = nullptr;
    QFunctionPointer destroy = nullptr;
    QFunctionPointer filter = nullptr;
    if (ModuleLibrary::load(QStringLiteral("libtelvarion_kalman.so"),
                            {{KalmanFilterModule::createSymbol, &create},
                             {KalmanFilterModule::destroySymbol, &destroy},
                             {KalmanFilterModule::filterSymbol, &filter}},
                            module.error)) {
        module.create = reinterpret_cast<TelvarionKalmanCreate>(create);
        module.destroy = reinterpret_cast<TelvarionKalmanDestroy>(destroy);
        module.filter = reinterpret_cast<TelvarionKalmanFilter>(filter);
    }
    return module;
}

const KalmanModule &kalmanModule()
{
    // A function-local static is initialised once even if several threads arrive together, and
    // nothing resets it, so a failed load is not tried again in this process.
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
    // A state exists only after a successful create, so the destroy pointer is set whenever this
    // runs.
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
    // Zeroed, so that the text reads as an empty string if the module fails without writing a
    // reason.
    char text[errorSize] = {};
    // The state is kept between calls because each estimate builds on the earlier fixes. If create
    // fails it stays null, and the next fix tries again.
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
