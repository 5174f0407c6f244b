/*
 * Behaves as the plain multiple choice does and differs in its type id, which tells the two apart.
 */
#pragma once

#include "engine/answers/choice/BaseChoiceAnswer.h"

/** Several choices among pictured values. */
class MultiChoicePhotoAnswer : public BaseChoiceAnswer
{
public:
    MultiChoicePhotoAnswer() = default;
    MultiChoicePhotoAnswer(const QVariantList &selectedIds, const QList<EntityValueData> &options);

    int typeId() const override { return MultiChoicePhoto; }
};
