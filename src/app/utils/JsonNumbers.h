#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>

/**
 * A time stamp or size sent as a JSON number, truncated toward zero to 64 bits. Anything but a
 * finite number inside the 64-bit range gives 0, so a hostile value never reaches an undefined cast.
 */
qint64 jsonTruncatedInt64(const QJsonValue &value);

/**
 * One double per element, in order: a number as it is, a numeric text or a boolean converted,
 * anything else (non-finite values included) 0.
 */
QList<double> jsonArrayToDoubleList(const QJsonArray &array);
