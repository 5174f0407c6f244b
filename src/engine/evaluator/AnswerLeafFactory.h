#pragma once

#include "engine/evaluator/Expression.h"

#include <memory>

class ConditionNode;
class ExpressionContext;

/**
 * Makes the leaves of a condition that read a component's answer through the context. The Evaluator
 * has recognised the node's "type" word; the leaf reads the rest of the node itself.
 */
class AnswerLeafFactory
{
public:
    enum class Kind {
        Answer,          // "answer"
        NonStrictAnswer, // "non_strict_answer"
        AnswerPath,      // "answer_path"
        EntityValuePath, // "entity_value_path"
    };

    /** Throws std::invalid_argument when the node does not describe a valid reference. */
    static std::unique_ptr<Expression> create(Kind kind, const ConditionNode &node, const ExpressionContext &context);
};
