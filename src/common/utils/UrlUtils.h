#pragma once

#include <QString>

/** Whether the number can be a TCP port (1 to 65535). */
bool isValidPort(int port);

/**
 * "https://host:port" or "http://host:port"; without the port (the scheme's default) when it is not a
 * valid one, such as the -1 of a missing setting.
 */
QString buildServerUrl(const QString &host, int port, bool https);

/** "https://host" or "http://host". */
QString buildHostUrl(const QString &host, bool https);
