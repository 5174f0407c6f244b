/*
 * Stores the value; the rule's parameter is unnamed because it is ignored.
 */
#include "engine/answers/text/ConfirmAnswer.h"

ConfirmAnswer::ConfirmAnswer(const boost::optional<int> &value, const boost::optional<ValidationItem> &)
    : value(value)
{
}
