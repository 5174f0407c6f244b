/*
 * Halves the radius with each zoom level up to a cap: zoom 10 gives 78125, cut to 50000, and zoom
 * 11 gives 39062.5.
 */
#include "MapSearchDistance.h"

#include <cmath>

double searchDistanceForZoom(double zoom)
{
    constexpr double kDistanceAtZoomZero = 80000000.0;
    constexpr double kMaximumDistance = 50000.0;
    const double distance = kDistanceAtZoomZero / std::pow(2.0, zoom);
    return distance > kMaximumDistance ? kMaximumDistance : distance;
}
