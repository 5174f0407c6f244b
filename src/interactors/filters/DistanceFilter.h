#pragma once

#include "interactors/filters/FilterGetter.h"

#include <QString>

/** The tasks around a map position, within a radius that shrinks as the map zooms in. */
class DistanceFilter : public FilterGetter
{
public:
    DistanceFilter() = default;
    DistanceFilter(double latitude, double longitude, double zoom);

    std::unique_ptr<OutgoingFilter> makeFilter(const FiltersItem &filters) const override;
    bool canMakeFilter(const FiltersItem &filters) const override;

    /** The radius in metres as the server takes it: at most 50000, six significant digits. */
    static QString radiusText(double zoom);

private:
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    double m_zoom = 0.0;
};
