#pragma once

#include <QString>

/** A grouping value of a produced chain: a chain grouping with the text of its component's answer. */
struct ProducedChainGroupBy
{
    int questionComponentId = 0;
    QString prefix;
    QString value;
    QString postfix;

    ProducedChainGroupBy() = default;
    ProducedChainGroupBy(int questionComponentId, const QString &prefix, const QString &value,
                         const QString &postfix)
        : questionComponentId(questionComponentId)
        , prefix(prefix)
        , value(value)
        , postfix(postfix)
    {
    }

    bool operator==(const ProducedChainGroupBy &other) const
    {
        return questionComponentId == other.questionComponentId && prefix == other.prefix && value == other.value
            && postfix == other.postfix;
    }
    bool operator!=(const ProducedChainGroupBy &other) const { return !(*this == other); }
};
