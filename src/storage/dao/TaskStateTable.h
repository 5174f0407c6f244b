#pragma once

#include "model/tasks/states/VertexKey.h"
#include "model/tasks/states/VertexState.h"

#include <QMap>

/** The done and total counts of the task states (TaskState), one row per execution id. */
class TaskStateTable
{
public:
    /** One row per execution id; of two keys with the same id the later one in map order stays. */
    [[nodiscard]] static bool saveTaskStates(const QMap<VertexKey, VertexState> &states);
    /** Keys (execution id, 0), states made from the stored counts. */
    static QMap<VertexKey, VertexState> getTaskStates();
};
