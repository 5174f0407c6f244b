#include "BackgroundSendingQueue.h"

#include "TaskProgressViewModel.h"
#include "business/task_progress/context/ExecutionContextInteractor.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "common/pages/InfoConnectionsModel.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/progress/AnswerFilesRecovery.h"
#include "interactors/progress/TaskProgressInteractor.h"

#include <QDebug>
#include <QMetaEnum>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {
// A run that met more refusals than this leaves the rest to the next one.
const int kQueueFailuresTolerated = 14;
} // namespace

BackgroundSendingQueue::BackgroundSendingQueue(TaskProgressViewModel *page,
                                               NetworkStateInteractor *networkStateInteractor,
                                               TaskProgressInteractor *progressInteractor,
                                               TaskStateManager *taskStateManager, ExecutionContextInteractor *context,
                                               InfoConnectionsModel *infoConnectionsModel, int retryIntervalMs)
    : m_page(page)
    , m_networkStateInteractor(networkStateInteractor)
    , m_progressInteractor(progressInteractor)
    , m_taskStateManager(taskStateManager)
    , m_context(context)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_retryTimer(page)
{
    // A send that failed while the network stayed up is tried again without waiting for a network change.
    QObject::connect(&m_retryTimer, &QTimer::timeout, page, [this] { retryWaitingExecutions(); });
    m_retryTimer.setObjectName(QStringLiteral("retryTimer"));
    m_retryTimer.start(retryIntervalMs);
}

void BackgroundSendingQueue::stop()
{
    m_stopBackgroundSending = true;
}

int BackgroundSendingQueue::beginScreenSend(int executionId)
{
    const int send = ++m_screenSends;
    m_sendingFromScreen.insert(executionId, send);
    return send;
}

void BackgroundSendingQueue::endScreenSend(int executionId, int send)
{
    if (m_sendingFromScreen.value(executionId) == send)
        m_sendingFromScreen.remove(executionId);
}

void BackgroundSendingQueue::forgetFailures(int executionId)
{
    m_progressInteractor->forgetRefusals(executionId);
}

void BackgroundSendingQueue::keepUntilLeft(int executionId)
{
    m_sentByQueueWhileShown.insert(executionId);
}

void BackgroundSendingQueue::leaveExecution(int executionId)
{
    if (m_sentByQueueWhileShown.remove(executionId))
        cleanUpAfterQueueSend(executionId);
}

void BackgroundSendingQueue::forgetSendsUnderWay()
{
    m_stopBackgroundSending = true;
    m_sendingFromScreen.clear();
    m_queueStepExecution = 0;
    m_queueStepRun = 0;
    // What was kept for the account's executions: the next account's may carry the same ids.
    m_sentByQueueWhileShown.clear();
    m_lastTried.clear();
    m_missingFileTold.clear();
    // What the account's runs gave up and have not told yet is told now, while it is still the one signed in.
    reportGivenUp();
}

void BackgroundSendingQueue::restart()
{
    if (!m_networkStateInteractor->isNetworkAvailable() || m_page->isCallActive())
        return;
    // Nothing goes out under nobody's sign-in, and the stop a sign-out set stays until the sign-in's own start.
    if (!m_progressInteractor->isSignedIn())
        return;
    // Inside a sign-out (a call it ends lets the queue go on), an accepted reply would be dropped as the
    // session's end and the execution sent again at the next sign-in: that sign-in's own start sends it once.
    if (m_progressInteractor->isSignInEnding()) {
        qInfo() << "The queue does not start while the sign-in ends";
        return;
    }
    // The account the work would go under is not decided yet; a later start (the retry tick, the sign-in's
    // own start of the lists) sends it.
    if (m_progressInteractor->isSignInPending()) {
        qInfo() << "The queue waits for the sign-in under way";
        return;
    }
    if (m_isQueueRunning && m_runAccount == m_progressInteractor->currentAccount()) {
        // The running queue goes on with its list; it only must not stop at its next step.
        m_stopBackgroundSending = false;
        return;
    }
    // What the server took after an earlier sign-in ended is written first: none of it goes again.
    m_progressInteractor->takeUpLateAcceptances();
    // A run of an account signed out meanwhile is not revived: it ends at its next callback, and this
    // run starts over with the current account's executions.
    const QList<ExecutionData> executions = executionsToSend();
    qInfo().noquote() << TaskProgressViewModel::tr("В наличии %1 неотправленных заданий").arg(executions.size());
    if (!executions.isEmpty()) {
        emit m_page->executionsToSendChanged(executions.size());
        emit m_page->showBackgroundSendNotify();
    }
    m_stopBackgroundSending = false;
    m_isQueueRunning = true;
    // The attempts counted belong to the account that made them, and so does what they gave up: another
    // account is never told of it (a sign-out tells it before it ends).
    if (m_runAccount != m_progressInteractor->currentAccount()) {
        m_lastTried.clear();
        m_missingFileTold.clear();
        if (!m_givenUp.isEmpty())
            qWarning().noquote() << "Given up under an earlier sign-in, not told:" << m_givenUp.join(QLatin1String("; "));
        m_givenUp.clear();
    }
    m_runAccount = m_progressInteractor->currentAccount();
    sendNextExecution(++m_runId, executions, 0, 0);
}

