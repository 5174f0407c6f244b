/*
 * Stores the optional check-in on which validity, emptiness and text depend.
 */
#include "engine/answers/geo/GeoAnswer.h"

GeoAnswer::GeoAnswer(const boost::optional<CheckInAnswer> &checkIn)
    : checkIn(checkIn)
{
}
