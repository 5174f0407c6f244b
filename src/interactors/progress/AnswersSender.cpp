#include "AnswersSender.h"

#include "business/task_progress/context/ExecutionContext.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "common/constants/TaskKinds.h"
#include "device/track/TrackManager.h"
#include "interactors/SignedInAccount.h"
#include "interactors/progress/AnswersReplay.h"
#include "interactors/progress/LateAcceptances.h"
#include "interactors/progress/ProgressText.h"
#include "interactors/progress/QueuedSendCheck.h"
#include "interactors/progress/SendingRun.h"
#include "model/reply/progress/ServerAnswerResponseData.h"
#include "network/ApiRepository.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/database/NewerServerCopies.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/TaskRepository.h"
#include "storage/settings/SettingsStore.h"
#include "storage/settings/SignInSession.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>

using ProgressText::text;
using TaskSources::notices;
using TaskSources::ourTasks;
using TaskSources::vaskActivities;

namespace {

/** A body without a single component: what an execution opened the wrong way gives. */
bool hasNoAnswers(const ServerAnswersRequest &answers)
{
    for (const ServerAnswerChainData &chain : answers.questionChains) {
        for (const ServerAnswerQuestionData &question : chain.questions) {
            if (!question.components.isEmpty())
                return false;
        }
    }
    return true;
}

/** The leading part of the text that the pattern's first group takes; empty when nothing matches. */
QString leadingPart(const QString &pattern, const QString &value)
{
    return QRegularExpression(pattern).match(value).captured(1);
}

} // namespace

AnswersSender::AnswersSender(SendingRun *run, AnswersReplay *replay, LocalStorage *storage, SettingsStore *settings,
                             ApiRepository *api, TaskProgress *taskProgress, TaskRepository *tasks,
                             ExecutionContext *context, TrackManager *trackManager, LateAcceptances *late,
                             QueuedSendCheck *check)
    : m_run(run)
    , m_replay(replay)
    , m_storage(storage)
    , m_settings(settings)
    , m_api(api)
    , m_taskProgress(taskProgress)
    , m_tasks(tasks)
    , m_context(context)
    , m_trackManager(trackManager)
    , m_late(late)
    , m_check(check)
{
}

QString AnswersSender::loadedExecutionProblem(int executionId) const
{
    int loaded = 0;
    if (!m_taskProgress->currentExecutionId(loaded))
        return text("Выполнение не открыто: ответы не отправлены");
    if (loaded != executionId)
        return text("Открыто другое выполнение: ответы не отправлены");
    return QString();
}

bool AnswersSender::isLoadedExecution(int executionId, const ErrorCallback &onError) const
{
    const QString problem = loadedExecutionProblem(executionId);
    if (problem.isEmpty())
        return true;
    qWarning().noquote() << problem << executionId;
    // The page holds another execution than the one to send: only opening it again mends that.
    onError(NetworkFailure(problem, NetworkFailure::Unaddressable));
    return false;
}

void AnswersSender::sendAnswers(int executionId, const SentCallback &onSuccess, const ErrorCallback &onError,
                                bool replacingTold)
{
    // Migrations a start without space left behind are applied before a body is built, when space is back.
    m_storage->catchUpSchema();
    QString problem = loadedExecutionProblem(executionId);
    if (problem.isEmpty() && m_context->taskSource() == ourTasks && isPlatformForm(executionId))
        problem = text("Форма уведомления или мероприятия отправляется со своей страницы: ответы не отправлены");
    if (!problem.isEmpty()) {
        m_run->end();
        qWarning().noquote() << problem << executionId;
        onError(NetworkFailure(problem, NetworkFailure::Unaddressable));
        return;
    }
    if (!m_run->isCurrent(executionId, onError))
        return;
    if (m_context->taskSource() != ourTasks) {
        sendLoaded(executionId, onSuccess, onError);
        return;
    }
    askFirst(
        executionId, replacingTold ? Road::ScreenReplacingTold : Road::Screen,
        [this, executionId, onSuccess, onError] {
            // The page may have moved on while the server was asked: only the execution asked about goes.
            if (isLoadedExecution(executionId, onError))
                sendLoaded(executionId, onSuccess, onError);
        },
        onError);
}

