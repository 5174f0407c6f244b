#pragma once

#include "model/tasks/filters/FilterItem.h"
#include "model/tasks/filters/FiltersItem.h"

#include <QList>

/**
 * The cached task filters (FilterItem) with their values (FilterItemValue). A writer gives false when
 * a row was not written; the refresh keeps the earlier cache whole then.
 */
class TaskFilterTables
{
public:
    [[nodiscard]] static bool clearFilters();
    /** The filter row, then its values; a filter whose row fails keeps none of its values. */
    [[nodiscard]] static bool insertFilter(const FilterItem &filter);
    [[nodiscard]] static bool insertFilterValues(const QList<FilterItemValue> &values, int filterId);
    /** The stored filters with their values in row order; filters without values are left out. */
    static QList<FilterItem> getFilters();
    /**
     * Replaces the cache with the list filters of a fetched set named "важность" or "фильтр" in any
     * letter case.
     */
    [[nodiscard]] static bool refreshFilters(const FiltersItem &filters);
};
