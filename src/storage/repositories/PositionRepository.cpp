/*
 * Copies the five readings of a position source into one value that stays as it is when the source
 * moves on; the source is not owned and must outlive the repository.
 */
#include "PositionRepository.h"

PositionRepository::PositionRepository(const IPositionSource *source)
    : m_source(source)
{
}

DevicePosition PositionRepository::currentPosition() const
{
    DevicePosition position;
    position.latitude = m_source->latitude();
    position.longitude = m_source->longitude();
    position.horizontalAccuracy = m_source->horizontalAccuracy();
    position.groundSpeed = m_source->groundSpeed();
    position.isActual = m_source->isActual();
    return position;
}
