#pragma once

#include "business/task_progress/graph/QuestionPath.h"

/** A question's path followed by the id of one of its components. */
struct ComponentPath
{
    QuestionPath question;
    int componentId = 0;

    ComponentPath() = default;
    ComponentPath(const QuestionPath &question, int componentId) : question(question), componentId(componentId) {}

    bool operator==(const ComponentPath &other) const
    {
        return question == other.question && componentId == other.componentId;
    }
    bool operator!=(const ComponentPath &other) const { return !(*this == other); }
};
