#include "NumberUtils.h"

#include <QLocale>

#include <cmath>

namespace {
// Beyond 2^53 a double no longer holds every whole number, so the exponent form is as exact.
constexpr double largestExactWhole = 9007199254740992.0;
} // namespace

QString exactNumberString(double value)
{
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) <= largestExactWhole)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

qint64 wholeNumberFromString(const QString &text, bool *ok)
{
    bool converted = false;
    const QString trimmed = text.trimmed();
    qint64 result = trimmed.toLongLong(&converted);
    if (!converted) {
        const double number = trimmed.toDouble(&converted);
        // 2^63 itself is out of range, hence the strict bound.
        converted = converted && std::isfinite(number) && std::trunc(number) == number
                    && number >= -9223372036854775808.0 && number < 9223372036854775808.0;
        result = converted ? static_cast<qint64>(number) : 0;
    }
    if (ok)
        *ok = converted;
    return result;
}
