#pragma once

#include "engine/answers/Answer.h"

/** The answer of a text field. */
class StringAnswer : public Answer
{
public:
    StringAnswer() = default;
    StringAnswer(const QString &text, const ValidationItem &validation);

    ValidationResult validate() const override;
    int typeId() const override { return String; }
    /** Blanks alone count as empty. */
    bool isEmpty() const override;
    /** Untrimmed. */
    QString stringAnswer() const override { return text; }

    ValidationItem validation;
    QString text;
};
