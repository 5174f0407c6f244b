#include "TaskProgressInteractor.h"

#include "business/task_progress/context/ExecutionContext.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TrackRecordingState.h"
#include "device/track/TrackManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "network/ApiRepository.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/TaskRepository.h"
#include "storage/settings/SettingsStore.h"
#include "vks/session/VKSInteractor.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRegularExpression>

namespace {

const QString ourTasks = QStringLiteral("OUR_TASKS");
const QString vaskActivities = QStringLiteral("VASK_ACTIVITIES");
const QString notices = QStringLiteral("NOTICES");

QString text(const char *source)
{
    return QCoreApplication::translate("TaskProgressInteractor", source);
}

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

TaskProgressInteractor::TaskProgressInteractor(TaskStateManager *taskStateManager, LocalStorage *storage,
                                               SettingsStore *settings, FilePathsRepository *paths,
                                               TrackRecordingState *trackRecordingState, ApiRepository *api,
                                               TaskProgress *taskProgress, ComponentAttachmentRepository *attachments,
                                               TaskRepository *tasks, ExecutionContext *context,
                                               TrackManager *trackManager, VKSInteractor *vksInteractor)
    : m_taskStateManager(taskStateManager)
    , m_storage(storage)
    , m_settings(settings)
    , m_paths(paths)
    , m_trackRecordingState(trackRecordingState)
    , m_api(api)
    , m_taskProgress(taskProgress)
    , m_attachments(attachments)
    , m_tasks(tasks)
    , m_context(context)
    , m_trackManager(trackManager)
    , m_vksInteractor(vksInteractor)
{
}

void TaskProgressInteractor::beginRun()
{
    m_runToken = m_settings->accessToken();
}

QString TaskProgressInteractor::loadedExecutionProblem(int executionId) const
{
    int loaded = 0;
    if (!m_taskProgress->currentExecutionId(loaded))
        return text("Выполнение не открыто: ответы не отправлены");
    if (loaded != executionId)
        return text("Открыто другое выполнение: ответы не отправлены");
    return QString();
}

bool TaskProgressInteractor::isRunAccountCurrent(int executionId, const ErrorCallback &onError)
{
    const boost::optional<QByteArray> runToken = m_runToken;
    m_runToken.reset();
    if (!runToken || *runToken == m_settings->accessToken())
        return true;
    // One user's answers never go out under another's sign-in: the queue sends them later.
    qWarning() << "The account changed during the sending of execution" << executionId;
    m_storage->setExecutionReadyToSend(executionId, true);
    onError(text("Учётная запись сменилась: ответы не отправлены"));
    return false;
}

void TaskProgressInteractor::sendAnswers(int executionId, const std::function<void()> &onSuccess,
                                         const ErrorCallback &onError)
{
    const QString problem = loadedExecutionProblem(executionId);
    if (!problem.isEmpty()) {
        m_runToken.reset();
        qWarning().noquote() << problem << executionId;
        onError(problem);
        return;
    }
    if (!isRunAccountCurrent(executionId, onError))
        return;

    const QString taskSource = m_context->taskSource();
    if (taskSource == ourTasks) {
        m_api->sendAnswers(executionId, m_taskProgress->answeredChains(), markExecuted(executionId, onSuccess),
                           onError);
    } else if (taskSource == vaskActivities) {
        sendToActivity(*m_taskProgress, executionId, onSuccess, onError);
    } else if (taskSource == notices) {
        sendToNotice(executionId, onSuccess, onError);
    } else {
        qWarning() << "Undefined task source";
        onError(text("Неизвестный источник задачи: ответы не отправлены"));
    }
}

void TaskProgressInteractor::sendStoredExecution(int executionId, const std::function<void()> &onSuccess,
                                                 const ErrorCallback &onError)
{
    const QList<TaskItem> stored = m_tasks->getTasksByExecutionId(executionId);
    if (stored.isEmpty()) {
        m_runToken.reset();
        qWarning() << "Queued execution" << executionId << "has no stored task: not sent";
        onError(text("Задание не найдено на устройстве: ответы не отправлены"));
        return;
    }
    const TaskItem task = stored.first();
    if (task.taskSource != ourTasks && task.taskSource != vaskActivities) {
        m_runToken.reset();
        qWarning() << "Queued execution" << executionId << "of source" << task.taskSource << "cannot be addressed";
        onError(text("Задание нельзя отправить в фоне: ответы не отправлены"));
        return;
    }
    if (!isRunAccountCurrent(executionId, onError))
        return;

    // A graph and a progress state of the step's own: the screen's stay exactly as they are.
    TaskStateManager graph(m_tasks, nullptr, m_storage, m_trackManager);
    TaskProgress progress(m_storage, &graph);
    graph.setProgress(&progress);
    if (task.taskSource == ourTasks)
        progress.buildFirstAnsweredChains(executionId);
    else
        progress.openExecution(executionId, task.sExecutionId, task.standardEntityId);

    const ServerAnswersRequest answers = progress.answeredChains();
    if (hasNoAnswers(answers)) {
        qWarning() << "Queued execution" << executionId << "has no answers to send";
        onError(text("Ответы задания не найдены: ответы не отправлены"));
        return;
    }
    if (task.taskSource == ourTasks)
        m_api->sendAnswers(executionId, answers, markExecuted(executionId, onSuccess), onError);
    else
        sendToActivity(progress, executionId, onSuccess, onError);
}

void TaskProgressInteractor::sendToActivity(TaskProgress &progress, int executionId,
                                            const std::function<void()> &onSuccess, const ErrorCallback &onError)
{
    VaskReserveData content;
    progress.vaskReserveData(content);
    const bool isCheckList = content.type == QLatin1String("checkLists");

    QString appealId;
    if (isCheckList && !content.guid.contains(QLatin1String("@@"))) {
        appealId = leadingPart(QStringLiteral("^([^_]+)"), content.guid);
    } else {
        const QString activityTaskId = leadingPart(QStringLiteral("^([^@]+)"), content.guid);
        const QMap<QString, ServerEventTaskData> appeals = m_storage->getActivityTask(activityTaskId);
        if (appeals.isEmpty()) {
            onError(QStringLiteral("Не удалось получить appeals из бд"));
            return;
        }
        appealId = appeals.firstKey();
    }

    const QMap<int, ServerSubserviceProcessData> activeTasks = m_storage->getActiveTasksByAppeal(appealId);
    if (activeTasks.isEmpty()) {
        onError(QStringLiteral("Не удалось получить activityType, subserviceGuid из бд"));
        return;
    }
    const int activityTypeId = activeTasks.firstKey();
    const QString subserviceGuid = isCheckList ? QString() : activeTasks.first().subserviceGuid;
    m_api->sendAnswersToVask(activityTypeId, appealId, subserviceGuid, content.standardEntityId, content.guid,
                             progress.answeredChains(), markExecuted(executionId, onSuccess), onError);
}

void TaskProgressInteractor::sendToNotice(int executionId, const std::function<void()> &onSuccess,
                                          const ErrorCallback &onError)
{
    const boost::optional<QString> noticeKey = m_context->extraId();
    if (!noticeKey || noticeKey->isEmpty()) {
        qWarning() << "Missed notice key";
        onError(text("Не указано уведомление: ответы не отправлены"));
        return;
    }
    const boost::optional<QString> submissionId = m_context->sExecutionId();
    VaskReserveData content;
    const bool loaded = m_taskProgress->vaskReserveData(content);
    // Only the opened submission's own answers go to its address.
    if (!submissionId || submissionId->isEmpty() || !loaded || content.sExecutionId != *submissionId) {
        qWarning() << "The submission to send is not the one loaded:" << submissionId.value_or(QString());
        onError(text("Открыта другая подача уведомления: ответы не отправлены"));
        return;
    }
    m_api->sendSubmissionAnswers(*noticeKey, *submissionId, m_taskProgress->answeredChains(),
                                 markExecuted(executionId, onSuccess), onError);
}

std::function<void(bool)> TaskProgressInteractor::markExecuted(int executionId, const std::function<void()> &onSuccess)
{
    return [this, executionId, onSuccess](bool) {
        for (TaskItem task : m_tasks->getTasksByExecutionId(executionId)) {
            task.type = QStringLiteral("executed");
            m_tasks->saveTask(task);
        }
        onSuccess();
    };
}

void TaskProgressInteractor::processStartVks(int executionId)
{
    processStartVks(executionId, QString(), QString(), QString(), QString(), QString());
}

void TaskProgressInteractor::processStartVks(int executionId, const QString &mediaServerUrl,
                                             const QString &sExecutionId, const QString &roomId,
                                             const QString &roomName, const QString &roomPin)
{
    if (!m_vksInteractor)
        return;
    emit m_vksInteractor->processStartVks(executionId, mediaServerUrl, sExecutionId, roomId, roomName, roomPin);
}

QList<ComponentItem> TaskProgressInteractor::getCurrentChainComponents() const
{
    return m_taskProgress->componentItems();
}

QList<AnsweredComponentData> TaskProgressInteractor::questionComponents() const
{
    return m_taskProgress->questionComponents();
}

void TaskProgressInteractor::loadQuestionComponents(int executionId, int chainId, int questionId,
                                                    int answeredPosition, bool fromChainAnswers)
{
    m_taskProgress->loadComponents(executionId, chainId, questionId, answeredPosition, fromChainAnswers);
}

bool TaskProgressInteractor::loadedFromChainAnswers() const
{
    return m_taskProgress->isLoadedFromStoredAnswers();
}

QList<AnsweredComponentData> TaskProgressInteractor::chainAnsweredComponents(int chainId, int answeredPosition)
{
    return m_taskProgress->storedChainAnswers(chainId, answeredPosition);
}

boost::optional<QuestionData> TaskProgressInteractor::lastChainQuestion(int executionId, int chainId) const
{
    const QList<QuestionData> questions = m_storage->getQuestions(executionId, chainId);
    if (questions.isEmpty())
        return boost::none;
    return questions.last();
}

bool TaskProgressInteractor::openChainComponents(int executionId, int chainId, int answeredPosition)
{
    int loaded = 0;
    if (!m_taskProgress->currentExecutionId(loaded) || loaded != executionId) {
        qWarning() << "Execution" << executionId << "is not open: chain" << chainId << "not loaded";
        return false;
    }
    const boost::optional<QuestionData> question = lastChainQuestion(executionId, chainId);
    if (!question) {
        qWarning() << "Execution" << executionId << "holds no chain" << chainId;
        return false;
    }
    m_taskProgress->loadQuestionComponents(executionId, chainId, question->id, answeredPosition, true);
    return true;
}

bool TaskProgressInteractor::isTrackRecording(int executionId) const
{
    return m_trackRecordingState && m_trackRecordingState->isRecording(executionId);
}

void TaskProgressInteractor::stopAllTracks()
{
    if (m_trackManager)
        m_trackManager->unsubscribeAllComponents();
    if (m_trackRecordingState)
        m_trackRecordingState->stopAllRecordings();
}
