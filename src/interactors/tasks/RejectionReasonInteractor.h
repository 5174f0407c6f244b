#pragma once

#include "model/tasks/RejectionReasonItem.h"
#include "model/tasks/TaskItem.h"
#include "network/NetworkCallbacks.h"

#include <QList>
#include <QString>

#include <functional>

class ApiRepository;
class FilePathsRepository;
class LocalStorage;
class TaskRepository;

/** Giving an assigned task back: the server's reasons, the cancellation, and the cached rows removed. */
class RejectionReasonInteractor
{
public:
    /** With the storage and the media paths, a cancelled task's progress goes with it. */
    RejectionReasonInteractor(ApiRepository *apiRepository, TaskRepository *taskRepository,
                              LocalStorage *storage = nullptr, FilePathsRepository *paths = nullptr);

    void getRejectionReasons(const std::function<void(const QList<RejectionReasonItem> &)> &onOk,
                             const ErrorCallback &onError);
    /**
     * The execution's cached rows go only once the server has accepted, and with them its ready-to-send
     * mark, its answers, its attachment rows and its media folder; onOk follows regardless of them.
     */
    void cancelTask(int executionId, const QString &comment, int reasonId, const std::function<void()> &onOk,
                    const ErrorCallback &onError);
    /**
     * Removes the task; the task's execution id alone selects the rows. Gives what tells why the task stays when
     * it holds unsent work, else empty.
     */
    QString removeTaskFromDb(const TaskItem &task);

private:
    /** What the execution left on the device: nothing of it is sent or shown any more. */
    void dropExecutionProgress(int executionId);

    ApiRepository *m_apiRepository;
    TaskRepository *m_taskRepository;
    LocalStorage *m_storage;
    FilePathsRepository *m_paths;
};
