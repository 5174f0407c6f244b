#include "VertexState.h"

VertexState::VertexState(int done, int total, int required, int requiredDone)
    : doneCount(done), totalCount(total), requiredCount(required), requiredDoneCount(requiredDone)
{
    // A single item counts by itself; a group counts only what is required of it.
    const int expected = total <= 1 ? total : required;
    if (done == 0 && expected > 0)
        answeredState = AnsweredState::ToDo;
    else if (expected > done)
        answeredState = AnsweredState::InProgress;
    else if (expected == done)
        answeredState = AnsweredState::Done;
    else
        answeredState = AnsweredState::None;
}
