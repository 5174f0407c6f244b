/*
 * Pairs a date and time, kept as text, with an optional rule that is used only when validating.
 */
#pragma once

#include "engine/answers/Answer.h"

/** A date and time. */
class CalendarAnswer : public Answer
{
public:
    CalendarAnswer() = default;
    CalendarAnswer(const QString &text, const boost::optional<ValidationItem> &validation);

    ValidationResult validate() const override;
    int typeId() const override { return Calendar; }
    /* The text is not trimmed, so blanks alone count as an answer. */
    bool isEmpty() const override { return text.isEmpty(); }
    QString stringAnswer() const override { return text; }

    boost::optional<ValidationItem> validation;
    QString text;
};
