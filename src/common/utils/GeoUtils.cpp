/*
 * Computes distances on a sphere by the spherical law of cosines, working in radians.
 */
#include "GeoUtils.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {
constexpr double earthRadiusMetres = 6371000.0;
} // namespace

double geoDistance(double latitude1, double longitude1, double latitude2, double longitude2)
{
    const double phi1 = radiansFromDegrees(latitude1);
    const double phi2 = radiansFromDegrees(latitude2);
    // No wrap at the date line is needed: 179 to -179 gives -358 degrees, whose cosine equals that
    // of 2.
    const double deltaLambda = radiansFromDegrees(longitude2 - longitude1);
    const double cosine = std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) * std::cos(deltaLambda);
    // Rounding can push the sum of nearly identical points just past 1.
    return std::acos(std::clamp(cosine, -1.0, 1.0)) * earthRadiusMetres;
}

double radiansFromDegrees(double degrees)
{
    return degrees / 180.0 * M_PI;
}
