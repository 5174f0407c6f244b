#pragma once

#include "model/tasks/filters/DistanceFilterData.h"
#include "model/tasks/filters/IssueTypeFilterData.h"
#include "model/tasks/filters/ListFilterData.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QVector>

/** The whole reply of the task filters request, with its filters already in compact form. */
struct TaskFiltersData
{
    QVector<DistanceFilterData> distanceFilters;
    QVector<ListFilterData> listFilters;
    QVector<IssueTypeFilterData> issueTypeFilters;

    QList<DistanceFilterItem> distanceFilterItems;
    QList<IssueTypeFilterItem> issueTypeItems;
    QList<FilterItem> filterItems;

    /**
     * "filters" gives the distance and list filters (other kinds are skipped), "global_filters"
     * further list filters whatever their kind, "issue_type_filters" the issue types.
     */
    static TaskFiltersData fromJson(const QJsonObject &json);
    /** The keys of the reply's lists. */
    static QStringList listKeys();
};
