#pragma once

#include "engine/evaluator/leaves/ExpressionAnswer.h"

/**
 * The answer of one component where an unanswered text is an empty text and an unanswered multiple
 * choice an empty list, so that "exclude?" and "==" can test them without a null.
 */
class ExpressionNonStrictAnswer : public ExpressionAnswer
{
public:
    /** Throws std::invalid_argument when the node names no component. */
    ExpressionNonStrictAnswer(const ConditionNode &node, const ExpressionContext &context);

protected:
    void parseComponent(const AnsweredComponentData &component) const override;
};
