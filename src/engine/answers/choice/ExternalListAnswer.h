#pragma once

#include "engine/answers/choice/BaseExternalChoiceAnswer.h"

/** One entry chosen from an external collection. */
class ExternalListAnswer : public BaseExternalChoiceAnswer
{
public:
    ExternalListAnswer() = default;
    explicit ExternalListAnswer(const QList<QVariantMap> &values);

    int typeId() const override { return ExternalList; }
    /** The id of the first entry. */
    QString stringAnswer() const override;
};
