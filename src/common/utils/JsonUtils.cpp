/*
 * Turns JSON text and loosely typed JSON values into Qt containers and numbers, with an empty or
 * zero result in place of an error. Text goes through one shared parser that logs a failure, after
 * which the object and array readers check the top-level type. The numeric readers differ in what
 * they accept: some convert texts and booleans, others take JSON numbers alone, and they round,
 * truncate or refuse fractions.
 */
#include "JsonUtils.h"

#include "NumberUtils.h"

#include <QDebug>
#include <QJsonDocument>
#include <QVariant>

#include <cmath>
#include <limits>

namespace {

QJsonDocument parseDocument(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (document.isNull())
        // Nothing tells what a text that is not JSON holds: only its size reaches the log.
        qWarning() << "Wrong JSON of" << text.size() << "characters";
    return document;
}

} // namespace

QJsonObject jsonObjectFromString(const QString &text)
{
    const QJsonDocument document = parseDocument(text);
    // parseDocument has already logged the failure; returning here avoids a second warning about
    // the type.
    if (document.isNull())
        return {};
    if (!document.isObject()) {
        qWarning() << "Document is not an QJsonObject";
        return {};
    }
    return document.object();
}

QJsonArray jsonArrayFromString(const QString &text)
{
    const QJsonDocument document = parseDocument(text);
    if (document.isNull())
        return {};
    if (!document.isArray()) {
        qWarning() << "Document is not an QJsonArray";
        return {};
    }
    return document.array();
}

QString jsonValueToString(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return exactNumberString(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QString();
}

qint64 jsonInt64Value(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    bool ok = false;
    if (value.isString()) {
        // Texts such as "5.0" or "1e+06" still name a whole number.
        const qint64 number = wholeNumberFromString(value.toString(), &ok);
        if (ok)
            return number;
    }
    if (value.isDouble()) {
        // Qt rounds a double into 64 bits without a range check; beyond it nothing sensible fits.
        const double number = value.toDouble();
        // The test is negated so that NaN, which fails both comparisons, is also turned into 0.
        if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0))
            return 0;
    }
    // A number in range is rounded here, so 2.6 gives 3, and true gives 1.
    const qint64 number = value.toVariant().toLongLong(&ok);
    if (ok)
        return number;
    // A text that names no whole number, such as "2.5", ends here and gives 0, because toInt
    // returns its default for a value that is not a number.
    return value.toInt(0);
}

QList<QList<double>> jsonArrayToDoubleLists(const QJsonArray &array)
{
    QList<QList<double>> result;
    result.reserve(array.size());
    for (const QJsonValue &element : array) {
        QList<double> numbers;
        const QJsonArray inner = element.toArray();
        // Inner elements count only as JSON numbers: the text "1.5" becomes 0 here, while
        // jsonArrayToDoubleList reads it as 1.5.
        numbers.reserve(inner.size());
        for (const QJsonValue &number : inner)
            numbers.append(number.toDouble(0));
        result.append(numbers);
    }
    return result;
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

namespace {

int intFromJsonElement(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // The bounds lie half a step outside int because rounding follows: 2147483647.4 rounds
        // down to the largest int and is kept, while 2147483647.5 would round past it and gives 0.
        if (!std::isfinite(number) || number <= double(std::numeric_limits<int>::min()) - 0.5
            || number >= double(std::numeric_limits<int>::max()) + 0.5)
            return 0;
        return int(qRound64(number)); // qRound itself overflows at the lowest int
    }
    case QJsonValue::String: {
        bool ok = false;
        const qint64 number = wholeNumberFromString(value.toString(), &ok);
        // The text is read into 64 bits, so it needs its own range test before narrowing:
        // "3000000000" is a whole number but gives 0.
        if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return 0;
        return int(number);
    }
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
    case QJsonValue::Array:
    case QJsonValue::Object:
        break;
    }
    return 0;
}

} // namespace

QVector<int> jsonArrayToIntVector(const QJsonArray &array)
{
    QVector<int> result;
    result.reserve(array.size());
    for (const QJsonValue &element : array)
        result.append(intFromJsonElement(element));
    return result;
}

qint64 jsonTruncatedInt64(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    // The fraction is dropped, so 1.9 gives 1 and -1.9 gives -1, where jsonInt64Value would round
    // to 2 and -2.
    const double number = std::trunc(value.toDouble());
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    // The lower bound is inclusive, because -2^63 itself fits in 64 bits.
    if (!std::isfinite(number) || number >= limit || number < -limit)
        return 0;
    return static_cast<qint64>(number);
}

qint64 jsonWholeInt64(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    // A fraction is refused, not rounded: 5.0 gives 5, but 5.5 gives 0. Infinity equals its own
    // truncation, so the whole-value test alone would let it through.
    if (!std::isfinite(number) || std::trunc(number) != number || number >= limit || number < -limit)
        return 0;
    return static_cast<qint64>(number);
}
