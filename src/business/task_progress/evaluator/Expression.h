#pragma once

#include <QString>
#include <QVariant>

/**
 * One node of a parsed condition. Leaves hold the value they computed when they were built;
 * operators compute theirs from their operands at every evaluation.
 */
class Expression
{
public:
    Expression() = default;
    explicit Expression(const QVariant &value) : m_value(value) {}
    virtual ~Expression() = default;

    Expression(const Expression &) = delete;
    Expression &operator=(const Expression &) = delete;

    /** May throw std::invalid_argument when operands cannot be compared. */
    virtual QVariant evaluate() const;
    /** A diagnostic text of the node for logs. */
    virtual QString toString() const;

    /**
     * True for the answer of a component that is not visible, which "==" takes as no value at all.
     * Only the answer-path leaf can be such an answer.
     */
    virtual bool isHiddenAnswer() const { return false; }

protected:
    QVariant m_value;
};
