#pragma once

#include "business/task_progress/evaluator/Expression.h"
#include "model/content/answers/AnsweredComponentData.h"

#include <QVariantMap>

class ExpressionContext;

/**
 * The answer of one component in the strict form conditions compare: null for an unanswered component,
 * numbers as doubles, single choices as ints, date-times in local time.
 */
class ExpressionAnswer : public Expression
{
public:
    /** Throws std::invalid_argument when the node names no component, or on a single choice with two entries. */
    ExpressionAnswer(const QVariantMap &node, const ExpressionContext &context);
    /** The condition value of one stored answer. Throws only on a single choice with two entries. */
    explicit ExpressionAnswer(const AnsweredComponentData &component);

protected:
    struct Deferred
    {
    };
    /** For subclasses that read the answer themselves, once their own parseComponent is in place. */
    explicit ExpressionAnswer(Deferred) {}

    void readAnswer(const QVariantMap &node, const ExpressionContext &context);
    virtual void parseComponent(const AnsweredComponentData &component);

    /** Throws when a single choice holds more than one entry. */
    static void requireSingleEntry(const AnsweredComponentData &component);
};
