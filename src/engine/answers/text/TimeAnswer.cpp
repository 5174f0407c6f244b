/*
 * Stores the text unparsed; blanks alone already make it non-empty and valid.
 */
#include "engine/answers/text/TimeAnswer.h"

TimeAnswer::TimeAnswer(const QString &text)
    : text(text)
{
}
