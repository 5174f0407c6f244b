/*
 * Checks the text as a date and time with the shared validator, then passes verdict, message and
 * rule on to result.
 */
#include "engine/answers/text/CalendarAnswer.h"

#include "engine/answers/AnswerValidators.h"

CalendarAnswer::CalendarAnswer(const QString &text, const boost::optional<ValidationItem> &validation)
    : validation(validation)
    , text(text)
{
}

ValidationResult CalendarAnswer::validate() const
{
    QString message;
    const bool ok = validateDateTime(text, validation, message);
    return result(ok, message, validation);
}
