/*
 * Names the component whose answer groups a chain, with the texts to put around it, as a plain
 * value.
 */
#pragma once

#include <QString>

/** The grouping rule of a chain: produced chains grouped by the answer of one component (table "groupbydata"). */
struct GroupByData
{
    /* The row has no id of its own; it is placed by its execution and chain. */
    int executionId = 0;
    int chainId = 0;
    int questionComponentId = 0;
    QString prefix;
    QString postfix;
    QString sExecutionId;

    GroupByData() = default;
    /* Three integers and then three texts follow each other, so a swapped pair is not caught by
       the compiler. */
    GroupByData(int executionId, int chainId, int questionComponentId, const QString &prefix,
                const QString &postfix, const QString &sExecutionId)
        : executionId(executionId)
        , chainId(chainId)
        , questionComponentId(questionComponentId)
        , prefix(prefix)
        , postfix(postfix)
        , sExecutionId(sExecutionId)
    {
    }

    bool operator==(const GroupByData &other) const
    {
        return executionId == other.executionId && chainId == other.chainId
            && questionComponentId == other.questionComponentId && prefix == other.prefix
            && postfix == other.postfix && sExecutionId == other.sExecutionId;
    }
    bool operator!=(const GroupByData &other) const { return !(*this == other); }
};
