#pragma once

#include "engine/answers/Answer.h"

/** A date, as "dd.MM.yyyy" or in ISO form. */
class DateAnswer : public Answer
{
public:
    DateAnswer() = default;
    DateAnswer(const QString &text, const boost::optional<ValidationItem> &validation);

    ValidationResult validate() const override;
    int typeId() const override { return Date; }
    /** A blank is a text, so not empty. */
    bool isEmpty() const override { return text.isEmpty(); }
    QString stringAnswer() const override { return text; }

    boost::optional<ValidationItem> validation;
    QString text;
};
