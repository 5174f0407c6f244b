#include "ValidationType.h"

#include <array>

namespace {

// Index = value - 1; all lower case but "NONE", as the server writes them.
const std::array<const char *, 11> words = {
    "inclusion", "exclusion", "between", "regexp", "eq", "ne", "gt", "gteq", "lt", "lteq", "NONE",
};

} // namespace

ValidationType ValidationType::fromString(const QString &word)
{
    // Lengths first: most words of the table differ in length from the one read.
    for (std::size_t index = 0; index < words.size(); ++index) {
        const QLatin1String candidate(words[index]);
        if (candidate.size() == word.size() && word == candidate)
            return ValidationType(int(index) + 1);
    }
    return ValidationType();
}

ValidationType ValidationType::fromJson(const QJsonValue &word)
{
    return fromString(word.toString());
}

ValidationType ValidationType::fromVariant(const QVariant &word)
{
    return fromString(word.toString());
}

QString ValidationType::toString() const
{
    if (m_value < 1 || m_value > int(words.size()))
        return QString();
    return QString::fromLatin1(words[std::size_t(m_value - 1)]);
}

QVariant ValidationType::toVariant() const
{
    return QVariant(toString());
}
