#pragma once

#include <QString>

/**
 * A number as text that reads back to the same double: whole numbers without a fraction or
 * exponent, everything else in the shortest exact form ("5", "0.1", "1234567").
 */
QString exactNumberString(double value);

/**
 * A whole number read from text; accepts "17", "5.0" and "1e+06". Anything else, a fraction or a
 * value outside 64 bits gives 0 and sets *ok to false.
 */
qint64 wholeNumberFromString(const QString &text, bool *ok = nullptr);
