/*
 * Holds as long as the shared operand pass met no false value.
 */
#include "AndOperator.h"

QVariant AndOperator::evaluate() const
{
    const Outcome outcome = evaluateOperands();
    return QVariant(!outcome.anyFalse);
}

QString AndOperator::symbol() const
{
    return QStringLiteral("&");
}
