/*
 * Reads a distance filter from JSON and cuts it down to its header. Numbers that are absent or not
 * whole become 0.
 */
#include "DistanceFilterData.h"

#include "common/constants/FilterKeys.h"

#include <QJsonValue>

DistanceFilterData DistanceFilterData::fromJson(const QJsonObject &json)
{
    DistanceFilterData filter;
    filter.id = json.value(FilterKeys::id).toInt(0);
    filter.name = json.value(FilterKeys::name).toString();
    filter.issueTypeId = json.value(FilterKeys::issueTypeId).toInt(0);
    filter.visible = json.value(FilterKeys::visible).toBool(false);
    filter.type = FilterType::fromString(json.value(FilterKeys::type).toString());
    filter.filterAttribute = json.value(FilterKeys::filterAttribute).toInt(0);
    filter.position = json.value(FilterKeys::position).toInt(0);
    // Without a "value" object an empty one is passed on, so the distance is empty and both
    // coordinates are 0.
    filter.value = DistanceFilterValueData::fromJson(json.value(FilterKeys::value).toObject());
    return filter;
}

DistanceFilterItem DistanceFilterData::toDistanceFilterItem() const
{
    return DistanceFilterItem(id, name, type, filterAttribute);
}
