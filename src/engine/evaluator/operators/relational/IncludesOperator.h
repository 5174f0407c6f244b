#pragma once

#include "engine/evaluator/operators/relational/RelationalOperator.h"

/** "include?": a list holds a number, two numbers name the same choice, or a text contains another. */
class IncludesOperator : public RelationalOperator
{
public:
    using RelationalOperator::RelationalOperator;

    QVariant evaluate() const override;
    QString symbol() const override;
};
