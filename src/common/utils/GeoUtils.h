#pragma once

/** Great-circle distance in metres between two positions given in degrees; never NaN. */
double geoDistance(double latitude1, double longitude1, double latitude2, double longitude2);

double radiansFromDegrees(double degrees);
