/*
 * Describes how one label of a chain is put together. It holds the component's id and the
 * surrounding texts, not the finished label, so the value has to be looked up when the label is
 * built.
 */
#pragma once

#include <QString>

/** A label of a chain, built from the value of one of its components (table "labeldata"). */
struct LabelData
{
    int executionId = 0;
    int chainId = 0;
    /* Tells apart the labels of one chain, as the row has no id of its own. */
    int position = 0;
    int questionComponentId = 0;
    QString type;
    QString prefix;
    QString postfix;
    QString sExecutionId;

    LabelData() = default;
    /* The position stands between the chain and component ids, all integers. */
    LabelData(int executionId, int chainId, int position, int questionComponentId, const QString &type,
              const QString &prefix, const QString &postfix, const QString &sExecutionId)
        : executionId(executionId)
        , chainId(chainId)
        , position(position)
        , questionComponentId(questionComponentId)
        , type(type)
        , prefix(prefix)
        , postfix(postfix)
        , sExecutionId(sExecutionId)
    {
    }

    bool operator==(const LabelData &other) const
    {
        /* Compares the rule, not the resulting text: two rows that would show the same label can
           be unequal. */
        return executionId == other.executionId && chainId == other.chainId && position == other.position
            && questionComponentId == other.questionComponentId && type == other.type && prefix == other.prefix
            && postfix == other.postfix && sExecutionId == other.sExecutionId;
    }
    bool operator!=(const LabelData &other) const { return !(*this == other); }
};