bool BackgroundSendingQueue::isRunCurrent(int runId) const
{
    return runId == m_runId && m_runAccount == m_progressInteractor->currentAccount();
}

void BackgroundSendingQueue::sendNextExecution(int runId, const QList<ExecutionData> &executions, int index,
                                               int failed)
{
    if (!isRunCurrent(runId)) {
        qInfo() << "The queue run of an account no longer signed in ends";
        if (runId == m_runId)
            endQueue();
        return;
    }
    if (index >= executions.size()) {
        endQueue();
        reportGivenUp();
        return;
    }
    if (failed > kQueueFailuresTolerated) {
        // The executions not tried keep their mark for the next run.
        endQueue();
        reportGivenUp();
        return;
    }
    if (m_stopBackgroundSending) {
        endQueue();
        qDebug() << "Остановка очереди";
        // The step that just ended may have given its execution up: its mark is gone, so this is the last
        // chance to say so.
        reportGivenUp();
        return;
    }

    const int executionId = executions.at(index).id;
    if (m_sendingFromScreen.contains(executionId)) {
        // The inspector sends it from the screen right now; that send decides its mark.
        qInfo() << "Queued execution" << executionId << "is being sent from the screen: skipped";
        emit m_page->executionsToSendChanged(executions.size() - index - 1);
        sendNextExecution(runId, executions, index + 1, failed);
        return;
    }
    if (!m_progressInteractor->isReadyToSend(executionId)) {
        // The run's list was taken at its start: the screen's Send settled it since, or it was held meanwhile.
        qInfo() << "Queued execution" << executionId << "is no longer marked ready to send: skipped";
        emit m_page->executionsToSendChanged(executions.size() - index - 1);
        sendNextExecution(runId, executions, index + 1, failed);
        return;
    }
    if (m_progressInteractor->isSendOnItsWay(executionId)) {
        // Sent under an earlier sign-in, its answer has not come yet: the server may have taken it. A later run
        // sends what that answer leaves.
        qInfo() << "Queued execution" << executionId << "is still on its way from an earlier send: skipped";
        emit m_page->executionsToSendChanged(executions.size() - index - 1);
        sendNextExecution(runId, executions, index + 1, failed);
        return;
    }
    if (!m_progressInteractor->hasStoredTask(executionId)) {
        // Nothing could address it, and its files must not go out for nothing: it stays as it is until its
        // task is listed again, and the inspector hears of it once.
        qWarning() << "Queued execution" << executionId << "has no stored task: kept, not sent";
        holdForInspector(executionId,
                         NetworkFailure(TaskProgressViewModel::tr("Задания больше нет в списке заданий, его ответы "
                                                                  "сохранены на устройстве"),
                                        NetworkFailure::TaskGone));
        emit m_page->executionsToSendChanged(executions.size() - index - 1);
        sendNextExecution(runId, executions, index + 1, failed);
        return;
    }
    if (m_context->executionId() == executionId && m_page->showsUnstoredValue()) {
        // What would go is the answer a field on screen replaces: it goes once the field's value is stored or left.
        qInfo() << "Queued execution" << executionId << "shows a value not stored on screen: tried later";
        emit m_page->executionsToSendChanged(executions.size() - index - 1);
        sendNextExecution(runId, executions, index + 1, failed);
        return;
    }
    qDebug() << "send answers by execution" << executionId;
    m_lastTried.insert(executionId, ++m_attempts);
    m_queueStepExecution = executionId;
    m_queueStepRun = runId;
    QPointer<TaskProgressViewModel> guard(m_page);
    BackgroundSendingQueue *queue = this;
    const SentCallback sent =
        [guard, queue, runId, executions, index, failed](int sentId, bool settled) {
            if (!guard)
                return;
            queue->endQueueStep(runId);
            if (!queue->isRunCurrent(runId))
                return queue->sendNextExecution(runId, executions, index, failed);
            // Taken by the server, it has its runs against a refusal afresh, changed meanwhile or not.
            queue->m_progressInteractor->forgetRefusals(sentId);
            const QString name = queue->m_progressInteractor->storedExecutionName(sentId);
            queue->m_infoConnectionsModel->showInfoMessageUi(
                settled ? TaskProgressViewModel::tr("Отложенное задание %1 успешно отправлено").arg(name)
                        : TaskProgressViewModel::tr("Отложенное задание %1 отправлено, но изменилось во время "
                                                    "отправки: изменения будут отправлены позже")
                              .arg(name));
            emit guard->executionsToSendChanged(executions.size() - index - 1);
            queue->sendNextExecution(runId, executions, index + 1, failed);
        };
    const std::function<void(const NetworkFailure &, bool)> notSent =
        [guard, queue, runId, executions, index, failed, executionId](const NetworkFailure &failure, bool busy) {
            if (!guard)
                return;
            queue->endQueueStep(runId);
            if (!queue->isRunCurrent(runId))
                return queue->sendNextExecution(runId, executions, index, failed);
            if (busy) {
                // Another batch holds the upload group: no attempt spent, the step runs again once it ends.
                queue->m_progressInteractor->whenUploadsEnd([guard, queue, runId, executions, index, failed] {
                    if (guard)
                        queue->sendNextExecution(runId, executions, index, failed);
                });
                return;
            }
            if (failure.isNewerCopy()) {
                // Held for the inspector's Send, which meets the server's copy as newer: told once, the rest go on.
                const QString name = queue->m_progressInteractor->storedExecutionName(executionId);
                queue->m_infoConnectionsModel->showWarningMessageUi(failure.cause == NetworkFailure::MayBeOwnOnServer
                                                                        ? mayBeOwnOnServerText(name)
                                                                        : newerOnServerText(name));
                emit guard->executionsToSendChanged(executions.size() - index - 1);
                return queue->sendNextExecution(runId, executions, index + 1, failed);
            }
            const QString &message = failure.text;
            qWarning().noquote() << "Queued execution" << executionId << "not sent:" << message << failure.cause;
            emit guard->executionsToSendChanged(executions.size() - index - 1);
            // A file gone that could not be fetched again for now is named at once, once; its fetch is tried again.
            if (!failure.isForInspector() && AnswerFilesRecovery::isMissingFileText(message)
                && !queue->m_missingFileTold.contains(executionId)) {
                queue->m_missingFileTold.insert(executionId);
                queue->m_infoConnectionsModel->showErrorMessageUi(message);
            }
            if (failure.isForInspector()) {
                // No later try mends it: it waits for the inspector, who hears of it once. The rest go on.
                queue->holdForInspector(executionId, failure);
                return queue->sendNextExecution(runId, executions, index + 1, failed);
            }
            if (!failure.isRefused()) {
                // No connection, a dropped link, a stall, a server failing for now: the mark stays whatever the
                // runs it took, and the next run (a tick, the network's return, a sign-in) tries again. The
                // rest of this run would meet the same outage: they keep their marks and go first next time.
                queue->endQueue();
                queue->reportGivenUp();
                return;
            }
            // The server refused what was sent: after its third run the execution is given up, and kept as
            // refused with the server's reason for every page to tell.
            if (queue->m_progressInteractor->recordRefusal(executionId, message, failure.status)) {
                queue->m_givenUp.append(
                    TaskProgressViewModel::tr("Задание %1: %2")
                        .arg(queue->m_progressInteractor->storedExecutionName(executionId), message));
            }
            queue->sendNextExecution(runId, executions, index + 1, failed + 1);
        };
    // Nothing goes before the server was asked whether it took answers for it since this phone took the content
    // (the sending road asks it, for every road): at a start, at a sign-in and when the network comes back alike.
    sendQueuedExecution(executionId, 2, sent, notSent);
}

