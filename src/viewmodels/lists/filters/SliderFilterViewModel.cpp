/*
 * Maps a slider position to the title and the distance stored at that index in the shared scale.
 * Only the position is kept as the choice; the distance is read from the scale on demand.
 */
#include "SliderFilterViewModel.h"

#include "common/constants/DisplayFormats.h"
#include "device/position/GeoManager.h"

#include <QDebug>

namespace {
bool isPointIndex(int index)
{
    return index >= 0 && index < DistanceSlider::points.size();
}
} // namespace

SliderFilterViewModel::SliderFilterViewModel(GeoManager *geoManager, int filterId, const QString &title,
                                             int position)
    : BaseFilterViewModel(filterId, title)
    , m_geoManager(geoManager)
    , m_currentPosition(position)
{
    setObjectName(QStringLiteral("SliderFilterViewModel"));
}

int SliderFilterViewModel::currentValue() const
{
    // The constructor takes its position unchecked, so the check is needed here as well as in
    // setCurrentPosition.
    if (!isPointIndex(m_currentPosition)) {
        qWarning() << "Invalid slider index";
        return -1;
    }
    return DistanceSlider::points.at(m_currentPosition).second;
}

int SliderFilterViewModel::sliderPointsCount() const
{
    return DistanceSlider::points.size();
}

void SliderFilterViewModel::setCurrentPosition(int index)
{
    // A bad index leaves position, title and set state as they were, with no signal.
    if (!isPointIndex(index)) {
        qWarning() << "Invalid slider index";
        return;
    }
    m_currentPosition = index;
    m_currentTitle = DistanceSlider::points.at(index).first;
    updateIsSet();
    emit startPositionChanged();
}

bool SliderFilterViewModel::isGpsActual() const
{
    return m_geoManager && m_geoManager->isActual();
}

void SliderFilterViewModel::updateIsSet()
{
    // Position 0 is the unlimited end of the scale, so moving from 3 back to 0 unsets the filter.
    setIsSet(m_currentPosition != 0);
}
