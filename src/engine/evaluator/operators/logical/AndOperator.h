#pragma once

#include "engine/evaluator/operators/logical/LogicalOperator.h"

/** "&": true when every comparison is true, so also when there is none. */
class AndOperator : public LogicalOperator
{
public:
    using LogicalOperator::LogicalOperator;

    QVariant evaluate() const override;
    QString symbol() const override;
};
