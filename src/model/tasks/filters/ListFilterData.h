#pragma once

#include "model/tasks/filters/FilterItem.h"
#include "model/tasks/filters/ListFilterValueData.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

/** A list filter of the filters reply; its kind stays the word the server sent. */
struct ListFilterData
{
    QVector<ListFilterValueData> items;
    int id = 0;
    QString name;
    int issueTypeId = 0;
    bool visible = false;
    QString type;
    int filterAttribute = 0;
    int position = 0;

    static ListFilterData fromJson(const QJsonObject &json);

    /** Keeps id, name, kind (from the word), attribute and the values in order. */
    FilterItem toFilterItem() const;
};
