#pragma once

#include <QString>

/** A label of a produced chain: a chain label with the text of its component's answer in that chain. */
struct ProducedChainLabel
{
    int questionComponentId = 0;
    QString prefix;
    QString value;
    QString postfix;
    /** "subtitle" labels are cleared with the component. */
    QString type;

    ProducedChainLabel() = default;
    ProducedChainLabel(int questionComponentId, const QString &prefix, const QString &value, const QString &postfix,
                       const QString &type)
        : questionComponentId(questionComponentId)
        , prefix(prefix)
        , value(value)
        , postfix(postfix)
        , type(type)
    {
    }

    bool operator==(const ProducedChainLabel &other) const
    {
        return questionComponentId == other.questionComponentId && prefix == other.prefix && value == other.value
            && postfix == other.postfix && type == other.type;
    }
    bool operator!=(const ProducedChainLabel &other) const { return !(*this == other); }
};
