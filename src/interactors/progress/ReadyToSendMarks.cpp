/*
 * Writes and clears the stored mark by which an execution is offered for sending. For a notice
 * submission open in the context, marking it ready also stores its notice key and submission id
 * beside the mark. Clearing goes through the same method as marking, which then stops after the
 * mark.
 */
#include "ReadyToSendMarks.h"

#include "business/task_progress/context/ExecutionContext.h"
#include "common/constants/TaskKinds.h"
#include "storage/facade/LocalStorage.h"

#include <QDebug>

using TaskSources::notices;

ReadyToSendMarks::ReadyToSendMarks(LocalStorage *storage, ExecutionContext *context)
    : m_storage(storage)
    , m_context(context)
{
}

bool ReadyToSendMarks::updateExecutionState(int executionId, bool isReadyToSend)
{
    if (!m_storage->setExecutionReadyToSend(executionId, isReadyToSend)) {
        qWarning() << "The ready-to-send mark of execution" << executionId << "was not stored";
        return false;
    }
    // The context's ids belong to the execution open in it, so for another execution they would be
    // stored under the wrong number.
    if (!isReadyToSend || m_context->taskSource() != notices || m_context->executionId() != executionId)
        return true;
    // The queue sends it later, with the context long gone: it keeps where the submission goes.
    const QString noticeKey = m_context->extraId().value_or(QString());
    const QString submissionId = m_context->sExecutionId().value_or(QString());
    if (noticeKey.isEmpty() || submissionId.isEmpty()) {
        qWarning() << "Notice submission" << executionId << "marked ready without its notice key or submission";
        return true;
    }
    // Without where it goes the queue cannot send the submission: nothing is promised then.
    if (!m_storage->saveQueuedNotice(executionId, noticeKey, submissionId)) {
        qWarning() << "Where notice submission" << executionId << "goes was not stored";
        return false;
    }
    return true;
}

void ReadyToSendMarks::clearReadyToSend(int executionId)
{
    // With false the destination part is not reached, so a failure here can only mean the mark
    // itself was not written.
    if (!updateExecutionState(executionId, false))
        qWarning() << "Execution" << executionId << "stays marked: the queue offers it once more";
}
