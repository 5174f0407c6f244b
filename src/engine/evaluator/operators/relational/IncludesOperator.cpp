/*
 * Tests whether the left value holds the right one, choosing the test by their types. Null is
 * settled first, and a pairing without a test of its own throws.
 */
#include "IncludesOperator.h"

QVariant IncludesOperator::evaluate() const
{
    const auto [left, right] = evaluateOperands();

    if (left.isNull() || right.isNull())
        return QVariant(false);
    // Choices are integers: a number that names none is in no list and equals no number.
    if (isList(left) && isNumber(right)) {
        // 5.0 becomes the int 5 and is found in a list holding 5; 5.5 names no choice.
        const std::optional<int> choice = choiceOf(right);
        return QVariant(choice && left.toList().contains(QVariant(*choice)));
    }
    if (isNumber(left) && isNumber(right)) {
        const std::optional<int> leftChoice = choiceOf(left);
        // Two empty optionals compare equal, so without the test of leftChoice 1.5 would include
        // 2.5.
        return QVariant(leftChoice && leftChoice == choiceOf(right));
    }
    if (isString(left) && isString(right))
        return QVariant(left.toString().indexOf(right.toString()) != -1);
    fail("Operands 1 and 2 should be List and Number, or Number and Number respectively. In %1 file",
         "src/buissness/task_progress/evaluator/operators/relational/IncludesOperator");
}

QString IncludesOperator::symbol() const
{
    return QStringLiteral("include?");
}
