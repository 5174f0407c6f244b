#pragma once

#include <QString>
#include <QVariant>

#include <stdexcept>

/**
 * An answer that a leaf cannot turn into a condition value (two entries in a single choice, a path
 * that does not fit it). Operators report it as wrong data of their own, as for a malformed node.
 */
class AnswerReadError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

/**
 * One node of a parsed condition. Literals hold their value; answer leaves read the answer and
 * operators compute from their operands at every evaluation, so that a tree can be kept and
 * evaluated again after the answers changed.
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
    /** A literal's value; an answer leaf's value of its last evaluation. */
    mutable QVariant m_value;
};
