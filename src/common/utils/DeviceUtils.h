#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QDeviceInfo;

// The device's identity from the system-information module, random identifiers and cipher names.

QByteArray deviceUniqueId(const QDeviceInfo &deviceInfo);
QString deviceProductName(const QDeviceInfo &deviceInfo);
QString deviceOperatingSystemName(const QDeviceInfo &deviceInfo);
QString deviceOsVersion(const QDeviceInfo &deviceInfo);

/** A new random UUID without braces: 36 characters, lower-case hexadecimal. */
QString newUuidString();

/** The GOST cipher suites the TLS library supports, in its order. */
QStringList gostCipherNames();
