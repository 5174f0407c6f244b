#pragma once

#include "storage/dao/TaskPointDbItem.h"

/** One point of a task's route (table tasktrackdbitem). */
struct TaskTrackDbItem : TaskPointDbItem
{
    using TaskPointDbItem::TaskPointDbItem;
};
