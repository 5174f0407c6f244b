#pragma once

/** The radius, in metres, in which the task map searches at a zoom level; fractional zooms count as they are. */
double searchDistanceForZoom(double zoom);
