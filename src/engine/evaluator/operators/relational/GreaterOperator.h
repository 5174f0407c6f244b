#pragma once

#include "engine/evaluator/operators/relational/RelationalOperator.h"

/** ">": left greater than right, both numbers; false when either has no value. */
class GreaterOperator : public RelationalOperator
{
public:
    using RelationalOperator::RelationalOperator;

    QVariant evaluate() const override;
    QString symbol() const override;
};
