/*
 * Picks out of the server's filter set the stage-type list filter and turns it into an outgoing
 * filter for two of its values. Both methods share one search, so canMakeFilter is true exactly
 * when makeFilter returns something.
 */
#include "TaskAndTestFilters.h"

#include "common/constants/FilterKeys.h"
#include "model/tasks/filters/FiltersItem.h"
#include "network/filters/OutgoingListFilter.h"

namespace {

// The result points into filters, so it must not outlive that set.
const FilterItem *stageTypeFilter(const FiltersItem &filters)
{
    for (const FilterItem &item : filters.filters) {
        if (item.type.value() == FilterType::List && item.name == StageFilterWords::stageAttribute)
            return &item;
    }
    return nullptr;
}

} // namespace

bool TaskAndTestFilters::canMakeFilter(const FiltersItem &filters) const
{
    return stageTypeFilter(filters) != nullptr;
}

std::unique_ptr<OutgoingFilter> TaskAndTestFilters::makeFilter(const FiltersItem &filters) const
{
    const FilterItem *item = stageTypeFilter(filters);
    if (!item)
        return nullptr;

    QList<int> ids;
    // Ids follow the server's order: survey 3, another stage 5 and task 7 give 3, 7.
    for (const FilterItemValue &value : item->values) {
        if (value.name == StageFilterWords::surveyStage || value.name == StageFilterWords::taskStage)
            ids.append(value.id);
    }
    return std::make_unique<OutgoingListFilter>(*item, ids, false);
}
