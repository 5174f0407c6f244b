#pragma once

#include "engine/answers/Answer.h"
#include "model/content/answers/CheckInAnswer.h"

/** A check-in at a position. */
class GeoAnswer : public Answer
{
public:
    GeoAnswer() = default;
    explicit GeoAnswer(const boost::optional<CheckInAnswer> &checkIn);

    ValidationResult validate() const override { return ValidationResult(bool(checkIn), QString()); }
    int typeId() const override { return Geo; }
    bool isEmpty() const override { return !checkIn; }
    /** The check-in's developer text; null without one. */
    QString stringAnswer() const override { return checkIn ? checkIn->toString() : QString(); }

    boost::optional<CheckInAnswer> checkIn;
};
