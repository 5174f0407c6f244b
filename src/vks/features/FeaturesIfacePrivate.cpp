#include "vks/features/FeaturesIfacePrivate.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusPendingCall>
#include <QDebug>

namespace {

const QString DeviceInfoService = QStringLiteral("ru.omp.deviceinfo");
const QString AudioService = QStringLiteral("org.PulseAudio1");

bool isRegistered(const QDBusInterface *interface, const QString &service)
{
    QDBusConnectionInterface *bus = interface->connection().interface();
    return bus && bus->isServiceRegistered(service).value();
}

} // namespace

FeaturesIfacePrivate::FeaturesIfacePrivate(QObject *parent)
    : QObject(parent)
    , m_deviceInfo(new QDBusInterface(DeviceInfoService, QStringLiteral("/ru/omp/deviceinfo/Features"),
                                      QStringLiteral("ru.omp.deviceinfo.Features"), QDBusConnection::sessionBus(),
                                      this))
    , m_audioLookup(new QDBusInterface(AudioService, QStringLiteral("/org/pulseaudio/server_lookup1"),
                                       QStringLiteral("org.PulseAudio.ServerLookup1"),
                                       QDBusConnection::sessionBus(), this))
{
    updateAllData();
}

bool FeaturesIfacePrivate::isDeviceInfoRegistered() const
{
    return isRegistered(m_deviceInfo, DeviceInfoService);
}

bool FeaturesIfacePrivate::isAudioServerRegistered() const
{
    return isRegistered(m_audioLookup, AudioService);
}

// A failed call, or a reply of a type that does not convert, gives the type's zero.
template<typename T>
T FeaturesIfacePrivate::replyValue(const QString &method) const
{
    QDBusPendingCall call = m_deviceInfo->asyncCall(method);
    call.waitForFinished();
    QVariant value = call.reply().arguments().value(0);
    if (value.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<T>(value);
    if (value.userType() == qMetaTypeId<T>())
        return value.value<T>();
    return value.convert(qMetaTypeId<T>()) ? value.value<T>() : T();
}

void FeaturesIfacePrivate::updateAllData()
{
    m_ramTotalSize = replyValue<qulonglong>(QStringLiteral("getRamTotalSize"));
    storeRamFreeSize(replyValue<qulonglong>(QStringLiteral("getRamFreeSize")));

    const QStringList sides = replyValue<QString>(QStringLiteral("getScreenResolution"))
                                  .split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    m_screenResolution = sides.size() == 2 ? QSize(sides.at(0).toInt(), sides.at(1).toInt()) : QSize(-1, -1);

    m_backCameraResolution = static_cast<float>(replyValue<double>(QStringLiteral("getMainCameraResolution")));
    m_frontCameraResolution = static_cast<float>(replyValue<double>(QStringLiteral("getFrontalCameraResolution")));
    qDebug().noquote() << QStringLiteral("device info | cameras resolution: back %1 MP, front %2 MP")
                              .arg(m_backCameraResolution)
                              .arg(m_frontCameraResolution);
}

void FeaturesIfacePrivate::updateRamFreeSize()
{
    const quint64 ramFreeSize = replyValue<qulonglong>(QStringLiteral("getRamFreeSize"));
    if (ramFreeSize != m_ramFreeSize)
        storeRamFreeSize(ramFreeSize);
}

void FeaturesIfacePrivate::storeRamFreeSize(quint64 ramFreeSize)
{
    m_ramFreeSize = ramFreeSize;
    // Free above total is a fault of the service; unsigned subtraction would wrap to a huge size.
    m_ramUsedSize = m_ramTotalSize > ramFreeSize ? m_ramTotalSize - ramFreeSize : 0;
    qDebug().noquote() << QStringLiteral("device info | ram used size %1, free size %2")
                              .arg(m_ramUsedSize)
                              .arg(m_ramFreeSize);
}
