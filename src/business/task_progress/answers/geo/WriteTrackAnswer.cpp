/*
 * Stores the given track points as they come, an empty list included.
 */
#include "business/task_progress/answers/geo/WriteTrackAnswer.h"

WriteTrackAnswer::WriteTrackAnswer(const QList<TrackPoint> &points)
    : points(points)
{
}
