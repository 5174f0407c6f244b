#pragma once

#include "engine/answers/Answer.h"

#include <QList>
#include <QVariantMap>

/** The chosen entries of an external collection. */
class BaseExternalChoiceAnswer : public Answer
{
public:
    ValidationResult validate() const override { return ValidationResult(!values.isEmpty(), QString()); }
    bool isEmpty() const override { return values.isEmpty(); }

    QList<QVariantMap> values;

protected:
    BaseExternalChoiceAnswer() = default;
    explicit BaseExternalChoiceAnswer(const QList<QVariantMap> &values);

    /** The "vask_id" of an entry as text; empty when it has none. */
    static QString entryId(const QVariantMap &entry);
};
