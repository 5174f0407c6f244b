/*
 * Emptiness depends on whether the optional holds a number, not on the number itself: a stored 0
 * is an answer, and a default-constructed object is empty.
 */
#pragma once

#include "engine/answers/Answer.h"

/** A whole number. */
class IntAnswer : public Answer
{
public:
    IntAnswer() = default;
    IntAnswer(const boost::optional<int> &value, const boost::optional<ValidationItem> &validation);

    ValidationResult validate() const override;
    int typeId() const override { return Int; }
    bool isEmpty() const override { return !value; }
    QString stringAnswer() const override;

    boost::optional<ValidationItem> validation;
    boost::optional<int> value;
};
