#pragma once

#include "engine/answers/Answer.h"

/** A decimal number. */
class FloatAnswer : public Answer
{
public:
    FloatAnswer() = default;
    FloatAnswer(const boost::optional<double> &value, const boost::optional<ValidationItem> &validation);

    ValidationResult validate() const override;
    int typeId() const override { return Float; }
    bool isEmpty() const override { return !value; }
    /** Exact, since produced-chain labels and groupings compare on it: 1234567 gives "1234567". */
    QString stringAnswer() const override;

    boost::optional<ValidationItem> validation;
    boost::optional<double> value;
};
