#pragma once

#include "model/tasks/filters/FilterType.h"

#include <QString>

/** The header of a distance filter; its value is filled in when the task-list request is built. */
struct DistanceFilterItem
{
    int id = 0;
    QString name;
    FilterType type;
    int filterAttribute = 0;

    DistanceFilterItem() = default;
    DistanceFilterItem(int id, const QString &name, FilterType type, int filterAttribute)
        : id(id), name(name), type(type), filterAttribute(filterAttribute)
    {
    }

    /** "{id, "name", "kind", attribute}", for logs. */
    QString toString() const;

    bool operator==(const DistanceFilterItem &other) const
    {
        return id == other.id && name == other.name && type == other.type
            && filterAttribute == other.filterAttribute;
    }
    bool operator!=(const DistanceFilterItem &other) const { return !(*this == other); }
};
