#pragma once

#include <QString>

/** "https://host:port" or "http://host:port". */
QString buildServerUrl(const QString &host, int port, bool https);

/** "https://host" or "http://host". */
QString buildHostUrl(const QString &host, bool https);
