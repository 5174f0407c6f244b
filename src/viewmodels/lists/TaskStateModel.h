#pragma once

#include <QObject>
#include <QString>

class TaskStateManager;

/** The done and total counters and the local state text of a task, from the task state graph. */
class TaskStateModel : public QObject
{
    Q_OBJECT

public:
    explicit TaskStateModel(TaskStateManager *taskStateManager);

    Q_INVOKABLE int taskDoneCount(int executionId) const;
    Q_INVOKABLE int taskTotalCount(int executionId) const;
    Q_INVOKABLE void emitNeedUpdate() { emit needUpdate(); }

    /** Where the task's unsent work waits, else its answered state; empty when the graph holds no state for it. */
    QString taskStateText(int executionId) const;

signals:
    void needUpdate();

private:
    TaskStateManager *m_taskStateManager;
};
