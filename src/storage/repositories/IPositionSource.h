#pragma once

/** The device's current position as the repositories read it, without knowing where it comes from. */
class IPositionSource
{
public:
    virtual ~IPositionSource() = default;

    virtual double latitude() const = 0;
    virtual double longitude() const = 0;
    virtual double horizontalAccuracy() const = 0;
    virtual double groundSpeed() const = 0;
    /** False while the position is only the one kept from an earlier run or the placeholder. */
    virtual bool isActual() const = 0;
};
