/*
 * Returns the stored value as it stands, without computing anything.
 */
#include "Expression.h"

QVariant Expression::evaluate() const
{
    return m_value;
}

QString Expression::toString() const
{
    return m_value.toString();
}
