/*
 * Passes the points to WriteTrackAnswer, which holds and checks them.
 */
#include "engine/answers/geo/TrackAnswer.h"

TrackAnswer::TrackAnswer(const QList<TrackPoint> &points)
    : WriteTrackAnswer(points)
{
}
