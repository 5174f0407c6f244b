/*
 * Hands its points to the WriteTrackAnswer base and adds nothing.
 */
#include "business/task_progress/answers/geo/TrackAnswer.h"

TrackAnswer::TrackAnswer(const QList<TrackPoint> &points)
    : WriteTrackAnswer(points)
{
}
