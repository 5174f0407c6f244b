/*
 * Translates between the words for a question order and their numbers. Reading a variant goes
 * through fromString, so both readers accept the same words, and toString must list the same pairs
 * for a value to survive the round trip.
 */
#include "ShuffleType.h"

ShuffleType ShuffleType::fromString(const QString &word)
{
    if (word == QLatin1String("default"))
        return ShuffleType(Default);
    if (word == QLatin1String("randsort"))
        return ShuffleType(RandSort);
    if (word == QLatin1String("shiftrand"))
        return ShuffleType(ShiftRand);
    return ShuffleType();
}

ShuffleType ShuffleType::fromVariant(const QVariant &word)
{
    return fromString(word.toString());
}

QString ShuffleType::toString() const
{
    switch (m_value) {
    case Default:
        return QStringLiteral("default");
    case RandSort:
        return QStringLiteral("randsort");
    case ShiftRand:
        return QStringLiteral("shiftrand");
    default:
        return QString();
    }
}

QVariant ShuffleType::toVariant() const
{
    return QVariant(toString());
}
