/*
 * True when no operand is true: two false give true.
 */
#include "NotOperator.h"

QVariant NotOperator::evaluate() const
{
    const QList<bool> values = evaluateOperands();
    return QVariant(!values.contains(true));
}

QString NotOperator::symbol() const
{
    return QStringLiteral("!");
}
