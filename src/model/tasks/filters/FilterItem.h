#pragma once

#include "model/tasks/filters/FilterItemValue.h"
#include "model/tasks/filters/FilterType.h"

#include <QList>
#include <QString>

/** One list filter of the task lists with its values; also a row of the local filter cache. */
struct FilterItem
{
    int id = 0;
    QString name;
    FilterType type;
    int filterAttribute = 0;
    QList<FilterItemValue> values;

    FilterItem() = default;
    /** The kind is read from its word, exactly as the server or the cache wrote it. */
    FilterItem(int id, const QString &name, const QString &typeWord, int filterAttribute,
               const QList<FilterItemValue> &values)
        : id(id), name(name), type(FilterType::fromString(typeWord)),
          filterAttribute(filterAttribute), values(values)
    {
    }

    /** "{id, "name", "kind", attribute, [values]}", for logs. */
    QString toString() const;

    bool operator==(const FilterItem &other) const
    {
        return id == other.id && name == other.name && type == other.type
            && filterAttribute == other.filterAttribute && values == other.values;
    }
    bool operator!=(const FilterItem &other) const { return !(*this == other); }
};