void AnswersSender::sendLoaded(int executionId, const SentCallback &onSuccess, const ErrorCallback &onError)
{
    if (!m_replay->settleBuild(executionId)) {
        onError(NetworkFailure(
            text("Не удалось подготовить ответы: данные не записаны на устройство. Ответы не отправлены"),
            NetworkFailure::NotStored));
        return;
    }
    // The body is built from what storage holds now: the reply acknowledges this revision and no later one.
    const boost::optional<qint64> revision = m_storage->executionRevision(executionId);

    const QString taskSource = m_context->taskSource();
    if (taskSource == ourTasks) {
        const ServerAnswersRequest answers = m_taskProgress->answeredChains();
        const ReplyHandlers reply =
            replyHandlers(executionId, revision, onSuccess, onError, keepUnheard(executionId, revision, answers));
        m_api->sendAnswers(executionId, answers, reply.success, reply.error);
    } else if (taskSource == vaskActivities) {
        sendToActivity(*m_taskProgress, executionId, revision, onSuccess, onError,
                       m_context->sExecutionId().value_or(QString()));
    } else if (taskSource == notices) {
        sendToNotice(executionId, revision, onSuccess, onError);
    } else {
        qWarning() << "Undefined task source";
        onError(NetworkFailure(text("Неизвестный источник задачи: ответы не отправлены"), NetworkFailure::Unaddressable));
    }
}

void AnswersSender::askFirst(int executionId, Road road, const std::function<void()> &send,
                             const ErrorCallback &onError)
{
    // Where the page met the server's copy newer and could not join it, it told the inspector that the phone's answers
    // replace it before it sent: that is the copy the ask finds, and the answers go as told.
    const bool toldBeforeSend = road == Road::ScreenReplacingTold;
    // Pressed again with nothing written since the server took the phone's answers (the Send's own mark aside), the
    // page holds nothing of its own to lose: a newer copy found now is loaded again, as one the lists found.
    const bool taken = road == Road::Screen && UnsentExecutions::isTaken(executionId);
    LocalStorage *storage = m_storage;
    m_check->check(
        executionId,
        [executionId, toldBeforeSend, taken, storage, send, onError](bool held, bool mayBeOwn) {
            if (!held) {
                send();
                return;
            }
            if (taken && !toldBeforeSend) {
                SqlTransaction transaction;
                if (!NewerServerCopies::forget(executionId) || !NewerServerCopies::recordListedNewer({executionId})
                    || !transaction.commit())
                    qWarning() << "Execution" << executionId << "newer on the server stays one its rows go over";
            }
            if (toldBeforeSend) {
                // The hold took the ready mark: the send under way keeps the work queued until its reply says more.
                if (!storage->setExecutionReadyToSend(executionId, true))
                    qWarning() << "Execution" << executionId << "sent over the server's copy could not be marked again";
                send();
                return;
            }
            qInfo() << "Execution" << executionId << "not sent: the server lists answers taken since the phone took it";
            onError(mayBeOwn ? NetworkFailure(mayBeOwnOnServerText(), NetworkFailure::MayBeOwnOnServer)
                             : NetworkFailure(newerOnServerText(), NetworkFailure::NewerOnServer));
        },
        onError);
}

QString AnswersSender::newerOnServerText()
{
    return text("На сервере более новые ответы по заданию, принятые после того, как оно было загружено на телефон: "
                "ответы не отправлены");
}

QString AnswersSender::mayBeOwnOnServerText()
{
    return text("На сервере ответы по заданию, принятые после того, как оно было загружено на телефон; это могут быть "
                "и ответы, отправленные с этого телефона, когда связь прервалась: ответы не отправлены");
}

bool AnswersSender::isPlatformForm(int executionId) const
{
    // A notice submission or an activity step has an address of its own; the own executions' one does not know it.
    for (const TaskItem &task : m_tasks->getTasksByExecutionId(executionId)) {
        if (task.taskSource == notices || task.taskSource == vaskActivities)
            return true;
    }
    return false;
}

