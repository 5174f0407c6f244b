/*
 * Parses a list filter from JSON and converts it to the compact FilterItem. Parsing keeps the kind
 * as text, and only the conversion turns it into a FilterType.
 */
#include "ListFilterData.h"

#include "common/constants/FilterKeys.h"

#include <QJsonArray>
#include <QJsonValue>

ListFilterData ListFilterData::fromJson(const QJsonObject &json)
{
    ListFilterData filter;
    filter.id = json.value(FilterKeys::id).toInt(0);
    filter.name = json.value(FilterKeys::name).toString();
    filter.issueTypeId = json.value(FilterKeys::issueTypeId).toInt(0);
    filter.visible = json.value(FilterKeys::visible).toBool(false);
    filter.type = json.value(FilterKeys::type).toString();
    filter.filterAttribute = json.value(FilterKeys::filterAttribute).toInt(0);
    filter.position = json.value(FilterKeys::position).toInt(0);

    // The values sit two objects deep; if either level is missing or of another type, the chain
    // ends in an empty array.
    const QJsonArray items =
        json.value(FilterKeys::value).toObject().value(FilterKeys::items).toArray();
    filter.items.reserve(items.size());
    for (const QJsonValue &item : items)
        filter.items.append(ListFilterValueData::fromJson(item.toObject()));
    return filter;
}

// The issue type id, visibility and position are not carried over, so code that needs them must
// read this struct.
FilterItem ListFilterData::toFilterItem() const
{
    QList<FilterItemValue> values;
    values.reserve(items.size());
    for (const ListFilterValueData &item : items)
        values.append(item.toFilterItemValue());
    return FilterItem(id, name, type, filterAttribute, values);
}
