/*
 * Holds the addresses and member names needed to talk to system services and to a running instance
 * of this application. A D-Bus call is directed by service name, object path and interface
 * together with a method or signal name, so the constants of a namespace are meant to be combined,
 * not mixed with those of another. The bus compares these names exactly, letter case included; a
 * misspelt one still compiles and shows up only as a failed call or a signal that never arrives.
 */
#pragma once

#include <QString>

// Names of the platform services reached over D-Bus. Made from static string data: nothing is allocated at start-up.

namespace DeviceDBusNames {
inline const QString deviceInfoService = QStringLiteral("ru.omp.deviceinfo");
inline const QString deviceInfoPath = QStringLiteral("/ru/omp/deviceinfo/Features");
inline const QString deviceInfoInterface = QStringLiteral("ru.omp.deviceinfo.Features");
inline const QString audioLookupService = QStringLiteral("org.PulseAudio1");
inline const QString audioLookupPath = QStringLiteral("/org/pulseaudio/server_lookup1");
inline const QString audioLookupInterface = QStringLiteral("org.PulseAudio.ServerLookup1");
// The service begins with "org" while its path and interface begin with "com", so none of the
// three can be derived from another.
inline const QString mainVolumeService = QStringLiteral("org.Meego.MainVolume2");
inline const QString mainVolumePath = QStringLiteral("/com/meego/mainvolume2");
// The standard properties interface: its Get method takes the interface that owns the property and
// the property name as arguments.
inline const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
/** Interface named in the property query, unlike the service name above. */
inline const QString mainVolumeInterface = QStringLiteral("com.Meego.MainVolume2");
inline const QString volumeKeysService = QStringLiteral("org.nemomobile.lipstick");
inline const QString volumeKeysPath = QStringLiteral("/org/nemomobile/lipstick/VolumeKeys");
inline const QString volumeKeysInterface = QStringLiteral("org.nemomobile.lipstick.VolumeKeys");
inline const QString volumeDownSignal = QStringLiteral("volumeDownPressed");
inline const QString volumeUpSignal = QStringLiteral("volumeUpPressed");
/** The audio server's own bus, reached over a private connection. */
inline const QString audioServerAddress = QStringLiteral("unix:path=/run/user/100000/pulse/dbus-socket");
// Qt keeps connections by name within the process, so this name must not be reused for another
// bus.
inline const QString audioServerConnectionName = QStringLiteral("PulseAudio");
} // namespace DeviceDBusNames

namespace ConnmanDBusNames {
inline const QString service = QStringLiteral("net.connman");
inline const QString managerInterface = QStringLiteral("net.connman.Manager");
inline const QString serviceInterface = QStringLiteral("net.connman.Service");
inline const QString technologyInterface = QStringLiteral("net.connman.Technology");
// The ConnMan manager lives at the root path; services and technologies have object paths of their
// own.
inline const QString managerPath = QStringLiteral("/");
inline const QString wifiTechnologyPath = QStringLiteral("/net/connman/technology/wifi");
// ConnMan emits this from its manager, service and technology interfaces alike, so a subscription
// must also name the interface to tell them apart.
inline const QString propertyChangedSignal = QStringLiteral("PropertyChanged");
inline const QString servicesChangedSignal = QStringLiteral("ServicesChanged");
inline const QString technologyAddedSignal = QStringLiteral("TechnologyAdded");
inline const QString technologyRemovedSignal = QStringLiteral("TechnologyRemoved");
// ConnMan has its own call for reading properties and does not rely on the standard properties
// interface.
inline const QString getPropertiesMethod = QStringLiteral("GetProperties");
inline const QString getServicesMethod = QStringLiteral("GetServices");
inline const QString getTechnologiesMethod = QStringLiteral("GetTechnologies");
} // namespace ConnmanDBusNames

namespace PackageKitDBusNames {
inline const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
inline const QString service = QStringLiteral("org.freedesktop.PackageKit");
inline const QString daemonPath = QStringLiteral("/org/freedesktop/PackageKit");
} // namespace PackageKitDBusNames

/** This application's own service: a second start hands its arguments over, a notification wakes it. */
namespace ApplicationDBusNames {
// A bus name has one primary owner at a time, which is how a second start can find the first. The
// object path repeats the name with slashes, since a path may not contain dots.
inline const QString service = QStringLiteral("team.brisamontech.Telvarion");
inline const QString objectPath = QStringLiteral("/team/brisamontech/Telvarion");
inline const QString interfaceName = QStringLiteral("team.brisamontech.Telvarion");
inline const QString argumentsMethod = QStringLiteral("handleApplicationArgs");
inline const QString wakeUpMethod = QStringLiteral("handleApplicationWakeUp");
} // namespace ApplicationDBusNames
