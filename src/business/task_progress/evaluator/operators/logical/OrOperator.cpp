/*
 * True when at least one operand is true; false without operands.
 */
#include "OrOperator.h"

QVariant OrOperator::evaluate() const
{
    const QList<bool> values = evaluateOperands();
    return QVariant(values.contains(true));
}

QString OrOperator::symbol() const
{
    return QStringLiteral("|");
}
