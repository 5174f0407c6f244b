/*
 * Builds the base map with the four common keys and adds the distance value to it as a nested map.
 */
#include "OutgoingDistanceFilter.h"

#include "common/constants/FilterKeys.h"

OutgoingDistanceFilter::OutgoingDistanceFilter(const FilterItem &item,
                                               const OutgoingDistanceValue &value)
    : OutgoingFilter(item), m_value(value)
{
}

QVariantMap OutgoingDistanceFilter::toVariantMap() const
{
    QVariantMap map = OutgoingFilter::toVariantMap();
    map.insert(FilterKeys::value, m_value.toVariantMap());
    return map;
}
