#pragma once

#include "engine/evaluator/Expression.h"

#include <memory>

class ConditionNode;
class ExpressionContext;

/** Common base of the logical and relational operations of a condition. */
class Operator : public Expression
{
public:
    /**
     * Builds the operation named by the node's "operator" at the given nesting level. A failure inside
     * it is logged as critical and reported as "Wrong data" for this operator.
     */
    static std::unique_ptr<Operator> create(const ConditionNode &node, const ExpressionContext &context, int depth);

    /** The operator's word, as the condition names it. */
    virtual QString symbol() const = 0;

protected:
    /**
     * The operand's value. An answer it cannot read is logged as critical and reported as wrong data
     * for this operator, as a malformed operand is when the condition is parsed.
     */
    QVariant evaluateOperand(const Expression &operand) const;
};
