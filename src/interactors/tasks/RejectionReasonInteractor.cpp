#include "RejectionReasonInteractor.h"

#include "network/ApiRepository.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/database/UnsentWorkGate.h"
#include "storage/facade/LocalStorage.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/TaskRepository.h"

#include <QDebug>

RejectionReasonInteractor::RejectionReasonInteractor(ApiRepository *apiRepository, TaskRepository *taskRepository,
                                                     LocalStorage *storage, FilePathsRepository *paths)
    : m_apiRepository(apiRepository), m_taskRepository(taskRepository), m_storage(storage), m_paths(paths)
{
}

void RejectionReasonInteractor::dropExecutionProgress(int executionId)
{
    // Written since the cancellation went out: nothing of it goes.
    if (!UnsentWorkGate::mayClose(executionId))
        return;
    if (m_storage) {
        LocalStorage *storage = m_storage;
        // The drop follows the server's own decision, not the inspector's writing: counted as work to send,
        // it would be promised at the sign-out and hold the account's data at another inspector's sign-in.
        UnsentExecutions::writeDerived(executionId, [storage, executionId] {
            if (!storage->setExecutionReadyToSend(executionId, false))
                qWarning() << "Rejected execution" << executionId << "stays marked: the queue offers it once more";
            // The rejection itself is the server's: answers left behind are only offered again, so a refused
            // delete is logged and the rest goes on.
            if (!storage->removeExecutionAnswers(executionId))
                qWarning() << "The answers of execution" << executionId << "stay";
            for (const AttachmentItem &attachment : storage->getFileAttachments(executionId)) {
                if (!storage->deleteFileAttachment(attachment))
                    qWarning() << "File row" << attachment.id << "of execution" << executionId << "stays";
            }
            return true;
        });
    }
    if (m_paths)
        m_paths->removeExecutionMedia(executionId);
}

void RejectionReasonInteractor::getRejectionReasons(
    const std::function<void(const QList<RejectionReasonItem> &)> &onOk, const ErrorCallback &onError)
{
    m_apiRepository->getRejectionReasons(onOk, onError);
}

void RejectionReasonInteractor::cancelTask(int executionId, const QString &comment, int reasonId,
                                           const std::function<void()> &onOk, const ErrorCallback &onError)
{
    // Given back, the task would take with it answers the server never had: it is not given back yet.
    if (!UnsentWorkGate::mayClose(executionId)) {
        qInfo() << "Task" << executionId << "holds unsent answers: its cancellation is not sent";
        if (onError)
            onError(NetworkFailure(UnsentWorkGate::rejectionWithUnsentText(UnsentExecutions::waitingOf(executionId)),
                                   NetworkFailure::Unsendable));
        return;
    }
    TaskRepository *taskRepository = m_taskRepository;
    m_apiRepository->cancelAssignedTask(
        executionId, comment, reasonId,
        [this, taskRepository, executionId, onOk](int) {
            // The server dropped the task: a row that stays goes with the next list refresh.
            if (!taskRepository->deleteTasks(taskRepository->getTasksByExecutionId(executionId)))
                qWarning() << "The cancelled task" << executionId << "stays stored";
            dropExecutionProgress(executionId);
            if (onOk)
                onOk();
        },
        onError);
}

QString RejectionReasonInteractor::removeTaskFromDb(const TaskItem &task)
{
    // Its answers are on the phone only: the inspector hears why the task stays.
    if (!UnsentWorkGate::mayClose(task.executionId))
        return UnsentWorkGate::removalWithUnsentText(UnsentExecutions::waitingOf(task.executionId));
    // A row that stays goes with the next list refresh.
    if (!m_taskRepository->deleteTasks({task}))
        qWarning() << "Task" << task.executionId << "stays stored";
    return QString();
}
