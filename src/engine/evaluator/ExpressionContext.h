#pragma once

struct TaskProgressState;

/**
 * What a condition's answer leaves read while they are built: the state of the open execution, whose
 * cursor (execution, chain and answered position) the caller sets before parsing. The Evaluator and the
 * operators only pass it on. The chain builder and the conditions checker provide it over their shared state.
 */
class ExpressionContext
{
public:
    virtual ~ExpressionContext() = default;

    /** Null when no execution is open: a condition can then hold literals only, no answer finds a record. */
    virtual TaskProgressState *progressState() const { return nullptr; }
};
