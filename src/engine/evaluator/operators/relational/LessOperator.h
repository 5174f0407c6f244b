#pragma once

#include "engine/evaluator/operators/relational/RelationalOperator.h"

/** "<": left less than right, both numbers; false when either has no value. */
class LessOperator : public RelationalOperator
{
public:
    using RelationalOperator::RelationalOperator;

    QVariant evaluate() const override;
    QString symbol() const override;
};
