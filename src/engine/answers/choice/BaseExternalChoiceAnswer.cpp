/*
 * Keeps whole entries as maps; derived classes build their text from the ids read here.
 */
#include "engine/answers/choice/BaseExternalChoiceAnswer.h"

BaseExternalChoiceAnswer::BaseExternalChoiceAnswer(const QList<QVariantMap> &values)
    : values(values)
{
}

QString BaseExternalChoiceAnswer::entryId(const QVariantMap &entry)
{
    return entry.value(QStringLiteral("vask_id")).toString();
}
