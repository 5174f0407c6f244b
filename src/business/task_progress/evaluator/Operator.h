#pragma once

#include "business/task_progress/evaluator/Expression.h"

#include <QVariantMap>

#include <memory>

class ExpressionContext;

/** Common base of the logical and relational operations of a condition. */
class Operator : public Expression
{
public:
    /**
     * Builds the operation named by the node's "operator" at the given nesting level. A failure inside
     * it is logged as critical and reported as "Wrong data" for this operator.
     */
    static std::unique_ptr<Operator> create(const QVariantMap &node, const ExpressionContext &context, int depth);
};
