#pragma once

// The smoothing filter lives in a module of its own, loaded when positioning first needs it: the
// libraries it stands on (OpenCV and what that pulls in) are then mapped only once the satellite
// source runs, never while the program shows its first page. This is the module's whole interface.

extern "C" {

/** Makes a constant-velocity filter with time step dt; null when it could not be set up. */
typedef void *(*TelvarionKalmanCreate)(double dt, char *error, int errorSize);

/** Frees a filter made by the create function. */
typedef void (*TelvarionKalmanDestroy)(void *filter);

/**
 * Smooths one fix; true with the estimate written, false with a text in error (the filter's state
 * is then as the failed step left it).
 */
typedef bool (*TelvarionKalmanFilter)(void *filter, double latitude, double longitude, double *smoothedLatitude,
                                      double *smoothedLongitude, char *error, int errorSize);
}

namespace KalmanFilterModule {
constexpr const char *createSymbol = "telvarion_kalman_create";
constexpr const char *destroySymbol = "telvarion_kalman_destroy";
constexpr const char *filterSymbol = "telvarion_kalman_filter";
} // namespace KalmanFilterModule
