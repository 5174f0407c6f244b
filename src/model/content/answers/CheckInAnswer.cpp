/*
 * Reads a check-in from its JSON object and prints it as developer text, writing each number with
 * few digits but without losing its value.
 */
#include "model/content/answers/CheckInAnswer.h"

#include <QLocale>

CheckInAnswer CheckInAnswer::fromJson(const QJsonObject &json)
{
    // A missing key or a value of another JSON type gives false or 0 rather than an error.
    return CheckInAnswer(json.value(QLatin1String("isManual")).toBool(false),
                         json.value(QLatin1String("latitude")).toDouble(0),
                         json.value(QLatin1String("longitude")).toDouble(0),
                         static_cast<float>(json.value(QLatin1String("radius")).toDouble(0)));
}

namespace {
QString shortestText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// A float widened to double would print its binary tail (0.1f as 0.100000001...).
QString shortestText(float value)
{
    // Stops at the first precision that reads back as the same float: 12.5 fails with one and two
    // digits and matches with three.
    for (int precision = 1; precision < 9; ++precision) {
        const QString text = QString::number(static_cast<double>(value), 'g', precision);
        if (text.toFloat() == value)
            return shortestText(text.toDouble()); // "5e+01" reads 50
    }
    // Nine significant digits are enough to identify any finite float.
    return QString::number(static_cast<double>(value), 'g', 9);
}
} // namespace

QString CheckInAnswer::toString() const
{
    return QStringLiteral("CheckInAnswer(isManual=%1, latitude=%2, longitude=%3, radius=%4)")
        .arg(isManual ? 1 : 0)
        .arg(shortestText(latitude), shortestText(longitude), shortestText(radius));
}
