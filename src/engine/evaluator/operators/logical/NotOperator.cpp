/*
 * Holds as long as the shared operand pass met no true value.
 */
#include "NotOperator.h"

QVariant NotOperator::evaluate() const
{
    const Outcome outcome = evaluateOperands();
    return QVariant(!outcome.anyTrue);
}

QString NotOperator::symbol() const
{
    return QStringLiteral("!");
}
