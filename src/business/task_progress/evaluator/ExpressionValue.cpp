/*
 * Holds a literal read once at parsing; a missing key leaves an invalid QVariant.
 */
#include "ExpressionValue.h"

#include "app/constants/ConditionKeys.h"

ExpressionValue::ExpressionValue(const QVariantMap &node)
    : Expression(node.value(ConditionKeys::valueKey))
{
}
