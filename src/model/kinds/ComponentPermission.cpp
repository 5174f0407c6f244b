/*
 * Translates between permission words and their numbers. The JSON and variant readers turn their
 * input into text and pass it to fromString, so the matching rule stands in one place.
 */
#include "ComponentPermission.h"

ComponentPermission ComponentPermission::fromString(const QString &word)
{
    if (word == QLatin1String("r"))
        return ComponentPermission(Read);
    if (word == QLatin1String("ro"))
        return ComponentPermission(ReadOnly);
    return ComponentPermission();
}

ComponentPermission ComponentPermission::fromJson(const QJsonValue &word)
{
    return fromString(word.toString());
}

ComponentPermission ComponentPermission::fromVariant(const QVariant &word)
{
    return fromString(word.toString());
}

QString ComponentPermission::toString() const
{
    switch (m_value) {
    case Read:
        return QStringLiteral("r");
    case ReadOnly:
        return QStringLiteral("ro");
    // A value such as 5 therefore comes back as 0 after a trip through text.
    default:
        return QString();
    }
}

QVariant ComponentPermission::toVariant() const
{
    return QVariant(toString());
}
