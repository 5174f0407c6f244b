/*
 * Orders two numbers as doubles once missing values are settled: two nulls count as equal and give
 * true, a single null gives false. A pairing other than two numbers throws.
 */
#include "LessOrEqualsOperator.h"

QVariant LessOrEqualsOperator::evaluate() const
{
    const auto [left, right] = evaluateOperands();

    if (left.isNull() || right.isNull())
        return QVariant(left.isNull() && right.isNull());
    if (isNumber(left) && isNumber(right))
        return QVariant(left.toDouble() <= right.toDouble());
    fail("Operands 1 and 2 should be numbers. In %1 file",
         "src/buissness/task_progress/evaluator/operators/relational/LessOrEqualsOperator");
}

QString LessOrEqualsOperator::symbol() const
{
    return QStringLiteral("<=");
}
