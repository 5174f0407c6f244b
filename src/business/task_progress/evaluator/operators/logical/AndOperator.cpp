/*
 * True unless an operand is false, so also true without operands.
 */
#include "AndOperator.h"

QVariant AndOperator::evaluate() const
{
    const QList<bool> values = evaluateOperands();
    return QVariant(!values.contains(false));
}

QString AndOperator::symbol() const
{
    return QStringLiteral("&");
}
