/*
 * Keeps the given time text as it is, neither parsed nor checked.
 */
#include "business/task_progress/answers/text/TimeAnswer.h"

TimeAnswer::TimeAnswer(const QString &text)
    : text(text)
{
}
