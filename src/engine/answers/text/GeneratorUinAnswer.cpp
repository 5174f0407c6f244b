/*
 * Stores the text and its optional rule without checking either.
 */
#include "engine/answers/text/GeneratorUinAnswer.h"

GeneratorUinAnswer::GeneratorUinAnswer(const QString &text, const boost::optional<ValidationItem> &validation)
    : validation(validation)
    , text(text)
{
}
