#include "ExpressionValue.h"

#include "business/task_progress/evaluator/ExpressionKeys.h"

ExpressionValue::ExpressionValue(const QVariantMap &node)
    : Expression(node.value(ExpressionKeys::value))
{
}
