/*
 * Decides inequality by the types of the operands: missing values first, then lists, numbers and
 * texts. A number beside a text differs without being converted, and pairings with no rule here
 * throw.
 */
#include "NotEqualsOperator.h"

namespace {

const char *const sourcePath = "src/buissness/task_progress/evaluator/operators/relational/NotEqualsOperator";

bool differAtSomePosition(const QVariantList &left, const QVariantList &right)
{
    if (left.size() != right.size())
        return true;
    // The size check above keeps right.at(index) in range. Order counts: [1, 2] and [2, 1] differ
    // at index 0.
    for (int index = 0; index < left.size(); ++index) {
        if (left.at(index) != right.at(index))
            return true;
    }
    return false;
}

} // namespace

QVariant NotEqualsOperator::evaluate() const
{
    const auto [left, right] = evaluateOperands();

    // A value beside a null differs, two nulls do not.
    if (left.isNull() || right.isNull())
        return QVariant(left.isNull() != right.isNull());
    if (isList(left) && isList(right))
        return QVariant(differAtSomePosition(left.toList(), right.toList()));
    if (isNumber(left) && isNumber(right))
        return QVariant(left.toDouble() != right.toDouble());
    if ((isNumber(left) && isString(right)) || (isString(left) && isNumber(right)))
        return QVariant(true);
    if (isString(left) && isString(right))
        return QVariant(left != right);
    fail("Operands 1 and 2 should be of the same type. In %1 file", sourcePath);
}

QString NotEqualsOperator::symbol() const
{
    return QStringLiteral("!=");
}
