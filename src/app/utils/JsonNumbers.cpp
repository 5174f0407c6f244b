#include "JsonNumbers.h"

#include <QVariant>

#include <cmath>

qint64 jsonTruncatedInt64(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = std::trunc(value.toDouble());
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(number) || number >= limit || number < -limit)
        return 0;
    return static_cast<qint64>(number);
}

QList<double> jsonArrayToDoubleList(const QJsonArray &array)
{
    QList<double> values;
    values.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (element.isDouble()) {
            values.append(element.toDouble());
            continue;
        }
        bool ok = false;
        const double value = element.toVariant().toDouble(&ok);
        // A text such as "nan" converts too, but must not poison distances.
        values.append(ok && std::isfinite(value) ? value : 0.0);
    }
    return values;
}
