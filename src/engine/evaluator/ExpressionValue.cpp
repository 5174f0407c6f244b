/*
 * Stores the literal while parsing; a missing value key yields an invalid QVariant.
 */
#include "ExpressionValue.h"

#include "common/constants/ConditionKeys.h"
#include "engine/evaluator/ConditionNode.h"

ExpressionValue::ExpressionValue(const ConditionNode &node)
    : Expression(node.value(ConditionKeys::valueKey).toVariant())
{
}
