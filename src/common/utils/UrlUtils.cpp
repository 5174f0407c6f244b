/*
 * Builds http and https base URLs from a host and an optional port.
 */
#include "UrlUtils.h"

bool isValidPort(int port)
{
    return port >= 1 && port <= 65535;
}

QString buildServerUrl(const QString &host, int port, bool https)
{
    if (!isValidPort(port))
        return buildHostUrl(host, https);
    const QString pattern = https ? QStringLiteral("https://%1:%2") : QStringLiteral("http://%1:%2");
    // One arg call fills both places, so a "%2" inside the host is not replaced.
    return pattern.arg(host, QString::number(port));
}

QString buildHostUrl(const QString &host, bool https)
{
    return (https ? QStringLiteral("https://%1") : QStringLiteral("http://%1")).arg(host);
}
