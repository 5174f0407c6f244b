#include "TaskStateModel.h"

#include "business/task_progress/graph/TaskStateManager.h"

TaskStateModel::TaskStateModel(TaskStateManager *taskStateManager)
    : m_taskStateManager(taskStateManager)
{
}

int TaskStateModel::taskDoneCount(int executionId) const
{
    return m_taskStateManager->taskState(executionId, 0).doneCount;
}

int TaskStateModel::taskTotalCount(int executionId) const
{
    return m_taskStateManager->taskState(executionId, 0).totalCount;
}

QString TaskStateModel::taskStateText(int executionId) const
{
    return answeredStateText(m_taskStateManager->taskState(executionId, 0).answeredState);
}
