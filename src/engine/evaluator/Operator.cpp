/*
 * Chooses the operator class for a condition's operator word, and rewords failures as they climb
 * the tree. Both while parsing and while evaluating, the detailed cause goes to the log and the
 * exception names the operator concerned. With nested operators this repeats at each level, so the
 * caller finally sees the outermost operator and the log holds the chain down to the cause.
 */
#include "Operator.h"

#include "common/constants/ConditionKeys.h"
#include "engine/evaluator/ConditionNode.h"
#include "engine/evaluator/operators/logical/AndOperator.h"
#include "engine/evaluator/operators/logical/NotOperator.h"
#include "engine/evaluator/operators/logical/OrOperator.h"
#include "engine/evaluator/operators/relational/EqualsOperator.h"
#include "engine/evaluator/operators/relational/ExcludesOperator.h"
#include "engine/evaluator/operators/relational/GreaterOperator.h"
#include "engine/evaluator/operators/relational/GreaterOrEqualsOperator.h"
#include "engine/evaluator/operators/relational/IncludesOperator.h"
#include "engine/evaluator/operators/relational/LessOperator.h"
#include "engine/evaluator/operators/relational/LessOrEqualsOperator.h"
#include "engine/evaluator/operators/relational/NotEqualsOperator.h"

#include <QtGlobal>

#include <stdexcept>

namespace {

using Maker = std::unique_ptr<Operator> (*)(const ConditionNode &, const ExpressionContext &, int);

// Gives each operator class a plain function of the same signature, so that the table can hold
// constructors as pointers. A class fits when it derives from Operator and is constructible from
// node, context and depth.
template<typename Class>
std::unique_ptr<Operator> make(const ConditionNode &node, const ExpressionContext &context, int depth)
{
    return std::make_unique<Class>(node, context, depth);
}

// The table is built on the first call and kept. Words must match exactly, including case, and an
// unlisted word gives null, which create() turns into an error.
Maker makerOf(const QString &word)
{
    static const struct
    {
        QString word;
        Maker maker;
    } makers[] = {
        {QStringLiteral("!"), &make<NotOperator>},
        {QStringLiteral("&"), &make<AndOperator>},
        {QStringLiteral("|"), &make<OrOperator>},
        {QStringLiteral("=="), &make<EqualsOperator>},
        {QStringLiteral("!="), &make<NotEqualsOperator>},
        {QStringLiteral("<"), &make<LessOperator>},
        {QStringLiteral("<="), &make<LessOrEqualsOperator>},
        {QStringLiteral(">"), &make<GreaterOperator>},
        {QStringLiteral(">="), &make<GreaterOrEqualsOperator>},
        {QStringLiteral("include?"), &make<IncludesOperator>},
        {QStringLiteral("exclude?"), &make<ExcludesOperator>},
    };
    for (const auto &entry : makers) {
        if (entry.word == word)
            return entry.maker;
    }
    return nullptr;
}

} // namespace

QVariant Operator::evaluateOperand(const Expression &operand) const
{
    try {
        // Catches only unreadable answers. A plain std::invalid_argument, such as one for operands
        // that cannot be compared, passes through unchanged. The same type is thrown again so that
        // an enclosing operator which evaluates through this method recognises it too.
        return operand.evaluate();
    } catch (const AnswerReadError &error) {
        qCritical("%s", error.what());
        throw AnswerReadError(QStringLiteral("Wrong data for \"%1\" operator").arg(symbol()).toStdString());
    }
}

std::unique_ptr<Operator> Operator::create(const ConditionNode &node, const ExpressionContext &context, int depth)
{
    const QString word = node.value(ConditionKeys::operatorKey).toString();
    const Maker maker = makerOf(word);
    // Thrown outside the try block, so the word itself is named in the message unless an enclosing
    // operator rewords it.
    if (!maker)
        throw std::invalid_argument(QStringLiteral("\"%1\" - unknown operator").arg(word).toStdString());

    try {
        return maker(node, context, depth);
    } catch (const std::invalid_argument &error) {
        // The text goes in as an argument, not as the format, because it may quote condition data
        // containing "%".
        qCritical("%s", error.what());
        throw std::invalid_argument(QStringLiteral("Wrong data for \"%1\" operator").arg(word).toStdString());
    }
}
