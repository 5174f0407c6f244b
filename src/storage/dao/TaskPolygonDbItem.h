#pragma once

#include "storage/dao/TaskPointDbItem.h"

/** One point of a task's polygon (table taskpolygondbitem). */
struct TaskPolygonDbItem : TaskPointDbItem
{
    using TaskPointDbItem::TaskPointDbItem;
};
