/*
 * Passes the ids and options to the base with an empty colour map.
 */
#include "engine/answers/choice/MultiChoiceAnswer.h"

MultiChoiceAnswer::MultiChoiceAnswer(const QVariantList &selectedIds, const QList<EntityValueData> &options)
    : BaseChoiceAnswer(selectedIds, options, QMap<int, QString>())
{
}
