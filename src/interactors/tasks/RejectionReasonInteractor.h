#pragma once

#include "model/tasks/RejectionReasonItem.h"
#include "model/tasks/TaskItem.h"
#include "network/NetworkCallbacks.h"

#include <QList>
#include <QString>

#include <functional>

class ApiRepository;
class TaskRepository;

/** Giving an assigned task back: the server's reasons, the cancellation, and the cached rows removed. */
class RejectionReasonInteractor
{
public:
    RejectionReasonInteractor(ApiRepository *apiRepository, TaskRepository *taskRepository);

    void getRejectionReasons(const std::function<void(const QList<RejectionReasonItem> &)> &onOk,
                             const ErrorCallback &onError);
    /** The execution's cached rows go only once the server has accepted; onOk follows regardless of them. */
    void cancelTask(int executionId, const QString &comment, int reasonId, const std::function<void()> &onOk,
                    const ErrorCallback &onError);
    /** The task's execution id alone selects the rows. */
    void removeTaskFromDb(const TaskItem &task);

private:
    ApiRepository *m_apiRepository;
    TaskRepository *m_taskRepository;
};