void AnswersSender::sendStoredExecution(int executionId, const SentCallback &onSuccess,
                                        const ErrorCallback &onError)
{
    m_storage->catchUpSchema();
    const QList<TaskItem> stored = m_tasks->getTasksByExecutionId(executionId);
    if (stored.isEmpty()) {
        m_run->end();
        qWarning() << "Queued execution" << executionId << "has no stored task: not sent";
        onError(NetworkFailure(text("Задание не найдено на устройстве: ответы не отправлены"), NetworkFailure::TaskGone));
        return;
    }
    const TaskItem task = stored.first();
    // A notice submission goes where it was stored to go when it was marked ready.
    const boost::optional<QPair<QString, QString>> notice =
        task.taskSource == notices ? m_storage->queuedNotice(executionId) : boost::none;
    if (task.taskSource != ourTasks && task.taskSource != vaskActivities && !notice) {
        m_run->end();
        qWarning() << "Queued execution" << executionId << "of source" << task.taskSource << "cannot be addressed";
        onError(
            NetworkFailure(text("Задание нельзя отправить в фоне: ответы не отправлены"), NetworkFailure::Unaddressable));
        return;
    }
    if (!m_run->isCurrent(executionId, onError))
        return;
    if (task.taskSource != ourTasks) {
        sendStored(executionId, task, notice, onSuccess, onError);
        return;
    }
    askFirst(
        executionId, Road::Queue,
        [this, executionId, task, notice, onSuccess, onError] {
            sendStored(executionId, task, notice, onSuccess, onError);
        },
        onError);
}

void AnswersSender::sendStored(int executionId, const TaskItem &task,
                               const boost::optional<QPair<QString, QString>> &notice, const SentCallback &onSuccess,
                               const ErrorCallback &onError)
{
    // A graph and a progress state of the step's own: the screen's stay exactly as they are.
    TaskStateManager graph(m_tasks, nullptr, m_storage, m_trackManager);
    TaskProgress progress(m_storage, &graph);
    graph.setProgress(&progress);
    // The answers sent are the ones built in memory: a build that could not be stored still sends them.
    bool built = true;
    if (task.taskSource == ourTasks)
        built = progress.buildFirstAnsweredChains(executionId);
    else if (notice)
        built = progress.openExecution(executionId, notice->second, -1);
    else
        built = progress.openExecution(executionId, task.sExecutionId, task.standardEntityId);
    if (!built)
        qWarning() << "Queued execution" << executionId << "is sent from chains built but not stored";
    // Read once the build above wrote what it derives: the body below is made of this revision.
    const boost::optional<qint64> revision = m_storage->executionRevision(executionId);

    const ServerAnswersRequest answers = progress.answeredChains();
    if (hasNoAnswers(answers)) {
        qWarning() << "Queued execution" << executionId << "has no answers to send";
        onError(NetworkFailure(text("Ответы задания не найдены: ответы не отправлены"), NetworkFailure::Unsendable));
        return;
    }
    if (task.taskSource == ourTasks) {
        const ReplyHandlers reply =
            replyHandlers(executionId, revision, onSuccess, onError, keepUnheard(executionId, revision, answers));
        m_api->sendAnswers(executionId, answers, reply.success, reply.error);
    } else if (notice) {
        const ReplyHandlers reply = replyHandlers(executionId, revision, onSuccess, onError);
        m_api->sendSubmissionAnswers(notice->first, notice->second, answers, reply.success, reply.error);
    } else {
        sendToActivity(progress, executionId, revision, onSuccess, onError, task.sExecutionId);
    }
}

void AnswersSender::sendToActivity(TaskProgress &progress, int executionId,
                                   const boost::optional<qint64> &revision, const SentCallback &onSuccess,
                                   const ErrorCallback &onError, const QString &openedWith)
{
    VaskReserveData content;
    progress.vaskReserveData(content);
    // Stored content comes back without its guid; the execution's own task row keeps it.
    if (content.guid.isEmpty()) {
        for (const TaskItem &task : m_tasks->getTasksByExecutionId(executionId)) {
            if (!task.sExecutionId.isEmpty()) {
                content.guid = task.sExecutionId;
                break;
            }
        }
    }
    if (content.guid.isEmpty())
        content.guid = openedWith;
    const bool isCheckList = content.type == QLatin1String("checkLists");

    QString appealId;
    if (isCheckList && !content.guid.contains(QLatin1String("@@"))) {
        appealId = leadingPart(QStringLiteral("^([^_]+)"), content.guid);
    } else {
        const QString activityTaskId = leadingPart(QStringLiteral("^([^@]+)"), content.guid);
        const QMap<QString, ServerEventTaskData> appeals = m_storage->getActivityTask(activityTaskId);
        if (appeals.isEmpty()) {
            onError(NetworkFailure(QStringLiteral("Не удалось получить appeals из бд"), NetworkFailure::Unaddressable));
            return;
        }
        appealId = appeals.firstKey();
    }

    const QMap<int, ServerSubserviceProcessData> activeTasks = m_storage->getActiveTasksByAppeal(appealId);
    if (activeTasks.isEmpty()) {
        onError(NetworkFailure(QStringLiteral("Не удалось получить activityType, subserviceGuid из бд"),
                               NetworkFailure::Unaddressable));
        return;
    }
    const int activityTypeId = activeTasks.firstKey();
    const QString subserviceGuid = isCheckList ? QString() : activeTasks.first().subserviceGuid;
    const ServerAnswersRequest answers = progress.answeredChains();
    const ReplyHandlers reply = replyHandlers(executionId, revision, onSuccess, onError);
    m_api->sendAnswersToVask(activityTypeId, appealId, subserviceGuid, content.standardEntityId, content.guid, answers,
                             reply.success, reply.error);
}

