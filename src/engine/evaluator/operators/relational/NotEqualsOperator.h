#pragma once

#include "engine/evaluator/operators/relational/RelationalOperator.h"

/** "!=": the negation of "==" for most values, but lists compare position by position. */
class NotEqualsOperator : public RelationalOperator
{
public:
    using RelationalOperator::RelationalOperator;

    QVariant evaluate() const override;
    QString symbol() const override;
};
