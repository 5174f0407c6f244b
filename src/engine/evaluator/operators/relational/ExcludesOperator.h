#pragma once

#include "engine/evaluator/operators/relational/RelationalOperator.h"

/** "exclude?": the mirror of "include?"; false when either has no value. */
class ExcludesOperator : public RelationalOperator
{
public:
    using RelationalOperator::RelationalOperator;

    QVariant evaluate() const override;
    QString symbol() const override;
};
