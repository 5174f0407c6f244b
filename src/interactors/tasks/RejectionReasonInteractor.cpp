#include "RejectionReasonInteractor.h"

#include "network/ApiRepository.h"
#include "storage/repositories/TaskRepository.h"

RejectionReasonInteractor::RejectionReasonInteractor(ApiRepository *apiRepository, TaskRepository *taskRepository)
    : m_apiRepository(apiRepository), m_taskRepository(taskRepository)
{
}

void RejectionReasonInteractor::getRejectionReasons(
    const std::function<void(const QList<RejectionReasonItem> &)> &onOk, const ErrorCallback &onError)
{
    m_apiRepository->getRejectionReasons(onOk, onError);
}

void RejectionReasonInteractor::cancelTask(int executionId, const QString &comment, int reasonId,
                                           const std::function<void()> &onOk, const ErrorCallback &onError)
{
    TaskRepository *taskRepository = m_taskRepository;
    m_apiRepository->cancelAssignedTask(
        executionId, comment, reasonId,
        [taskRepository, executionId, onOk](int) {
            taskRepository->deleteTasks(taskRepository->getTasksByExecutionId(executionId));
            if (onOk)
                onOk();
        },
        onError);
}

void RejectionReasonInteractor::removeTaskFromDb(const TaskItem &task)
{
    m_taskRepository->deleteTasks({task});
}