QString BackgroundSendingQueue::newerOnServerText(const QString &name)
{
    return TaskProgressViewModel::tr("Отложенное задание %1 не отправлено: на сервере более новые ответы по нему, "
                                     "принятые после того, как задание было загружено на телефон. Ответы телефона "
                                     "сохранены на устройстве и сами не отправятся: откройте задание и нажмите "
                                     "«Отправить».")
        .arg(name);
}

QString BackgroundSendingQueue::mayBeOwnOnServerText(const QString &name)
{
    return TaskProgressViewModel::tr("Отложенное задание %1 не отправлено: на сервере ответы по нему, принятые после "
                                     "того, как задание было загружено на телефон. Это могут быть ответы, отправленные "
                                     "с этого телефона, когда связь прервалась, а могут быть ответы другого "
                                     "устройства. Ответы телефона сохранены на устройстве и сами не отправятся: "
                                     "откройте задание и нажмите «Отправить».")
        .arg(name);
}

void BackgroundSendingQueue::holdForInspector(int executionId, const NetworkFailure &failure)
{
    if (!m_progressInteractor->holdForInspector(executionId, failure))
        return;
    m_infoConnectionsModel->showErrorMessageUi(
        heldText(m_progressInteractor->storedExecutionName(executionId), TaskProgressInteractor::heldReason(failure)));
}

