#pragma once

#include "engine/answers/geo/WriteTrackAnswer.h"

/** A track of the component kind "track"; the same points as a recorded one. */
class TrackAnswer : public WriteTrackAnswer
{
public:
    TrackAnswer() = default;
    explicit TrackAnswer(const QList<TrackPoint> &points);

    int typeId() const override { return Track; }
};
