/*
 * Keeps the text exactly as given and trims it only to judge it.
 */
#include "engine/answers/text/StringAnswer.h"

#include "engine/answers/AnswerValidators.h"

StringAnswer::StringAnswer(const QString &text, const ValidationItem &validation)
    : validation(validation)
    , text(text)
{
}

ValidationResult StringAnswer::validate() const
{
    QString message;
    // Trimmed as in isEmpty, so both judge the same text: "  a " is checked as "a".
    const bool ok = validateString(text.trimmed(), &validation, message);
    return result(ok, message, &validation);
}

bool StringAnswer::isEmpty() const
{
    return text.trimmed().isEmpty();
}
