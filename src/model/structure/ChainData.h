/*
 * Carries one chain between the code that builds it and the table, as a plain value without checks
 * of its own.
 */
#pragma once

#include "model/kinds/ShuffleType.h"

#include <QString>

/** One question chain of an execution, as stored (table "chaindata"). */
struct ChainData
{
    int id = 0;
    QString name;
    int stageId = 0;
    int position = 0;
    /* The execution is named twice: by this local integer and by the server's text id in
       sExecutionId. */
    int executionId = 0;
    QString viewType;
    QString color;
    ShuffleType shuffleType;
    QString sExecutionId;

    ChainData() = default;
    /* The stage id, position and execution id are neighbouring integers, so a swapped pair
       compiles unnoticed. */
    ChainData(int id, const QString &name, int stageId, int position, int executionId, const QString &viewType,
              const QString &color, const ShuffleType &shuffleType, const QString &sExecutionId)
        : id(id)
        , name(name)
        , stageId(stageId)
        , position(position)
        , executionId(executionId)
        , viewType(viewType)
        , color(color)
        , shuffleType(shuffleType)
        , sExecutionId(sExecutionId)
    {
    }

    bool operator==(const ChainData &other) const
    {
        /* The ids count too: the same chain before and after its execution id is set compares
           unequal. */
        return id == other.id && name == other.name && stageId == other.stageId && position == other.position
            && executionId == other.executionId && viewType == other.viewType && color == other.color
            && shuffleType == other.shuffleType && sExecutionId == other.sExecutionId;
    }
    bool operator!=(const ChainData &other) const { return !(*this == other); }
};
