#pragma once

#include "business/task_progress/evaluator/Operator.h"

#include <QList>

#include <list>

/** An operation that combines the boolean values of its "comparisons". */
class LogicalOperator : public Operator
{
public:
    /** Parses every comparison one level below this operation. */
    LogicalOperator(const QVariantMap &node, const ExpressionContext &context, int depth);

    QString toString() const override;
    virtual QString symbol() const = 0;

protected:
    /** Every comparison is evaluated, with no short cut, and must give a value convertible to bool. */
    QList<bool> evaluateOperands() const;

    std::list<std::unique_ptr<Expression>> m_comparisons;
};
