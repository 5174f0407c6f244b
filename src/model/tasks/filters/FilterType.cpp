/*
 * Turns filter kind words into numbers and back through one switch, so both directions agree by
 * construction.
 */
#include "FilterType.h"

namespace {

QString wordOf(int value)
{
    switch (value) {
    case FilterType::List:
        return QStringLiteral("list");
    case FilterType::Distance:
        return QStringLiteral("distance");
    case FilterType::Range:
        return QStringLiteral("range");
    case FilterType::Unknown:
        return QStringLiteral("UNKNOWN");
    default:
        return QString();
    }
}

} // namespace

FilterType FilterType::fromString(const QString &word)
{
    // Tries 1 to 4 in turn, so "range" stops at 3. The enum must stay without gaps from List to
    // Unknown: a gap gives an empty text in wordOf(), which an empty input word would match.
    for (int value = List; value <= Unknown; ++value) {
        if (word == wordOf(value))
            return FilterType(value);
    }
    return FilterType();
}

FilterType FilterType::fromVariant(const QVariant &word)
{
    return fromString(word.toString());
}

QString FilterType::toString() const
{
    return wordOf(m_value);
}

QVariant FilterType::toVariant() const
{
    return QVariant(toString());
}
