/*
 * Supplies the type id of a pictured single choice. Validity comes from the base, which asks only
 * for a non-empty selection.
 */
#pragma once

#include "engine/answers/choice/BaseChoiceAnswer.h"

/** A single choice among pictured values. */
class SingleChoicePhotoAnswer : public BaseChoiceAnswer
{
public:
    SingleChoicePhotoAnswer() = default;
    SingleChoicePhotoAnswer(const QVariantList &selectedIds, const QList<EntityValueData> &options);

    int typeId() const override { return SingleChoicePhoto; }
};
