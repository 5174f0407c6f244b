#pragma once

#include "engine/evaluator/operators/logical/LogicalOperator.h"

/** "|": true when at least one comparison is true, so never when there is none. */
class OrOperator : public LogicalOperator
{
public:
    using LogicalOperator::LogicalOperator;

    QVariant evaluate() const override;
    QString symbol() const override;
};
