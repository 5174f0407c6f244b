/*
 * Passes ids, options and colours to the base; the number of ids is not limited here.
 */
#include "engine/answers/choice/SingleChoiceAnswer.h"

SingleChoiceAnswer::SingleChoiceAnswer(const QVariantList &selectedIds, const QList<EntityValueData> &options,
                                       const QMap<int, QString> &colors)
    : BaseChoiceAnswer(selectedIds, options, colors)
{
}
