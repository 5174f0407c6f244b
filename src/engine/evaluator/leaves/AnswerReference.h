#pragma once

#include "engine/evaluator/Expression.h"
#include "model/content/answers/AnsweredComponentData.h"

#include <QVariantList>

class ConditionNode;
struct TaskProgressState;

/** The component whose answer a leaf reads, and the path that path leaves walk, as a condition node names them. */
struct AnswerReference
{
    int componentId = 0;
    QVariantList path;

    /** Throws std::invalid_argument when the node names no component, or no path while one is wanted. */
    static AnswerReference fromNode(const ConditionNode &node, bool withPath);

    /** The answer under the state's cursor as it stands now; null without a state or without an answer. */
    const AnsweredComponentData *answerIn(const TaskProgressState *state) const;

    /**
     * Hands the answer under the state's cursor, when there is one, to read; a value read cannot take
     * becomes an AnswerReadError, which the condition reports as its operator's wrong data.
     */
    template <typename Read>
    void readIn(const TaskProgressState *state, Read &&read) const
    {
        const AnsweredComponentData *component = answerIn(state);
        if (!component)
            return;
        try {
            read(*component);
        } catch (const std::invalid_argument &error) {
            throw AnswerReadError(error.what());
        }
    }
};
