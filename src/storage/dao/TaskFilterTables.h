#pragma once

#include "model/tasks/filters/FilterItem.h"
#include "model/tasks/filters/FiltersItem.h"

#include <QList>

/** The cached task filters (FilterItem) with their values (FilterItemValue). */
class TaskFilterTables
{
public:
    static void clearFilters();
    /** The filter row, then its values; a filter whose row fails keeps none of its values. */
    static void insertFilter(const FilterItem &filter);
    static void insertFilterValues(const QList<FilterItemValue> &values, int filterId);
    /** The stored filters with their values in row order; filters without values are left out. */
    static QList<FilterItem> getFilters();
    /**
     * Replaces the cache with the list filters of a fetched set named "важность" or "фильтр" in any
     * letter case.
     */
    static void refreshFilters(const FiltersItem &filters);
};
