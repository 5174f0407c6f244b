#pragma once

#include "storage/repositories/DevicePosition.h"
#include "storage/repositories/IPositionSource.h"

/** Reads the current position for the attachment repository. */
class PositionRepository
{
public:
    explicit PositionRepository(const IPositionSource *source);

    DevicePosition currentPosition() const;

private:
    const IPositionSource *m_source;
};
