/*
 * Supplies the type id of a multiple choice; id conversion, validity and text come from the choice
 * base.
 */
#pragma once

#include "engine/answers/choice/BaseChoiceAnswer.h"

/** Several choices from a list. */
class MultiChoiceAnswer : public BaseChoiceAnswer
{
public:
    MultiChoiceAnswer() = default;
    MultiChoiceAnswer(const QVariantList &selectedIds, const QList<EntityValueData> &options);

    int typeId() const override { return MultiChoice; }
};