void AnswersSender::sendToNotice(int executionId, const boost::optional<qint64> &revision,
                                 const SentCallback &onSuccess, const ErrorCallback &onError)
{
    const boost::optional<QString> noticeKey = m_context->extraId();
    if (!noticeKey || noticeKey->isEmpty()) {
        qWarning() << "Missed notice key";
        onError(NetworkFailure(text("Не указано уведомление: ответы не отправлены"), NetworkFailure::Unaddressable));
        return;
    }
    const boost::optional<QString> submissionId = m_context->sExecutionId();
    VaskReserveData content;
    const bool loaded = m_taskProgress->vaskReserveData(content);
    // Only the opened submission's own answers go to its address.
    if (!submissionId || submissionId->isEmpty() || !loaded || content.sExecutionId != *submissionId) {
        qWarning() << "The submission to send is not the one loaded:" << submissionId.value_or(QString());
        onError(NetworkFailure(text("Открыта другая подача уведомления: ответы не отправлены"),
                               NetworkFailure::Unaddressable));
        return;
    }
    const ServerAnswersRequest answers = m_taskProgress->answeredChains();
    const ReplyHandlers reply = replyHandlers(executionId, revision, onSuccess, onError);
    m_api->sendSubmissionAnswers(*noticeKey, *submissionId, answers, reply.success, reply.error);
}

AnswersSender::ReplyHandlers AnswersSender::replyHandlers(int executionId, const boost::optional<qint64> &revision,
                                                         const SentCallback &onSuccess, const ErrorCallback &onError,
                                                         qint64 sendTry)
{
    // The reply reaches here whatever became of the sign-in meanwhile: what the server took is the sending
    // account's, recorded for it, and never sent again.
    const LateAcceptances::Owner owner = m_late->ownerNow();
    m_late->sendBegins(executionId);
    LateAcceptances *late = m_late;
    ReplyHandlers reply;
    reply.success = [this, late, owner, executionId, revision, onSuccess,
                     onError](const ServerAnswerResponseData &answered) {
        late->sendEnds(executionId);
        // Only a JSON true under "success" says the server took the answers; anything else leaves them to send. What
        // answered may still be the server that took them (a reply it could not finish): the try's marks stay.
        if (!answered.isSuccess()) {
            qWarning() << "The server did not confirm the answers of execution" << executionId;
            if (onError)
                onError(late->hasEnded(owner)
                            ? NetworkFailure(SignInSession::changedText(), NetworkFailure::AccountChanged)
                            : NetworkFailure(ProgressText::unconfirmedText(), NetworkFailure::NotConfirmed));
            return;
        }
        if (late->hasEnded(owner)) {
            if (revision)
                late->answersTaken(owner, executionId, *revision, answered.serverTime);
            else
                qWarning() << "The answers of execution" << executionId << "taken late name no revision: kept unsent";
            if (onError)
                onError(NetworkFailure(SignInSession::changedText(), NetworkFailure::AccountChanged));
            return;
        }
        const bool settled = settleAccepted(executionId, revision, answered.serverTime);
        // Whole or changed while it was on its way, the server took this send: its completion is the phone's own.
        if (revision && !answered.serverTime)
            learnOwnCompletion(executionId);
        onSuccess(settled);
    };
    reply.error = [late, owner, executionId, sendTry, onError](const NetworkFailure &failure) {
        late->sendEnds(executionId);
        // Where the server surely did not take this try (it could not be reached, or it said no), no copy of its holds
        // it, and only its own marks go: an earlier try may still be on the server. A link lost, a stall, a server
        // failing, a redirect or a reply that cannot be read may follow a take, and the try stays to be told apart.
        if (failure.isRefused() || failure.cause == NetworkFailure::Unreachable
            || failure.cause == NetworkFailure::AuthenticationRequired
            || failure.cause == NetworkFailure::TooManyRequests)
            forgetUnheard(executionId, sendTry);
        if (!onError)
            return;
        // The page that asked is gone with its sign-in; a refusal says nothing of the sign-in of now.
        if (late->hasEnded(owner))
            onError(NetworkFailure(SignInSession::changedText(), NetworkFailure::AccountChanged));
        else
            onError(failure);
    };
    return reply;
}

