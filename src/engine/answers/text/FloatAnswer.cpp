/*
 * Checks an optional decimal number against its rule and prints it without losing digits.
 */
#include "engine/answers/text/FloatAnswer.h"

#include "common/utils/NumberUtils.h"
#include "engine/answers/AnswerValidators.h"

FloatAnswer::FloatAnswer(const boost::optional<double> &value, const boost::optional<ValidationItem> &validation)
    : validation(validation)
    , value(value)
{
}

ValidationResult FloatAnswer::validate() const
{
    QString message;
    const bool ok = validateDouble(value, validation, message);
    return result(ok, message, validation);
}

QString FloatAnswer::stringAnswer() const
{
    // The test is for presence, not for the number itself, so a stored 0 still gives a text.
    return value ? exactNumberString(*value) : QString();
}
