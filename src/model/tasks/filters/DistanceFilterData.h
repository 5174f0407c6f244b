#pragma once

#include "model/tasks/filters/DistanceFilterItem.h"
#include "model/tasks/filters/DistanceFilterValueData.h"
#include "model/tasks/filters/FilterType.h"

#include <QJsonObject>
#include <QString>

/** A distance filter of the filters reply. */
struct DistanceFilterData
{
    int id = 0;
    QString name;
    int issueTypeId = 0;
    bool visible = false;
    FilterType type;
    int filterAttribute = 0;
    int position = 0;
    DistanceFilterValueData value;

    static DistanceFilterData fromJson(const QJsonObject &json);

    /** Keeps id, name, kind and attribute; the rest stays in the reply. */
    DistanceFilterItem toDistanceFilterItem() const;
};
