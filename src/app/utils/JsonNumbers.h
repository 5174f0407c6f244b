#pragma once

#include <QJsonValue>

/**
 * A time stamp or size sent as a JSON number, truncated toward zero to 64 bits. Anything but a
 * finite number inside the 64-bit range gives 0, so a hostile value never reaches an undefined cast.
 */
qint64 jsonTruncatedInt64(const QJsonValue &value);
