/*
 * Parses the whole filters reply in two stages. The raw lists are filled first from the three JSON
 * arrays, then each raw entry is converted to its compact form. Both forms stay in the result, in
 * the same order, so an index in a raw list fits its compact list too.
 */
#include "TaskFiltersData.h"

#include "common/constants/FilterKeys.h"

#include <QJsonArray>
#include <QJsonValue>

QStringList TaskFiltersData::listKeys()
{
    return {FilterKeys::filters, FilterKeys::globalFilters, FilterKeys::issueTypeFilters};
}

TaskFiltersData TaskFiltersData::fromJson(const QJsonObject &json)
{
    TaskFiltersData data;

    const QJsonArray filters = json.value(FilterKeys::filters).toArray();
    for (const QJsonValue &element : filters) {
        const QJsonObject filter = element.toObject();
        // The kind is read here only to choose the parser, since the two kinds have different
        // structures; "range", "UNKNOWN" and unlisted words match neither branch.
        const FilterType type = FilterType::fromString(filter.value(FilterKeys::type).toString());
        if (type.value() == FilterType::Distance)
            data.distanceFilters.append(DistanceFilterData::fromJson(filter));
        else if (type.value() == FilterType::List)
            data.listFilters.append(ListFilterData::fromJson(filter));
    }

    // Appended to the same list, so global filters follow the ones from the first array.
    const QJsonArray globalFilters = json.value(FilterKeys::globalFilters).toArray();
    for (const QJsonValue &element : globalFilters)
        data.listFilters.append(ListFilterData::fromJson(element.toObject()));

    const QJsonArray issueTypes = json.value(FilterKeys::issueTypeFilters).toArray();
    for (const QJsonValue &element : issueTypes)
        data.issueTypeFilters.append(IssueTypeFilterData::fromJson(element.toObject()));

    // Conversion waits until both sources of list filters are read; running it earlier would leave
    // the global ones out of filterItems.
    for (const DistanceFilterData &filter : qAsConst(data.distanceFilters))
        data.distanceFilterItems.append(filter.toDistanceFilterItem());
    for (const IssueTypeFilterData &issueType : qAsConst(data.issueTypeFilters))
        data.issueTypeItems.append(issueType.toIssueTypeFilterItem());
    for (const ListFilterData &filter : qAsConst(data.listFilters))
        data.filterItems.append(filter.toFilterItem());
    return data;
}
