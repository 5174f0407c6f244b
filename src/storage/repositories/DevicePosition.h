#pragma once

/** The current position when an answer is stamped with it. */
struct DevicePosition
{
    double latitude = 0;
    double longitude = 0;
    double horizontalAccuracy = 0;
    double groundSpeed = 0;
    bool isActual = false;
};
