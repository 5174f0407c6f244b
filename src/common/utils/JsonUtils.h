#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVector>

#include <array>
#include <cstddef>
#include <utility>

// Shared JSON helpers. Reading never fails: bad input gives an empty value and a warning.

QJsonObject jsonObjectFromString(const QString &text);
QJsonArray jsonArrayFromString(const QString &text);

/** Any JSON value as text; numbers exactly, objects and arrays as compact JSON, null as a null text. */
QString jsonValueToString(const QJsonValue &value);

/** A 64-bit integer the server may send as a number or as a text; 0 when neither. */
qint64 jsonInt64Value(const QJsonObject &object, const QString &key);

/** Nested coordinate arrays; an element that is not an array gives an empty list. */
QList<QList<double>> jsonArrayToDoubleLists(const QJsonArray &array);

/**
 * One double per element, in order: a number as it is, a numeric text or a boolean converted,
 * anything else (non-finite values included) 0.
 */
QList<double> jsonArrayToDoubleList(const QJsonArray &array);

/**
 * One int per element: a number rounded to the nearest whole value, a text naming a whole number
 * ("5", "5.0", "1e+06") that number, true 1; anything else, and values beyond int, 0.
 */
QVector<int> jsonArrayToIntVector(const QJsonArray &array);

/**
 * A time stamp or size sent as a JSON number, truncated toward zero to 64 bits. Anything but a
 * finite number inside the 64-bit range gives 0, so a hostile value never reaches an undefined cast.
 */
qint64 jsonTruncatedInt64(const QJsonValue &value);

/** A JSON number with a whole value inside 64 bits; texts, fractions and anything else give 0. */
qint64 jsonWholeInt64(const QJsonValue &value);

namespace JsonUtilsDetail {
template<std::size_t... Index>
std::array<QJsonValue, sizeof...(Index)> undefinedValues(std::index_sequence<Index...>)
{
    return {{(static_cast<void>(Index), QJsonValue(QJsonValue::Undefined))...}};
}
} // namespace JsonUtilsDetail

/**
 * The members of an object named by keys, read in one walk over its members: every QJsonObject::value
 * searches the members itself, so a record of many optional keys is read faster this way. A key the object
 * lacks gives an undefined value, as value() does.
 */
template<std::size_t N>
std::array<QJsonValue, N> jsonMembers(const QJsonObject &object, const std::array<QLatin1String, N> &keys)
{
    std::array<QJsonValue, N> members = JsonUtilsDetail::undefinedValues(std::make_index_sequence<N>());
    const auto end = object.constEnd();
    for (auto member = object.constBegin(); member != end; ++member) {
        // Each key is made as a text once; its length and first letter sort out most of the names before
        // a whole comparison.
        const QString key = member.key();
        const int length = key.size();
        const QChar first = length > 0 ? key.at(0) : QChar();
        for (std::size_t index = 0; index < N; ++index) {
            const QLatin1String &name = keys[index];
            if (name.size() == length && (length == 0 || name.at(0) == first) && name == key) {
                // The first member of a name, as value() finds it.
                if (members[index].isUndefined())
                    members[index] = member.value();
                break;
            }
        }
    }
    return members;
}
