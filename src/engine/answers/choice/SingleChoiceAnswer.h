#pragma once

#include "engine/answers/choice/BaseChoiceAnswer.h"

/** A single choice from a list, with the colours of the chains it produces. */
class SingleChoiceAnswer : public BaseChoiceAnswer
{
public:
    SingleChoiceAnswer() = default;
    SingleChoiceAnswer(const QVariantList &selectedIds, const QList<EntityValueData> &options, const QMap<int, QString> &colors);

    int typeId() const override { return SingleChoice; }
};
