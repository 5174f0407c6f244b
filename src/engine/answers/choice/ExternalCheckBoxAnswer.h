#pragma once

#include "engine/answers/choice/BaseExternalChoiceAnswer.h"

/** Several entries chosen from an external collection. */
class ExternalCheckBoxAnswer : public BaseExternalChoiceAnswer
{
public:
    ExternalCheckBoxAnswer() = default;
    explicit ExternalCheckBoxAnswer(const QList<QVariantMap> &values);

    int typeId() const override { return ExternalCheckBox; }
    /** The ids of all entries, joined by ", ". */
    QString stringAnswer() const override;
};
