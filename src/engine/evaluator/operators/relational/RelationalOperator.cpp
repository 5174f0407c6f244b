/*
 * Gives the comparing operators their parsed operands, type tests and a common way to fail. A
 * subclass calls evaluateOperands(), sorts the pair out with the type tests, and then computes a
 * result or calls fail(); its symbol() is what toString() prints between the operands.
 */
#include "RelationalOperator.h"

#include "common/constants/ConditionKeys.h"
#include "engine/evaluator/Evaluator.h"

#include <cmath>
#include <limits>
#include <stdexcept>

RelationalOperator::RelationalOperator(const ConditionNode &node, const ExpressionContext &context, int depth)
{
    // Both keys are checked before either operand is parsed, so an incomplete node fails with this
    // message and not with one from a nested operand.
    if (!node.contains(ConditionKeys::operand) || !node.contains(ConditionKeys::otherOperand))
        throw std::invalid_argument("Binary operator must have \"operand\" and \"other_operand\" keys");

    m_operand = Evaluator::parse(node.value(ConditionKeys::operand), context, depth + 1);
    m_otherOperand = Evaluator::parse(node.value(ConditionKeys::otherOperand), context, depth + 1);
}

QString RelationalOperator::toString() const
{
    return QStringLiteral("(%1 %2 %3)").arg(m_operand->toString(), symbol(), m_otherOperand->toString());
}

std::pair<QVariant, QVariant> RelationalOperator::evaluateOperands() const
{
    QVariant left = evaluateOperand(*m_operand);
    QVariant right = evaluateOperand(*m_otherOperand);
    return {left, right};
}

bool RelationalOperator::isNumber(const QVariant &value)
{
    // Types are matched exactly; canConvert() would also let a text such as "5" through as a
    // number.
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

std::optional<int> RelationalOperator::choiceOf(const QVariant &number)
{
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    switch (number.userType()) {
    case QMetaType::Int:
        return number.toInt();
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qulonglong whole = number.toULongLong();
        // The comparison is done unsigned and before narrowing: 2147483647 names a choice,
        // 2147483648 names none.
        return whole <= qulonglong(highest) ? std::optional<int>(int(whole)) : std::nullopt;
    }
    case QMetaType::LongLong: {
        const qlonglong whole = number.toLongLong();
        return whole >= lowest && whole <= highest ? std::optional<int>(int(whole)) : std::nullopt;
    }
    case QMetaType::Double: {
        // Converting first would round or overflow: 1e300 used to name the choice 0.
        const double value = number.toDouble();
        // 3.0 gives 3, 3.5 fails the trunc() test, and NaN and the infinities fail isfinite().
        // Both int limits are exact as doubles, so the range test does not round.
        if (!std::isfinite(value) || std::trunc(value) != value || value < lowest || value > highest)
            return std::nullopt;
        return int(value);
    }
    default:
        return std::nullopt;
    }
}

bool RelationalOperator::isString(const QVariant &value)
{
    // A null QString still has this type, so the operators test isNull() before they ask for the
    // type.
    return value.userType() == QMetaType::QString;
}

bool RelationalOperator::isList(const QVariant &value)
{
    return value.userType() == QMetaType::QVariantList;
}

bool RelationalOperator::isListLike(const QVariant &value)
{
    return value.canConvert(QMetaType::QVariantList);
}

void RelationalOperator::fail(const char *message, const char *sourcePath)
{
    throw std::invalid_argument(
        QString::fromLatin1(message).arg(QString::fromLatin1(sourcePath)).toStdString());
}
