/*
 * Offers device figures and reports the main volume as a fraction from 0 to 1. The figures are
 * passed on from the private object; the volume is read over a peer D-Bus connection to the audio
 * server. A volume key signal on the session bus leads to `volumeUpdate`, which first makes sure
 * of the step count, then asks for the current step and emits the quotient. Requests are
 * asynchronous, so each following step runs inside the answer to the one before.
 */
#include "vks/features/FeaturesIface.h"

#include "common/constants/DBusNames.h"
#include "vks/features/FeaturesIfacePrivate.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDebug>
#include <QtGlobal>

namespace {

const QString &VolumeConnectionName = DeviceDBusNames::audioServerConnectionName;
// Used when the audio server cannot tell its step count.
constexpr quint32 FallbackMaxVolumeStep = 11;

} // namespace

const QString FeaturesIface::DefaultVolumeBusAddress = DeviceDBusNames::audioServerAddress;

FeaturesIface::FeaturesIface(QObject *parent, const QString &volumeBusAddress)
    : QObject(parent)
    , m_volumeBusAddress(volumeBusAddress)
    // Each other address gets its own name, so a named connection never stands for two buses.
    , m_volumeConnectionName(volumeBusAddress == DefaultVolumeBusAddress
                                 ? VolumeConnectionName
                                 : VolumeConnectionName + QLatin1Char(' ') + volumeBusAddress)
    , m_private(new FeaturesIfacePrivate(this))
    , m_maxVolumeStep(FallbackMaxVolumeStep)
{
    connect(m_private.data(), &FeaturesIfacePrivate::deviceInfoRegisteredChanged, this,
            &FeaturesIface::availableChanged);
    connect(m_private.data(), &FeaturesIfacePrivate::figuresChanged, this, &FeaturesIface::featuresChanged);
    // Asked early so that the first key press can usually go straight to the current step. Without
    // an answer the fallback stays and `volumeUpdate` asks again.
    askMainVolume(QStringLiteral("StepCount"), [this](bool answered, quint32 stepCount) {
        if (answered)
            storeStepCount(stepCount);
    });

    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString &service = DeviceDBusNames::volumeKeysService;
    const QString &path = DeviceDBusNames::volumeKeysPath;
    const QString &interface = DeviceDBusNames::volumeKeysInterface;
    // The string-based `SLOT` form is what `QDBusConnection::connect` takes, so `volumeUpdate`
    // must remain a slot under that name. Up and down share it because the new level is read from
    // the server, not computed from the key.
    bus.connect(service, path, interface, DeviceDBusNames::volumeDownSignal, this, SLOT(volumeUpdate()));
    bus.connect(service, path, interface, DeviceDBusNames::volumeUpSignal, this, SLOT(volumeUpdate()));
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
    // Once the count is known, a key press costs one request instead of two.
    if (m_stepCountKnown) {
        reportCurrentVolume();
        return;
    }
    askMainVolume(QStringLiteral("StepCount"), [this](bool answered, quint32 stepCount) {
        if (answered)
            storeStepCount(stepCount);
        // Inside the answer, so the division uses the count just stored. It also runs when the
        // count could not be had, with the fallback as the highest step.
        reportCurrentVolume();
    });
}

// Steps are numbered from 0, so a count of 65 makes 64 the highest, and step 16 is then reported
// as 0.25. A count of 0 or 1 selects the fallback and still counts as known, so it is not asked
// for again.
void FeaturesIface::storeStepCount(quint32 stepCount)
{
    // A single step would make the highest step 0 and the volume a division by zero.
    m_maxVolumeStep = stepCount <= 1 ? FallbackMaxVolumeStep : stepCount - 1;
    m_stepCountKnown = true;
}

void FeaturesIface::reportCurrentVolume()
{
    askMainVolume(QStringLiteral("CurrentStep"), [this](bool, quint32 currentStep) {
        const float current = static_cast<float>(currentStep);
        // The highest step is read when the answer arrives, not when the question is sent. The
        // bound matters with the fallback of 11: step 20 would give about 1.8 and is reported as
        // 1.
        emit setAudioVolume(qBound(0.0f, current / static_cast<float>(m_maxVolumeStep), 1.0f));
    });
}

// Reads one property of the main volume and passes the result to `onAnswer`. Without a connection
// the callback runs before this method returns; otherwise it runs later from the event loop, so
// callers must cope with both.
void FeaturesIface::askMainVolume(const QString &name, const VolumeAnswer &onAnswer)
{
    // Asking again under a name already registered gives back the existing connection, so calling
    // this for every request does not open a new one each time.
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
        onAnswer(false, 0);
        return;
    }

    QDBusMessage call = QDBusMessage::createMethodCall(DeviceDBusNames::mainVolumeService, DeviceDBusNames::mainVolumePath,
                                                       DeviceDBusNames::propertiesInterface,
                                                       QStringLiteral("Get"));
    // The standard `Get` call expects the interface name first, then the property name.
    call << DeviceDBusNames::mainVolumeInterface << name;
    // The watcher is a child of this object, and this object is also the connection's context: if
    // it is destroyed first, the answer is dropped and the callback's captured pointer is not
    // used.
    auto *pending = new QDBusPendingCallWatcher(connection.asyncCall(call, volumeCallTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [onAnswer](QDBusPendingCallWatcher *answered) {
        // Deleted later because the watcher is still emitting the signal being handled.
        answered->deleteLater();
        const QDBusMessage reply = answered->reply();
        if (reply.type() != QDBusMessage::ReplyMessage) {
            onAnswer(false, 0);
            return;
        }
        // `Get` wraps the property in a D-Bus variant, which has to be opened first. `value(0)`
        // gives an invalid value instead of failing when the reply has no argument; that ends as
        // 0, which `storeStepCount` turns into the fallback.
        const QVariant value = qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant();
        if (value.canConvert<uint>())
            onAnswer(true, value.toUInt());
        else if (value.canConvert<int>())
            onAnswer(true, static_cast<quint32>(value.toInt()));
        else if (value.canConvert<QString>())
            onAnswer(true, value.toString().section(QLatin1Char(' '), 0, 0).toUInt());
        else
            onAnswer(true, 0);
    });
}
