/*
 * Stores the track points; having at least one makes the answer valid.
 */
#include "engine/answers/geo/WriteTrackAnswer.h"

WriteTrackAnswer::WriteTrackAnswer(const QList<TrackPoint> &points)
    : points(points)
{
}
