#pragma once

#include "engine/evaluator/Expression.h"

class ConditionNode;

/** A literal of a condition: the node's "value", taken as it is. */
class ExpressionValue : public Expression
{
public:
    explicit ExpressionValue(const ConditionNode &node);
};
