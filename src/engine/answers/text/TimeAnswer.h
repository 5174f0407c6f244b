#pragma once

#include "engine/answers/Answer.h"

/** A time of day; valid once it holds any text. */
class TimeAnswer : public Answer
{
public:
    TimeAnswer() = default;
    explicit TimeAnswer(const QString &text);

    ValidationResult validate() const override { return ValidationResult(!text.isEmpty(), QString()); }
    int typeId() const override { return Time; }
    bool isEmpty() const override { return text.isEmpty(); }
    QString stringAnswer() const override { return text; }

    QString text;
};
