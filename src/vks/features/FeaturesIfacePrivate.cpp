/*
 * Sends asynchronous calls over the session bus and stores what comes back. The constructor sets
 * up two name watches through follow() and then sends a round of figure questions through ask();
 * the answers are handled later, in callbacks run by the event loop. A successful answer is
 * unpacked by valueOf(), stored in its member and announced with figuresChanged(), while an error
 * or a timeout leaves the members as they were. Both memory answers pass through
 * storeRamFreeSize(), because the used size is derived from the two of them.
 */
#include "vks/features/FeaturesIfacePrivate.h"

#include "common/constants/DBusNames.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDebug>

namespace {

const QString &DeviceInfoService = DeviceDBusNames::deviceInfoService;
const QString &DeviceInfoPath = DeviceDBusNames::deviceInfoPath;
const QString &DeviceInfoInterface = DeviceDBusNames::deviceInfoInterface;
const QString &AudioService = DeviceDBusNames::audioLookupService;

// A reply of a type that does not convert gives the type's zero.
template<typename T>
T valueOf(const QDBusMessage &reply)
{
    // value(0) gives an invalid variant for a reply without arguments, which then ends as T()
    // rather than as an out-of-range access.
    QVariant value = reply.arguments().value(0);
    // QtDBus hands over structured types still packed in a QDBusArgument; QVariant cannot convert
    // those, so they are unpacked first.
    if (value.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<T>(value);
    if (value.userType() == qMetaTypeId<T>())
        return value.value<T>();
    // A plain value of another type is converted, so a 32-bit 512 is accepted where 64 bits are
    // wanted.
    return value.convert(qMetaTypeId<T>()) ? value.value<T>() : T();
}

} // namespace

FeaturesIfacePrivate::FeaturesIfacePrivate(QObject *parent)
    : QObject(parent)
{
    follow(DeviceInfoService, &m_deviceInfoRegistered, [this] { emit deviceInfoRegisteredChanged(); });
    // No callback here: a change of this flag is not signalled, it is read through
    // isAudioServerRegistered().
    follow(AudioService, &m_audioServerRegistered, {});
    updateAllData();
}

// Both the watcher and the first query end in the same `store`, which writes through `registered`.
// That pointer is used long after this call returns, so it must point to something that lives as
// long as this object, such as its own members.
void FeaturesIfacePrivate::follow(const QString &service, bool *registered, const std::function<void()> &onChange)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The query and the watcher may report the same state; comparing first keeps onChange to real
    // changes. The flags start as false, so a first answer of "no owner" is silent.
    const auto store = [registered, onChange](bool now) {
        if (*registered == now)
            return;
        *registered = now;
        // Calling an empty std::function would throw.
        if (onChange)
            onChange();
    };
    auto *watcher = new QDBusServiceWatcher(
        service, bus, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [store] { store(true); });
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [store] { store(false); });

    // Asked after the watch is in place, so no change between the two is missed.
    QDBusMessage query = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("NameHasOwner"));
    query << service;
    auto *pending = new QDBusPendingCallWatcher(bus.asyncCall(query, callTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [store](QDBusPendingCallWatcher *answered) {
        // deleteLater, because the watcher is still emitting its own signal here.
        answered->deleteLater();
        // On an error the flag keeps the last state heard.
        const QDBusPendingReply<bool> reply = *answered;
        if (!reply.isError())
            store(reply.value());
    });
}

// Returns at once. `onReply` is copied into the callback, since the caller's function object may
// be gone when the answer arrives; `this` as context drops the callback if the object is destroyed
// first.
void FeaturesIfacePrivate::ask(const QString &method, const std::function<void(const QDBusMessage &)> &onReply)
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(DeviceInfoService, DeviceInfoPath, DeviceInfoInterface, method);
    auto *pending =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, callTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [onReply](QDBusPendingCallWatcher *answered) {
        answered->deleteLater();
        const QDBusMessage reply = answered->reply();
        // An error reply, which is also what a timeout after callTimeoutMs produces, ends here
        // without calling onReply.
        if (reply.type() == QDBusMessage::ReplyMessage)
            onReply(reply);
    });
}

void FeaturesIfacePrivate::updateAllData()
{
    // The service answers in the order asked.
    ask(QStringLiteral("getRamTotalSize"), [this](const QDBusMessage &reply) {
        // The total must be stored before the used size is recomputed. With a total of 4000 and no
        // free size yet, used reads 4000; a free size of 1500 then brings it to 2500.
        m_ramTotalSize = valueOf<qulonglong>(reply);
        storeRamFreeSize(m_ramFreeSize);
    });
    ask(QStringLiteral("getRamFreeSize"),
        [this](const QDBusMessage &reply) { storeRamFreeSize(valueOf<qulonglong>(reply)); });
    ask(QStringLiteral("getScreenResolution"), [this](const QDBusMessage &reply) {
        const QStringList sides = valueOf<QString>(reply).split(QLatin1Char('x'), Qt::KeepEmptyParts,
                                                                 Qt::CaseSensitive);
        // "1080x2340" gives 1080 by 2340. Text without exactly two parts, an empty one included,
        // gives the -1 by -1 default, and a side that is not a number becomes 0.
        m_screenResolution = sides.size() == 2 ? QSize(sides.at(0).toInt(), sides.at(1).toInt()) : QSize(-1, -1);
        emit figuresChanged();
    });
    ask(QStringLiteral("getMainCameraResolution"), [this](const QDBusMessage &reply) {
        m_backCameraResolution = static_cast<float>(valueOf<double>(reply));
        emit figuresChanged();
    });
    ask(QStringLiteral("getFrontalCameraResolution"), [this](const QDBusMessage &reply) {
        m_frontCameraResolution = static_cast<float>(valueOf<double>(reply));
        emit figuresChanged();
        qDebug().noquote() << QStringLiteral("device info | cameras resolution: back %1 MP, front %2 MP")
                                  .arg(m_backCameraResolution)
                                  .arg(m_frontCameraResolution);
    });
}

void FeaturesIfacePrivate::updateRamFreeSize()
{
    ask(QStringLiteral("getRamFreeSize"), [this](const QDBusMessage &reply) {
        const quint64 ramFreeSize = valueOf<qulonglong>(reply);
        // An unchanged free size is not stored again, so listeners get no needless
        // figuresChanged().
        if (ramFreeSize != m_ramFreeSize)
            storeRamFreeSize(ramFreeSize);
    });
}

// Keeps free and used size in step: both are set before the signal, so a listener reads a matching
// pair.
void FeaturesIfacePrivate::storeRamFreeSize(quint64 ramFreeSize)
{
    m_ramFreeSize = ramFreeSize;
    // Free above total is a fault of the service; unsigned subtraction would wrap to a huge size.
    m_ramUsedSize = m_ramTotalSize > ramFreeSize ? m_ramTotalSize - ramFreeSize : 0;
    qDebug().noquote() << QStringLiteral("device info | ram used size %1, free size %2")
                              .arg(m_ramUsedSize)
                              .arg(m_ramFreeSize);
    emit figuresChanged();
}
