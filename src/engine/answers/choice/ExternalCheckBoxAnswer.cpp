/*
 * Builds the answer's text from the ids of the chosen entries.
 */
#include "engine/answers/choice/ExternalCheckBoxAnswer.h"

#include <QStringList>

ExternalCheckBoxAnswer::ExternalCheckBoxAnswer(const QList<QVariantMap> &values)
    : BaseExternalChoiceAnswer(values)
{
}

QString ExternalCheckBoxAnswer::stringAnswer() const
{
    // An entry without an id still takes its place: 7, none, 9 gives "7, , 9".
    QStringList ids;
    for (const QVariantMap &entry : values)
        ids.append(entryId(entry));
    return ids.join(QStringLiteral(", "));
}
