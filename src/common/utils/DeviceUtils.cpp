/*
 * Reads identity fields from the QDeviceInfo the caller supplies; the UUID and the cipher list
 * need no device object.
 */
#include "DeviceUtils.h"

#include <QDeviceInfo>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QUuid>

QByteArray deviceUniqueId(const QDeviceInfo &deviceInfo)
{
    return deviceInfo.uniqueDeviceID().toUtf8();
}

QString deviceProductName(const QDeviceInfo &deviceInfo)
{
    return deviceInfo.productName();
}

QString deviceOperatingSystemName(const QDeviceInfo &deviceInfo)
{
    return deviceInfo.operatingSystemName();
}

QString deviceOsVersion(const QDeviceInfo &deviceInfo)
{
    return deviceInfo.version(QDeviceInfo::Os);
}

QString newUuidString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QStringList gostCipherNames()
{
    QStringList names;
    // Supported means what the TLS library can do, not what a given connection has enabled.
    const auto ciphers = QSslConfiguration::supportedCiphers();
    for (const QSslCipher &cipher : ciphers) {
        // The match is case-sensitive and accepts the word anywhere in the name.
        if (cipher.name().contains(QLatin1String("GOST")))
            names.append(cipher.name());
    }
    return names;
}
