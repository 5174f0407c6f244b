#include "vks/features/FeaturesIface.h"

#include "vks/features/FeaturesIfacePrivate.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDebug>
#include <QtGlobal>

namespace {

const QString VolumeConnectionName = QStringLiteral("PulseAudio");
// Used when the audio server cannot tell its step count.
constexpr quint32 FallbackMaxVolumeStep = 11;

} // namespace

const QString FeaturesIface::DefaultVolumeBusAddress = QStringLiteral("unix:path=/run/user/100000/pulse/dbus-socket");

FeaturesIface::FeaturesIface(QObject *parent, const QString &volumeBusAddress)
    : QObject(parent)
    , m_volumeBusAddress(volumeBusAddress)
    // Each other address gets its own name, so a named connection never stands for two buses.
    , m_volumeConnectionName(volumeBusAddress == DefaultVolumeBusAddress
                                 ? VolumeConnectionName
                                 : VolumeConnectionName + QLatin1Char(' ') + volumeBusAddress)
    , m_private(new FeaturesIfacePrivate(this))
{
    // A single step would make the highest step 0 and the volume a division by zero.
    const quint32 stepCount = mainVolumeProperty(QStringLiteral("StepCount"));
    m_maxVolumeStep = stepCount <= 1 ? FallbackMaxVolumeStep : stepCount - 1;

    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString service = QStringLiteral("org.nemomobile.lipstick");
    const QString path = QStringLiteral("/org/nemomobile/lipstick/VolumeKeys");
    const QString interface = QStringLiteral("org.nemomobile.lipstick.VolumeKeys");
    bus.connect(service, path, interface, QStringLiteral("volumeDownPressed"), this, SLOT(volumeUpdate()));
    bus.connect(service, path, interface, QStringLiteral("volumeUpPressed"), this, SLOT(volumeUpdate()));
}

bool FeaturesIface::available() const
{
    return m_private->isDeviceInfoRegistered();
}

qulonglong FeaturesIface::ramTotalSize() const
{
    return m_private->ramTotalSize();
}

qulonglong FeaturesIface::ramUsedSize() const
{
    return m_private->ramUsedSize();
}

qulonglong FeaturesIface::ramFreeSize() const
{
    return m_private->ramFreeSize();
}

QSize FeaturesIface::screenResolution() const
{
    return m_private->screenResolution();
}

float FeaturesIface::backCameraResolution() const
{
    return m_private->backCameraResolution();
}

float FeaturesIface::frontCameraResolution() const
{
    return m_private->frontCameraResolution();
}

bool FeaturesIface::isAudioServerRegistered() const
{
    return m_private->isAudioServerRegistered();
}

void FeaturesIface::volumeUpdate()
{
    const float current = static_cast<float>(mainVolumeProperty(QStringLiteral("CurrentStep")));
    emit setAudioVolume(qBound(0.0f, current / static_cast<float>(m_maxVolumeStep), 1.0f));
}

quint32 FeaturesIface::mainVolumeProperty(const QString &name) const
{
    QDBusConnection connection = QDBusConnection::connectToPeer(m_volumeBusAddress, m_volumeConnectionName);
    if (!connection.isConnected()) {
        // A failed or lost connection stays registered under its name: drop it and try once afresh,
        // so an audio server started later is still found.
        QDBusConnection::disconnectFromPeer(m_volumeConnectionName);
        connection = QDBusConnection::connectToPeer(m_volumeBusAddress, m_volumeConnectionName);
    }
    if (!connection.isConnected()) {
        qDebug().noquote() << "Нет соединения по адресу:" << m_volumeBusAddress
                           << (connection.isConnected() ? "true" : "false");
        return 0;
    }

    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.Meego.MainVolume2"),
                                                       QStringLiteral("/com/meego/mainvolume2"),
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << QStringLiteral("com.Meego.MainVolume2") << name;
    if (call.type() != QDBusMessage::MethodCallMessage)
        return 0;
    const QDBusMessage reply = connection.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return 0;

    const QVariant value = qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant();
    if (value.canConvert<uint>())
        return value.toUInt();
    if (value.canConvert<int>())
        return static_cast<quint32>(value.toInt());
    if (value.canConvert<QString>())
        return value.toString().section(QLatin1Char(' '), 0, 0).toUInt();
    return 0;
}
