/*
 * Answers the screens' task queries by passing each one unchanged to the task repository, keeping
 * no copy of the results, so every call asks the repository again.
 */
#include "TaskListInteractor.h"

#include "storage/repositories/TaskRepository.h"

// The pointer is stored without a null check and never deleted here, so the repository must
// outlive this object.
TaskListInteractor::TaskListInteractor(TaskRepository *taskRepository) : m_taskRepository(taskRepository) {}

QList<TaskItem> TaskListInteractor::getUnallocatedTasks() const
{
    return m_taskRepository->getUnallocatedTasks();
}

QList<TaskItem> TaskListInteractor::getTasksByStatuses(const QStringList &listTypes) const
{
    return m_taskRepository->getTasksByStatuses(listTypes);
}

// Gives a list even for a single id, so check for empty before taking the first task.
QList<TaskItem> TaskListInteractor::getTasksByExecutionId(int executionId) const
{
    return m_taskRepository->getTasksByExecutionId(executionId);
}

QList<TaskItem> TaskListInteractor::getTaskBySExecutionId(const QString &sExecutionId, int standardEntityId) const
{
    return m_taskRepository->getTaskBySExecutionId(sExecutionId, standardEntityId);
}

QList<TaskItem> TaskListInteractor::getButtonTasks() const
{
    return m_taskRepository->getButtonTasks();
}
