#pragma once

#include "engine/evaluator/ConditionNode.h"
#include "engine/evaluator/Expression.h"

#include <QJsonValue>
#include <QVariant>

#include <memory>

class ExpressionContext;

/**
 * Turns a condition (a JSON object, or the same converted to a QVariant) into a tree of expressions bound
 * to a context. The tree can be kept and evaluated again: its answer leaves read the answers of the
 * context's state each time. Every failure is a std::invalid_argument; the callers catch it and count the
 * condition as not met.
 */
class Evaluator
{
public:
    /** Deeper conditions are rejected: they come from the server and must not exhaust the stack. */
    static constexpr int MaxDepth = 64;

    /**
     * Parses one node and everything below it. depth is the node's level in the whole condition
     * (1 for the condition itself); operators pass their own level plus one for their operands.
     */
    static std::unique_ptr<Expression> parse(const ConditionNode &expression, const ExpressionContext &context,
                                             int depth = 1);
    static std::unique_ptr<Expression> parse(const QJsonValue &expression, const ExpressionContext &context,
                                             int depth = 1);
    static std::unique_ptr<Expression> parse(const QVariant &expression, const ExpressionContext &context,
                                             int depth = 1);
};
