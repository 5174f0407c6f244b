#pragma once

#include "network/filters/OutgoingDistanceValue.h"
#include "network/filters/OutgoingFilter.h"

/** A distance filter of the request body: the tasks within a radius of a point. */
class OutgoingDistanceFilter : public OutgoingFilter
{
public:
    OutgoingDistanceFilter(const FilterItem &item, const OutgoingDistanceValue &value);

    QVariantMap toVariantMap() const override;

    OutgoingDistanceValue value() const { return m_value; }

private:
    OutgoingDistanceValue m_value;
};