QString BackgroundSendingQueue::heldText(const QString &name, const QString &reason)
{
    return TaskProgressViewModel::tr("Задание %1 не отправлено и само не отправится: %2").arg(name, reason);
}

QString BackgroundSendingQueue::refusedText()
{
    return TaskProgressViewModel::tr("Сервер не принял ответы заданий. Они сохранены на телефоне и больше не "
                                     "отправляются автоматически:");
}

void BackgroundSendingQueue::reportGivenUp()
{
    if (m_givenUp.isEmpty())
        return;
    const QStringList givenUp = std::exchange(m_givenUp, {});
    m_infoConnectionsModel->showErrorMessageUi(refusedText() + QLatin1Char('\n') + givenUp.join(QLatin1Char('\n')));
}

void BackgroundSendingQueue::sendQueuedExecution(int executionId, int uploadRounds, const SentCallback &onSuccess,
                                                 const std::function<void(const NetworkFailure &, bool)> &onError)
{
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        // A queued execution is marked already: the mark only stays.
        if (!m_progressInteractor->updateExecutionState(executionId, true))
            qWarning() << "Queued execution" << executionId << "could not be marked again";
        onError(NetworkFailure(NetworkStateInteractor::noNetworkMessage(), NetworkFailure::NoConnection), false);
        return;
    }
    QPointer<TaskProgressViewModel> guard(m_page);
    BackgroundSendingQueue *queue = this;
    m_progressInteractor->uploadAttachments(
        executionId, QString(), [] { qInfo() << "One Attachment sent"; },
        [guard, queue, executionId, uploadRounds, onSuccess, onError] {
            if (!guard)
                return;
            if (uploadRounds > 0 && queue->m_progressInteractor->hasPendingUploads(executionId)) {
                // A file added while the batch ran goes up first: answers never name a file not on the server.
                // The next batch starts from the event loop, once the group has left this callback.
                QTimer::singleShot(0, guard.data(), [guard, queue, executionId, uploadRounds, onSuccess, onError] {
                    if (guard)
                        queue->sendQueuedExecution(executionId, uploadRounds - 1, onSuccess, onError);
                });
                return;
            }
            queue->m_progressInteractor->sendStoredExecution(
                executionId,
                [guard, queue, executionId, onSuccess](bool settled) {
                    if (!guard)
                        return;
                    // Written to while the step ran, it keeps its mark and files for the next step, which
                    // sends what the server has not seen.
                    const bool onScreen = queue->m_context->executionId() == executionId;
                    if (settled) {
                        // The files of the execution on screen stay while it is shown.
                        if (onScreen) {
                            queue->m_sentByQueueWhileShown.insert(executionId);
                        } else if (!guard->isVksPageOpen()) {
                            queue->m_progressInteractor->removeExecutionMediaFolder(executionId);
                            queue->m_taskStateManager->clearTask(executionId, 0);
                        }
                    }
                    onSuccess(executionId, settled);
                },
                [onError](const NetworkFailure &failure) { onError(failure, false); });
        },
        [onError](const NetworkFailure &message) {
            qWarning().noquote() << QStringLiteral("Attachments uploaded error with message - %1.").arg(message);
            onError(message, message.cause == NetworkFailure::Busy);
        });
}

