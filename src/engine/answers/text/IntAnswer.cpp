/*
 * Holds an optional whole number, hands it to the shared integer validator and renders it as text.
 * An absent number is distinct from 0.
 */
#include "engine/answers/text/IntAnswer.h"

#include "engine/answers/AnswerValidators.h"

IntAnswer::IntAnswer(const boost::optional<int> &value, const boost::optional<ValidationItem> &validation)
    : validation(validation)
    , value(value)
{
}

ValidationResult IntAnswer::validate() const
{
    QString message;
    const bool ok = validateInt(value, validation, message);
    return result(ok, message, validation);
}

QString IntAnswer::stringAnswer() const
{
    // No number gives a null string, while 0 gives "0".
    return value ? QString::number(*value) : QString();
}
