#pragma once

#include "model/tasks/filters/FilterItemValue.h"

#include <QJsonObject>
#include <QString>

/** One selectable value of a list filter in the filters reply. */
struct ListFilterValueData
{
    int id = 0;
    QString name;
    int position = 0;

    static ListFilterValueData fromJson(const QJsonObject &json);

    FilterItemValue toFilterItemValue() const { return FilterItemValue(id, name, position); }
};