bool AnswersSender::settleAccepted(int executionId, const boost::optional<qint64> &sentRevision,
                                   const boost::optional<qint64> &serverTime)
{
    const boost::optional<qint64> now = m_storage->executionRevision(executionId);
    // What the server now holds is this revision, at its time, whatever was written since: a later completion listed
    // is another phone's, and this send is never news.
    if (sentRevision && !UnsentExecutions::recordAccepted(executionId, *sentRevision, serverTime))
        qWarning() << "The accepted revision of execution" << executionId << "was not stored";
    if (!sentRevision || !now || *now != *sentRevision) {
        // Written to since its body was built: what the server has is not all of it. The mark stays (or
        // comes back), and with it every file, for the next run to send the rest.
        qInfo() << "Execution" << executionId << "changed while it was sent: kept ready to send";
        if (!m_storage->setExecutionReadyToSend(executionId, true))
            qWarning() << "Execution" << executionId << "could not be kept ready to send";
        return false;
    }
    markTasksExecuted(executionId);
    if (!m_storage->setExecutionReadyToSend(executionId, false))
        qWarning() << "The ready-to-send mark of execution" << executionId << "was not cleared";
    return true;
}

qint64 AnswersSender::keepUnheard(int executionId, const boost::optional<qint64> &revision,
                                  const ServerAnswersRequest &answers)
{
    // Until its acceptance is heard, a server's copy holding exactly these answers is this try's: a reply the link
    // dropped after the server took it is no other phone's send, whatever later tries meet.
    if (!revision)
        return 0;
    const boost::optional<qint64> kept =
        UnsentExecutions::recordUnheardSend(executionId, *revision, QueuedSendCheck::sentMarks(answers));
    if (!kept)
        qWarning() << "The answers of execution" << executionId << "sent now were not kept to be told apart";
    return kept.value_or(0);
}

void AnswersSender::forgetUnheard(int executionId, qint64 sendTry)
{
    if (!UnsentExecutions::forgetTry(executionId, sendTry))
        qWarning() << "The answers of execution" << executionId << "the server did not take were not forgotten";
}

void AnswersSender::learnOwnCompletion(int executionId)
{
    const QList<TaskItem> tasks = m_tasks->getTasksByExecutionId(executionId);
    if (tasks.isEmpty() || tasks.first().taskSource != ourTasks)
        return;
    // The completion the server lists right after it took the send is the send's, in the server's own clock: the
    // next list tells another phone's later send from it. Unasked or unanswered, the try stays kept as accepted with
    // its marks: the next ask compares the server's copy with them, and the lists leave it to that ask.
    const SignedInAccount asked(m_settings);
    m_api->getTaskShort(
        executionId,
        [asked, executionId](const TaskItem &listed) {
            if (!asked.isCurrent() || listed.completionTime <= 0)
                return;
            if (!UnsentExecutions::recordOwnCompletion(executionId, listed.completionTime))
                qWarning() << "The completion of execution" << executionId << "the server listed was not stored";
        },
        [executionId](const NetworkFailure &failure) {
            qWarning().noquote() << "The completion of execution" << executionId
                                 << "the server took without a time was not learned:" << failure.text;
        });
}

void AnswersSender::markTasksExecuted(int executionId)
{
    for (TaskItem task : m_tasks->getTasksByExecutionId(executionId)) {
        task.type = QStringLiteral("executed");
        // The server has the answers already: a row not marked is only sent again, which the server takes.
        if (!m_tasks->saveTask(task))
            qWarning() << "Task" << executionId << "was not marked executed";
    }
}

bool AnswersSender::isAcceptedByServer(int executionId)
{
    // The list a task is in says what the server shows; only the execution's revisions say it has it all.
    if (!UnsentExecutions::isTaken(executionId))
        return false;
    const QList<TaskItem> tasks = m_tasks->getTasksByExecutionId(executionId);
    return !tasks.isEmpty() && std::all_of(tasks.cbegin(), tasks.cend(), [](const TaskItem &task) {
        return task.type == QLatin1String("executed");
    });
}
