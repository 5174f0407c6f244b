#pragma once

#include "model/tasks/TaskItem.h"

#include <QList>
#include <QString>
#include <QStringList>

class TaskRepository;

/** Read access to the locally kept tasks for the list, map and task screens. */
class TaskListInteractor
{
public:
    explicit TaskListInteractor(TaskRepository *taskRepository);

    /** The offered tasks and tests, in ascending execution id. */
    QList<TaskItem> getUnallocatedTasks() const;
    QList<TaskItem> getTasksByStatuses(const QStringList &listTypes) const;
    QList<TaskItem> getTasksByExecutionId(int executionId) const;
    QList<TaskItem> getTaskBySExecutionId(const QString &sExecutionId, int standardEntityId) const;
    /** The button tasks that are not executed. */
    QList<TaskItem> getButtonTasks() const;

private:
    TaskRepository *m_taskRepository;
};
