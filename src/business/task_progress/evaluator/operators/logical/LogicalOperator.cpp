/*
 * Parses the comparisons of a logical operation once into child expressions, and turns their
 * results into a list of bools at each evaluation. A subclass only folds that list into one answer
 * and names the symbol for the text form.
 */
#include "LogicalOperator.h"

#include "business/task_progress/evaluator/Evaluator.h"
#include "app/constants/ConditionKeys.h"

#include <QStringList>

#include <stdexcept>

LogicalOperator::LogicalOperator(const QVariantMap &node, const ExpressionContext &context, int depth)
{
    if (!node.contains(ConditionKeys::comparisons))
        throw std::invalid_argument("Logical operator must have \"comparisons\" key");

    // An empty list passes and leaves no operands; the result is then what the subclass makes of
    // an empty list.
    const QVariantList comparisons = node.value(ConditionKeys::comparisons).toList();
    for (const QVariant &comparison : comparisons)
        m_comparisons.push_back(Evaluator::parse(comparison, context, depth + 1));
}

QString LogicalOperator::toString() const
{
    QStringList texts;
    for (const auto &comparison : m_comparisons)
        texts.append(comparison->toString());
    // The symbol stands only between texts: with "&", two give (a & b) and one gives (a).
    return QStringLiteral("(%1)").arg(texts.join(QLatin1Char(' ') + symbol() + QLatin1Char(' ')));
}

QList<bool> LogicalOperator::evaluateOperands() const
{
    QList<bool> values;
    for (const auto &comparison : m_comparisons) {
        const QVariant value = comparison->evaluate();
        if (!value.canConvert(QMetaType::Bool)) {
            throw std::invalid_argument(
                QStringLiteral("Operand should be bool. In %1 file")
                    .arg(QStringLiteral("src/buissness/task_progress/evaluator/operators/logical/LogicalOperator"))
                    .toStdString());
        }
        values.append(value.toBool());
    }
    return values;
}
