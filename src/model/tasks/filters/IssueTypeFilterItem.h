#pragma once

#include <QString>

/** One issue type the task lists may be filtered by. */
struct IssueTypeFilterItem
{
    int id = 0;
    QString name;

    IssueTypeFilterItem() = default;
    IssueTypeFilterItem(int id, const QString &name) : id(id), name(name) {}

    /** "{id, "name"}", for logs. */
    QString toString() const;

    bool operator==(const IssueTypeFilterItem &other) const
    {
        return id == other.id && name == other.name;
    }
    bool operator!=(const IssueTypeFilterItem &other) const { return !(*this == other); }
};
