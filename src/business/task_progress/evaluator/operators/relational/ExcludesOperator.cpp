/*
 * Tells whether the right operand is absent from the left: an entry from a list, a number from a
 * number, or a text from within a text. Other type pairs throw.
 */
#include "ExcludesOperator.h"

QVariant ExcludesOperator::evaluate() const
{
    const auto [left, right] = evaluateOperands();

    // An invalid value would match no pair below and throw; here it gives false.
    if (left.isNull() || right.isNull())
        return QVariant(false);
    // Choices are integers: a number is looked for as one.
    if (isList(left) && isNumber(right))
        return QVariant(!left.toList().contains(QVariant(right.toInt())));
    // Compared as ints: 2.0 and 2 are equal, which gives false.
    if (isNumber(left) && isNumber(right))
        return QVariant(left.toInt() != right.toInt());
    if (isString(left) && isString(right))
        return QVariant(left.toString().indexOf(right.toString()) == -1);
    fail("Operands 1 and 2 should be List and Number, or Number and Number respectively. In %1 file",
         "src/buissness/task_progress/evaluator/operators/relational/ExcludesOperator");
}

QString ExcludesOperator::symbol() const
{
    return QStringLiteral("exclude?");
}
