/*
 * Holds once the shared operand pass met a true value.
 */
#include "OrOperator.h"

QVariant OrOperator::evaluate() const
{
    const Outcome outcome = evaluateOperands();
    return QVariant(outcome.anyTrue);
}

QString OrOperator::symbol() const
{
    return QStringLiteral("|");
}
