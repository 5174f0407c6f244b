/*
 * Maps an already recognised kind of answer reference to the leaf class that reads it. The node is
 * not inspected here, so a constructor's exception passes through to the caller unchanged.
 */
#include "AnswerLeafFactory.h"

#include "engine/evaluator/leaves/ExpressionAnswer.h"
#include "engine/evaluator/leaves/ExpressionAnswerPath.h"
#include "engine/evaluator/leaves/ExpressionEntityValuePath.h"
#include "engine/evaluator/leaves/ExpressionNonStrictAnswer.h"

#include <stdexcept>

std::unique_ptr<Expression> AnswerLeafFactory::create(Kind kind, const ConditionNode &node, const ExpressionContext &context)
{
    switch (kind) {
    case Kind::Answer:
        return std::make_unique<ExpressionAnswer>(node, context);
    case Kind::NonStrictAnswer:
        return std::make_unique<ExpressionNonStrictAnswer>(node, context);
    case Kind::AnswerPath:
        return std::make_unique<ExpressionAnswerPath>(node, context);
    case Kind::EntityValuePath:
        return std::make_unique<ExpressionEntityValuePath>(node, context);
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    throw std::invalid_argument("Unknown kind of answer expression");
}
