#pragma once

#include "engine/evaluator/operators/relational/RelationalOperator.h"

/** ">=": left greater than or equal to right, both numbers; true when neither has a value. */
class GreaterOrEqualsOperator : public RelationalOperator
{
public:
    using RelationalOperator::RelationalOperator;

    QVariant evaluate() const override;
    QString symbol() const override;
};
