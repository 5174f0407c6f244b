#pragma once

#include <QString>

/** One selectable value of a task list filter. */
struct FilterItemValue
{
    int id = 0;
    QString name;
    int position = 0;

    FilterItemValue() = default;
    FilterItemValue(int id, const QString &name, int position)
        : id(id), name(name), position(position)
    {
    }

    /** "{id, "name", position}", for logs. */
    QString toString() const;

    bool operator==(const FilterItemValue &other) const
    {
        return id == other.id && name == other.name && position == other.position;
    }
    bool operator!=(const FilterItemValue &other) const { return !(*this == other); }
};
