/*
 * Addresses a question by the keys on the way down from its task, so that a lookup can walk the
 * graph level by level. Two paths are equal only when all three keys match.
 */
#pragma once

#include "business/task_progress/graph/ChainPath.h"
#include "model/tasks/states/VertexKey.h"

#include <QMetaType>

/** Address of a question vertex: task (execution id, 0), chain (id, position), question (id, position). */
struct QuestionPath
{
    VertexKey task;
    VertexKey chain;
    VertexKey question;

    QuestionPath() = default;
    QuestionPath(const VertexKey &task, const VertexKey &chain, const VertexKey &question)
        : task(task), chain(chain), question(question)
    {
    }

    /* Used to climb from a question to its chain when states are recomputed. */
    ChainPath chainPath() const { return ChainPath(task, chain); }

    bool operator==(const QuestionPath &other) const
    {
        return task == other.task && chain == other.chain && question == other.question;
    }
    bool operator!=(const QuestionPath &other) const { return !(*this == other); }
};

/* Lets a path travel in a QVariant, which needs the default constructor. */
Q_DECLARE_METATYPE(QuestionPath)
