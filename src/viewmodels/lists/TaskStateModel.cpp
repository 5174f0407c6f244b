/*
 * Answers questions about one task's progress by asking the task state manager on each call,
 * keeping no copy of the counters or the state.
 */
#include "TaskStateModel.h"

#include "business/task_progress/graph/TaskStateManager.h"
#include "storage/database/UnsentExecutions.h"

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
    // Answered work the server has not taken is not done, whatever the answers say.
    const QString waiting = UnsentExecutions::waitingText(UnsentExecutions::waitingOf(executionId));
    // Unsent work takes precedence; the answered state is looked up only when nothing is waiting.
    if (!waiting.isEmpty())
        return waiting;
    return answeredStateText(m_taskStateManager->taskState(executionId, 0).answeredState);
}
