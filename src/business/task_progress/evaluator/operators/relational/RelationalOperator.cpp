/*
 * Holds the two operands of a comparison, with the type tests by which a subclass can choose how
 * to compare them. The operands are parsed once in the constructor and evaluated anew, left first,
 * at each evaluateOperands call. fail ends a comparison whose types do not fit.
 */
#include "RelationalOperator.h"

#include "business/task_progress/evaluator/Evaluator.h"
#include "app/constants/ConditionKeys.h"

#include <stdexcept>

RelationalOperator::RelationalOperator(const QVariantMap &node, const ExpressionContext &context, int depth)
{
    if (!node.contains(ConditionKeys::operand) || !node.contains(ConditionKeys::otherOperand))
        throw std::invalid_argument("Binary operator must have \"operand\" and \"other_operand\" keys");

    m_operand = Evaluator::parse(node.value(ConditionKeys::operand), context, depth + 1);
    m_otherOperand = Evaluator::parse(node.value(ConditionKeys::otherOperand), context, depth + 1);
}

QString RelationalOperator::toString() const
{
    // The three-argument arg fills all places in one pass, so a %1 inside an operand's text stays
    // as it is.
    return QStringLiteral("(%1 %2 %3)").arg(m_operand->toString(), symbol(), m_otherOperand->toString());
}

std::pair<QVariant, QVariant> RelationalOperator::evaluateOperands() const
{
    QVariant left = m_operand->evaluate();
    QVariant right = m_otherOperand->evaluate();
    return {left, right};
}

// Goes by the stored type, so neither the text "5" nor a bool is a number.
bool RelationalOperator::isNumber(const QVariant &value)
{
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

bool RelationalOperator::isString(const QVariant &value)
{
    return value.userType() == QMetaType::QString;
}

bool RelationalOperator::isList(const QVariant &value)
{
    return value.userType() == QMetaType::QVariantList;
}

// Wider than isList: a QStringList passes here but not there.
bool RelationalOperator::isListLike(const QVariant &value)
{
    return value.canConvert(QMetaType::QVariantList);
}

// The message must hold a %1, which takes the source path.
void RelationalOperator::fail(const char *message, const char *sourcePath)
{
    throw std::invalid_argument(
        QString::fromLatin1(message).arg(QString::fromLatin1(sourcePath)).toStdString());
}
