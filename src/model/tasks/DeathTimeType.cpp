/*
 * Converts between the deadline words and their enum values, with all reading going through
 * fromString.
 */
#include "DeathTimeType.h"

namespace {
const QString oneWord = QStringLiteral("1");
const QString dateTimeWord = QStringLiteral("datetime");
}

DeathTimeType DeathTimeType::fromString(const QString &text)
{
    if (text == oneWord)
        return DeathTimeType(One);
    if (text == dateTimeWord)
        return DeathTimeType(DateTime);
    return DeathTimeType();
}

// A JSON number 1 is not a string, so toString() does not yield "1" and the result is None; only
// the JSON text "1" gives One.
DeathTimeType DeathTimeType::fromJson(const QJsonValue &value)
{
    return fromString(value.toString());
}

// Unlike a JSON value, a variant holding the int 1 converts to the text "1" and so gives One.
DeathTimeType DeathTimeType::fromVariant(const QVariant &value)
{
    return fromString(value.toString());
}

// None has no word and gives a null string, which fromString turns back into None. Any other int
// passed to the constructor also ends here without a word.
QString DeathTimeType::toString() const
{
    switch (m_value) {
    case One:
        return oneWord;
    case DateTime:
        return dateTimeWord;
    default:
        return QString();
    }
}
