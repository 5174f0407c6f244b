#pragma once

#include "engine/evaluator/Operator.h"

#include <optional>
#include <utility>

/** An operation that compares the values of its "operand" (left) and "other_operand" (right). */
class RelationalOperator : public Operator
{
public:
    /** Parses both operands one level below this operation. */
    RelationalOperator(const ConditionNode &node, const ExpressionContext &context, int depth);

    QString toString() const override;

    /** Int, UInt, LongLong, ULongLong or Double; a bool, a float or a numeric text is none. */
    static bool isNumber(const QVariant &value);
    static bool isString(const QVariant &value);
    /**
     * The choice a number names: a whole number within the int range is that int; a fraction, a
     * number out of range or one that is not finite names no choice.
     */
    static std::optional<int> choiceOf(const QVariant &number);

protected:
    /** Both operands are always evaluated, left first. */
    std::pair<QVariant, QVariant> evaluateOperands() const;

    /** Exactly a QVariantList. */
    static bool isList(const QVariant &value);
    /** A QVariantList or anything Qt converts to one, such as a QStringList. */
    static bool isListLike(const QVariant &value);

    /** Throws std::invalid_argument with the message, "%1" filled with the operator's source path. */
    [[noreturn]] static void fail(const char *message, const char *sourcePath);

    // Declared in this order so that the other operand is destroyed first.
    std::unique_ptr<Expression> m_operand;
    std::unique_ptr<Expression> m_otherOperand;
};
