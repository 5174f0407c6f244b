#pragma once

#include <QByteArray>
#include <QString>

/** The device facts sent as headers beside a support report. */
struct SupportSystemInfo
{
    QString platform;        // "X-PLATFORM"
    QString platformVersion; // "X-PLATFORM-VERSION"
    QByteArray uniqueToken;  // "X-UNIQUE-TOKEN"
    QString appVersion;      // "X-APP-VERSION"
    QString deviceName;      // "X-DEVICE-NAME"

    SupportSystemInfo() = default;
    SupportSystemInfo(const QString &platform, const QString &platformVersion, const QByteArray &uniqueToken,
                      const QString &appVersion, const QString &deviceName)
        : platform(platform)
        , platformVersion(platformVersion)
        , uniqueToken(uniqueToken)
        , appVersion(appVersion)
        , deviceName(deviceName)
    {
    }
};
