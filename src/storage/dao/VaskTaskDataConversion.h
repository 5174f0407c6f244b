#pragma once

#include "model/reply/vask/ServerVaskReserveData.h"
#include "storage/dao/TaskDbItem.h"

/** Which list a platform execution reply joins: a notice submission or an activity event step. */
enum class VaskTaskEntryForm {
    Submission,
    EventStep,
};

/**
 * The task-list row that stands for one platform execution reply. Its execution id is 0, so the
 * task cache stores it under an automatic key; planned times and distance are present zeros.
 */
TaskDbItem makeVaskTaskData(const ServerVaskReserveData &reply, VaskTaskEntryForm form);