void BackgroundSendingQueue::endQueueStep(int runId)
{
    // A step of a run that ended meanwhile may finish while the next run's step is under way.
    if (m_queueStepRun != runId)
        return;
    m_queueStepExecution = 0;
    m_queueStepRun = 0;
}

bool BackgroundSendingQueue::isRefusedWhileSending(int executionId)
{
    if (executionId == 0)
        return false;
    // A second send beside the one under way would post the execution twice, and a send put off until that one
    // ends would go whatever is on screen by then.
    if (executionId == m_queueStepExecution) {
        qInfo() << "Send of execution" << executionId << "refused: the queue sends it now";
        m_infoConnectionsModel->showWarningMessageUi(
            TaskProgressViewModel::tr(
                "Задание уже отправляется в фоне. Результат отправки будет показан, когда она завершится."));
        return true;
    }
    if (m_sendingFromScreen.contains(executionId)) {
        qInfo() << "Send of execution" << executionId << "refused: an earlier press sends it now";
        m_infoConnectionsModel->showWarningMessageUi(TaskProgressViewModel::tr(
            "Задание уже отправляется. Результат отправки будет показан, когда она завершится."));
        return true;
    }
    return false;
}

void BackgroundSendingQueue::cleanUpAfterQueueSend(int executionId)
{
    // Marked again or holding a file not yet on the server, it still has something to send.
    if (m_page->isVksPageOpen() || m_progressInteractor->hasPendingUploads(executionId))
        return;
    for (const ExecutionData &waiting : m_progressInteractor->getStoredExecutions()) {
        if (waiting.id == executionId)
            return;
    }
    m_progressInteractor->removeExecutionMediaFolder(executionId);
    m_taskStateManager->clearTask(executionId, 0);
}

void BackgroundSendingQueue::endQueue()
{
    m_isQueueRunning = false;
    emit m_page->hideBackgroundSendNotify();
}

void BackgroundSendingQueue::retryWaitingExecutions()
{
    if ((m_isQueueRunning && isRunCurrent(m_runId)) || executionsToSend().isEmpty())
        return;
    restart();
}

QList<ExecutionData> BackgroundSendingQueue::executionsToSend()
{
    QList<ExecutionData> executions = m_progressInteractor->getStoredExecutions();
    std::stable_sort(executions.begin(), executions.end(), [this](const ExecutionData &a, const ExecutionData &b) {
        return m_lastTried.value(a.id) < m_lastTried.value(b.id);
    });
    // One held for the inspector waits until the inspector acts (a write, a Send); one held without a task row
    // until a refresh brings its task back.
    const QHash<int, QString> held = m_progressInteractor->heldExecutions();
    const QString taskGone = QString::fromLatin1(QMetaEnum::fromType<NetworkFailure::Cause>().valueToKey(
        NetworkFailure::TaskGone));
    executions.erase(std::remove_if(executions.begin(), executions.end(),
                                    [this, &held, &taskGone](const ExecutionData &execution) {
                                        const auto hold = held.constFind(execution.id);
                                        if (hold == held.cend())
                                            return false;
                                        if (*hold == taskGone && m_progressInteractor->hasStoredTask(execution.id)) {
                                            m_progressInteractor->forgetHeld(execution.id);
                                            return false;
                                        }
                                        return true;
                                    }),
                     executions.end());
    return executions;
}
