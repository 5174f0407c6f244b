/*
 * Parses and evaluates the comparison list behind the operators that combine booleans. The
 * constructor turns the entries into expressions; evaluateOperands() runs them in list order and
 * records which truth values occurred, and a subclass derives its result from those two flags.
 */
#include "LogicalOperator.h"

#include "common/constants/ConditionKeys.h"
#include "engine/evaluator/Evaluator.h"

#include <QStringList>

#include <stdexcept>

LogicalOperator::LogicalOperator(const ConditionNode &node, const ExpressionContext &context, int depth)
{
    if (!node.contains(ConditionKeys::comparisons))
        throw std::invalid_argument("Logical operator must have \"comparisons\" key");

    const ConditionNode comparisons = node.value(ConditionKeys::comparisons);
    const int count = comparisons.size();
    m_comparisons.reserve(count);
    for (int index = 0; index < count; ++index)
        m_comparisons.push_back(Evaluator::parse(comparisons.at(index), context, depth + 1));
}

QString LogicalOperator::toString() const
{
    QStringList texts;
    for (const auto &comparison : m_comparisons)
        texts.append(comparison->toString());
    // Operands "a" and "b" under the symbol "&" give "(a & b)".
    return QStringLiteral("(%1)").arg(texts.join(QLatin1Char(' ') + symbol() + QLatin1Char(' ')));
}

LogicalOperator::Outcome LogicalOperator::evaluateOperands() const
{
    // Both flags can end up set: true and false together make "&" false, "|" true and "!" false.
    Outcome outcome;
    for (const auto &comparison : m_comparisons) {
        const QVariant value = evaluateOperand(*comparison);
        // The type is tested, not the content, so a text passes: an empty one, "0" and "false"
        // count as false, other texts as true.
        if (!value.canConvert(QMetaType::Bool)) {
            throw std::invalid_argument(
                QStringLiteral("Operand should be bool. In %1 file")
                    .arg(QStringLiteral("src/buissness/task_progress/evaluator/operators/logical/LogicalOperator"))
                    .toStdString());
        }
        if (value.toBool())
            outcome.anyTrue = true;
        else
            outcome.anyFalse = true;
    }
    return outcome;
}
