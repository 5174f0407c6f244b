/*
 * Turns a condition into an expression tree by recursive descent. Each node is either an
 * operation, handed to Operator::create together with its level, or a leaf chosen by its type
 * word. Operators parse their operands one level deeper, which is how the depth check covers the
 * whole tree. Failures leave as std::invalid_argument, and an enclosing operator replaces the
 * message with its own.
 */
#include "Evaluator.h"

#include "common/constants/ConditionKeys.h"
#include "engine/evaluator/AnswerLeafFactory.h"
#include "engine/evaluator/ExpressionValue.h"
#include "engine/evaluator/Operator.h"

#include <stdexcept>

namespace {

// Quoted in the messages as the server-side tools know it.
const QString sourcePath = QStringLiteral("./src/buissness/task_progress/evaluator/Evaluator");

[[noreturn]] void fail(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

} // namespace

std::unique_ptr<Expression> Evaluator::parse(const QJsonValue &expression, const ExpressionContext &context,
                                             int depth)
{
    return parse(ConditionNode(expression), context, depth);
}

std::unique_ptr<Expression> Evaluator::parse(const QVariant &expression, const ExpressionContext &context,
                                             int depth)
{
    return parse(ConditionNode(expression), context, depth);
}

std::unique_ptr<Expression> Evaluator::parse(const ConditionNode &node, const ExpressionContext &context, int depth)
{
    // Checked before the node is looked at, so the recursion ends here whatever the node holds.
    // Level 64 is still parsed, level 65 is refused.
    if (depth > MaxDepth) {
        fail(QStringLiteral("Expression is nested deeper than %1 levels. In %2 file.")
                 .arg(QString::number(MaxDepth), sourcePath));
    }
    // Both texts go in through a single arg call, so a "%2" inside the node's own text is not
    // taken for a placeholder.
    if (!node.isMap())
        fail(QStringLiteral("Expression %1 should be hash. In %2 file.").arg(node.toString(), sourcePath));

    // The operator key is looked at first: a node that has both an operator and a type is read as
    // an operation.
    if (node.contains(ConditionKeys::operatorKey))
        return Operator::create(node, context, depth);
    if (!node.contains(ConditionKeys::typeKey))
        fail(QStringLiteral("Invalid hash structure: %1. In %2 file.").arg(node.toString(), sourcePath));

    const QString type = node.value(ConditionKeys::typeKey).toString();
    // A literal needs no context, as it depends on nothing but the node.
    if (type == ConditionKeys::valueKind)
        return std::make_unique<ExpressionValue>(node);
    if (type == ConditionKeys::answerKind)
        return AnswerLeafFactory::create(AnswerLeafFactory::Kind::Answer, node, context);
    if (type == ConditionKeys::looseAnswerKind)
        return AnswerLeafFactory::create(AnswerLeafFactory::Kind::NonStrictAnswer, node, context);
    if (type == ConditionKeys::answerPathKind)
        return AnswerLeafFactory::create(AnswerLeafFactory::Kind::AnswerPath, node, context);
    if (type == ConditionKeys::entityValuePathKind)
        return AnswerLeafFactory::create(AnswerLeafFactory::Kind::EntityValuePath, node, context);
    fail(QStringLiteral("Hash should have valid type, not %1. In %2 file.").arg(type, sourcePath));
}
