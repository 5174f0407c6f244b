/*
 * Carries four header values as bytes, so any conversion from text is done before one is built. A
 * default-built one has all four empty.
 */
#pragma once

#include <QByteArray>

/** The values of the four headers of a log upload. */
struct LogHeaders
{
    QByteArray appVersion;
    QByteArray authToken;
    QByteArray platform;
    QByteArray userUid;

    LogHeaders() = default;
    /* The four parameters share one type and go by order alone: version, token, platform, user. */
    LogHeaders(const QByteArray &appVersion, const QByteArray &authToken, const QByteArray &platform,
               const QByteArray &userUid)
        : appVersion(appVersion)
        , authToken(authToken)
        , platform(platform)
        , userUid(userUid)
    {
    }

    bool operator==(const LogHeaders &other) const
    {
        return appVersion == other.appVersion && authToken == other.authToken && platform == other.platform
            && userUid == other.userUid;
    }
    bool operator!=(const LogHeaders &other) const { return !(*this == other); }
};
