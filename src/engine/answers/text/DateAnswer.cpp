/*
 * Checks the text as a date with the shared validator, then passes verdict, message and rule on to
 * result.
 */
#include "engine/answers/text/DateAnswer.h"

#include "engine/answers/AnswerValidators.h"

DateAnswer::DateAnswer(const QString &text, const boost::optional<ValidationItem> &validation)
    : validation(validation)
    , text(text)
{
}

ValidationResult DateAnswer::validate() const
{
    QString message;
    const bool ok = validateDate(text, validation, message);
    return result(ok, message, validation);
}
