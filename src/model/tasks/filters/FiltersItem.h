#pragma once

#include "model/tasks/filters/DistanceFilterItem.h"
#include "model/tasks/filters/FilterItem.h"
#include "model/tasks/filters/IssueTypeFilterItem.h"

#include <QList>
#include <QString>

struct TaskFiltersData;

/** The server's task filter set in the form the filter repository and the lists use. */
struct FiltersItem
{
    QList<DistanceFilterItem> distanceFilters;
    QList<IssueTypeFilterItem> issueTypes;
    QList<FilterItem> filters;

    FiltersItem() = default;
    FiltersItem(const QList<DistanceFilterItem> &distanceFilters,
                const QList<IssueTypeFilterItem> &issueTypes, const QList<FilterItem> &filters)
        : distanceFilters(distanceFilters), issueTypes(issueTypes), filters(filters)
    {
    }
    explicit FiltersItem(const TaskFiltersData &data);

    /** "{[distance filters],\n[issue types],\n[list filters]}", for logs. */
    QString toString() const;

    bool operator==(const FiltersItem &other) const
    {
        return distanceFilters == other.distanceFilters && issueTypes == other.issueTypes
            && filters == other.filters;
    }
    bool operator!=(const FiltersItem &other) const { return !(*this == other); }
};
