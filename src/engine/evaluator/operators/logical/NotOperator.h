#pragma once

#include "engine/evaluator/operators/logical/LogicalOperator.h"

/** "!": true when no comparison is true, the negation of a single comparison. */
class NotOperator : public LogicalOperator
{
public:
    using LogicalOperator::LogicalOperator;

    QVariant evaluate() const override;
    QString symbol() const override;
};
