#pragma once

#include "engine/evaluator/Expression.h"
#include "engine/evaluator/leaves/AnswerReference.h"
#include "model/content/answers/AnsweredComponentData.h"

class ConditionNode;
class ExpressionContext;
struct TaskProgressState;

/**
 * The answer of one component in the strict form conditions compare: null for an unanswered component,
 * numbers as doubles, single choices as ints, date-times in local time. A leaf read from a condition
 * reads the answer of the context's state at every evaluation.
 */
class ExpressionAnswer : public Expression
{
public:
    /** Throws std::invalid_argument when the node names no component. */
    ExpressionAnswer(const ConditionNode &node, const ExpressionContext &context);
    /** The condition value of one stored answer. Throws only on a single choice with two entries. */
    explicit ExpressionAnswer(const AnsweredComponentData &component);

    /** Throws std::invalid_argument on a single choice with two entries. */
    QVariant evaluate() const override;

protected:
    virtual void parseComponent(const AnsweredComponentData &component) const;

    /** Throws when a single choice holds more than one entry. */
    static void requireSingleEntry(const AnsweredComponentData &component);

private:
    /** Null for the value of one given answer, which never changes. */
    const TaskProgressState *m_state = nullptr;
    AnswerReference m_reference;
};
