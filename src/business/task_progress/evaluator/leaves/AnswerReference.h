#pragma once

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
};
