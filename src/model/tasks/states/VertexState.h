#pragma once

#include "model/tasks/states/AnsweredState.h"

/** State and counters of one vertex of the task state graph. */
struct VertexState
{
    AnsweredState answeredState = AnsweredState::None;
    int doneCount = 0;
    int totalCount = 0;
    int requiredCount = 0;
    int requiredDoneCount = 0;

    VertexState() = default;
    explicit VertexState(AnsweredState state) : answeredState(state) {}
    /** Keeps the counters and works the state out of them. */
    VertexState(int done, int total, int required, int requiredDone);

    bool operator==(const VertexState &other) const
    {
        return answeredState == other.answeredState && doneCount == other.doneCount
            && totalCount == other.totalCount && requiredCount == other.requiredCount
            && requiredDoneCount == other.requiredDoneCount;
    }
    bool operator!=(const VertexState &other) const { return !(*this == other); }
};
