/*
 * Builds a geo answer around a check-in that may be absent.
 */
#include "business/task_progress/answers/geo/GeoAnswer.h"

GeoAnswer::GeoAnswer(const boost::optional<CheckInAnswer> &checkIn)
    : checkIn(checkIn)
{
}
