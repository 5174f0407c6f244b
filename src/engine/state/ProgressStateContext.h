#pragma once

#include "engine/evaluator/ExpressionContext.h"

/** The context conditions of the open execution are parsed in: answers come from its shared state. */
class ProgressStateContext : public ExpressionContext
{
public:
    explicit ProgressStateContext(TaskProgressState *state)
        : m_state(state)
    {
    }

    TaskProgressState *progressState() const override { return m_state; }

private:
    TaskProgressState *m_state;
};
