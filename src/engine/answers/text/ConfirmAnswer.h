#pragma once

#include "engine/answers/Answer.h"

/** A confirmation; always valid, and the rule it is given is not kept. */
class ConfirmAnswer : public Answer
{
public:
    ConfirmAnswer() = default;
    ConfirmAnswer(const boost::optional<int> &value, const boost::optional<ValidationItem> &validation);

    ValidationResult validate() const override { return ValidationResult(true, QString()); }
    int typeId() const override { return Confirm; }
    bool isEmpty() const override { return !value; }
    QString stringAnswer() const override { return value ? QString::number(*value) : QString(); }

    boost::optional<int> value;
};
