#pragma once

#include "engine/evaluator/Operator.h"

#include <vector>

/** An operation that combines the boolean values of its "comparisons". */
class LogicalOperator : public Operator
{
public:
    /** Parses every comparison one level below this operation. */
    LogicalOperator(const ConditionNode &node, const ExpressionContext &context, int depth);

    QString toString() const override;

protected:
    /** Which values the comparisons gave. */
    struct Outcome
    {
        bool anyTrue = false;
        bool anyFalse = false;
    };
    /** Every comparison is evaluated, with no short cut, and must give a value convertible to bool. */
    Outcome evaluateOperands() const;

    std::vector<std::unique_ptr<Expression>> m_comparisons;
};
