/*
 * Holds the points of a track and is valid once there is one. TrackAnswer derives from it and
 * replaces only the type id, so changes to validity or emptiness reach both.
 */
#pragma once

#include "engine/answers/Answer.h"
#include "model/content/answers/TrackPoint.h"

#include <QList>

/** A track recorded while the component is answered. */
class WriteTrackAnswer : public Answer
{
public:
    WriteTrackAnswer() = default;
    explicit WriteTrackAnswer(const QList<TrackPoint> &points);

    ValidationResult validate() const override { return ValidationResult(!points.isEmpty(), QString()); }
    int typeId() const override { return WriteTrack; }
    bool isEmpty() const override { return points.isEmpty(); }

    QList<TrackPoint> points;
};
