/*
 * Takes its text from the first entry alone, checking for an empty list before calling first().
 */
#include "engine/answers/choice/ExternalListAnswer.h"

ExternalListAnswer::ExternalListAnswer(const QList<QVariantMap> &values)
    : BaseExternalChoiceAnswer(values)
{
}

QString ExternalListAnswer::stringAnswer() const
{
    return values.isEmpty() ? QStringLiteral("") : entryId(values.first());
}
