/*
 * Carries a generated identifier as text. Validation accepts whatever it holds, so a caller that
 * needs a value has to ask isEmpty.
 */
#pragma once

#include "engine/answers/Answer.h"

/** A generated payment identifier; always valid. */
class GeneratorUinAnswer : public Answer
{
public:
    GeneratorUinAnswer() = default;
    GeneratorUinAnswer(const QString &text, const boost::optional<ValidationItem> &validation);

    ValidationResult validate() const override { return ValidationResult(true, QString()); }
    int typeId() const override { return GeneratorUin; }
    /* Blanks alone count as empty here, although stringAnswer still returns them untrimmed. */
    bool isEmpty() const override { return text.trimmed().isEmpty(); }
    QString stringAnswer() const override { return text; }

    boost::optional<ValidationItem> validation;
    QString text;
};
