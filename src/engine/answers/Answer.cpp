/*
 * Gives answer classes a default text form and one place where a check's outcome and message
 * become a ValidationResult.
 */
#include "engine/answers/Answer.h"

Answer::~Answer() = default;

QString Answer::stringAnswer() const
{
    return QString();
}

ValidationResult Answer::result(bool isValid, const QString &message, const ValidationItem *rule)
{
    if (rule && !rule->validationErrorText.isEmpty())
        return ValidationResult(isValid, rule->validationErrorText);
    return ValidationResult(isValid, message);
}
