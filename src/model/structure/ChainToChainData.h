/*
 * Describes one directed edge of the chain graph as a plain value; the condition is carried as
 * text and is not evaluated here.
 */
#pragma once

#include <QString>

/** A link from one chain to the next, followed while its condition holds (table "chaintochaindata"). */
struct ChainToChainData
{
    int id = 0;
    // The link runs from this chain to nextChainId; swapping the two reverses it.
    int currentChainId = 0;
    int nextChainId = 0;
    QString conditionString; // the condition expression as JSON text
    int position = 0;
    int executionId = 0;
    QString sExecutionId;

    ChainToChainData() = default;
    // The first three integers are the row's own id, then the source and the target chain.
    ChainToChainData(int id, int currentChainId, int nextChainId, const QString &conditionString, int position,
                     int executionId, const QString &sExecutionId)
        : id(id)
        , currentChainId(currentChainId)
        , nextChainId(nextChainId)
        , conditionString(conditionString)
        , position(position)
        , executionId(executionId)
        , sExecutionId(sExecutionId)
    {
    }

    bool operator==(const ChainToChainData &other) const
    {
        // The condition is compared as text, so {"a":1} and {"a": 1} are unequal although they are
        // the same JSON.
        return id == other.id && currentChainId == other.currentChainId && nextChainId == other.nextChainId
            && conditionString == other.conditionString && position == other.position
            && executionId == other.executionId && sExecutionId == other.sExecutionId;
    }
    bool operator!=(const ChainToChainData &other) const { return !(*this == other); }
};
