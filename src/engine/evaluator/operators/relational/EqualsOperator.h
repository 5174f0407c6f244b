#pragma once

#include "engine/evaluator/operators/relational/RelationalOperator.h"

/** "==": two values, or none at all, are equal; lists compare regardless of order. */
class EqualsOperator : public RelationalOperator
{
public:
    using RelationalOperator::RelationalOperator;

    QVariant evaluate() const override;
    QString symbol() const override;
};
