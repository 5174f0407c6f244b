/*
 * Gathers the work on a task's execution behind one object: it owns the helpers that save answers,
 * record tracks, send, upload and reload, and passes calls on to them, to storage or to the
 * repositories. A send first passes two checks here, for values kept unstored and for track points
 * held in memory, and then goes to the sender. Attachments go in a step of their own, where lost
 * files are fetched again before the uploads begin. The sender, the uploads and the checks share
 * one run, and the sender settles answers whose acceptance is learned late. Failures reach the
 * caller as a false or empty result, through the error callback, or in the log alone.
 */
#include "TaskProgressInteractor.h"

#include "business/task_progress/progress/TaskProgress.h"
#include "common/utils/FileUtils.h"
#include "interactors/progress/AnswerWrites.h"
#include "interactors/progress/AnswersReplay.h"
#include "interactors/progress/AnswersSender.h"
#include "interactors/progress/AnswerFilesRecovery.h"
#include "interactors/progress/AttachmentFiles.h"
#include "interactors/progress/AttachmentUploads.h"
#include "interactors/progress/CameraShots.h"
#include "interactors/progress/CollectionQueries.h"
#include "interactors/progress/ConferenceExecutionPublisher.h"
#include "interactors/progress/ExecutionServerRequests.h"
#include "interactors/progress/LateAcceptances.h"
#include "interactors/progress/ProgressText.h"
#include "interactors/progress/QueuedSendCheck.h"
#include "interactors/progress/ReadyToSendMarks.h"
#include "interactors/progress/SendingRun.h"
#include "interactors/progress/ServerCopyReload.h"
#include "interactors/progress/TrackRecordings.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/WriteFailure.h"
#include "storage/database/KeptShownValues.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/database/UnsentWorkGate.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/ComponentAttachmentRepository.h"
#include "storage/repositories/TaskRepository.h"
#include "storage/settings/SettingsStore.h"
// A conference is asked to start from the execution screen: the use case asks the conference, which outlives it.
#include "interactors/conference/VKSInteractor.h"

#include <QDebug>
#include <QFile>
#include <QMetaEnum>

#include <algorithm>
#include <memory>

using ProgressText::text;

// Members are built in the order the class declares them, not in the order of this list, and
// several helpers take raw pointers to others. So the run, the replay, the late acceptances and
// the queued-send check must be declared before the sender, the collections and the replay before
// the writes, the sender before the requests, and the writes and the files before the server
// copies. A pointer taken from a member declared later would be read before that member is built.
TaskProgressInteractor::TaskProgressInteractor(TaskStateManager *taskStateManager, LocalStorage *storage,
                                               SettingsStore *settings, FilePathsRepository *paths,
                                               TrackRecordingState *trackRecordingState, ApiRepository *api,
                                               TaskProgress *taskProgress, ComponentAttachmentRepository *attachments,
                                               TaskRepository *tasks, ExecutionContext *context,
                                               TrackManager *trackManager, VKSInteractor *vksInteractor)
    : m_storage(storage)
    , m_settings(settings)
    , m_taskProgress(taskProgress)
    , m_attachments(attachments)
    , m_tasks(tasks)
    , m_vksInteractor(vksInteractor)
    , m_run(std::make_unique<SendingRun>(settings))
    , m_late(std::make_unique<LateAcceptances>(settings, storage))
    , m_replay(std::make_unique<AnswersReplay>(taskStateManager, taskProgress, context))
    , m_queuedSendCheck(std::make_unique<QueuedSendCheck>(api, tasks, settings))
    , m_sender(std::make_unique<AnswersSender>(m_run.get(), m_replay.get(), storage, settings, api, taskProgress, tasks,
                                               context, trackManager, m_late.get(), m_queuedSendCheck.get()))
    , m_uploads(std::make_unique<AttachmentUploads>(m_run.get(), storage, api, m_late.get()))
    , m_recovery(std::make_unique<AnswerFilesRecovery>(storage, paths, settings))
    , m_collections(std::make_unique<CollectionQueries>(storage, api, taskProgress))
    , m_conference(std::make_unique<ConferenceExecutionPublisher>(storage, taskProgress, vksInteractor))
    , m_writes(std::make_unique<AnswerWrites>(taskStateManager, storage, taskProgress, m_collections.get(),
                                              m_replay.get()))
    , m_tracks(std::make_unique<TrackRecordings>(trackRecordingState, trackManager, storage, settings, tasks))
    , m_cameraShots(std::make_unique<CameraShots>(settings, attachments, this))
    , m_files(std::make_unique<AttachmentFiles>(paths, settings))
    , m_requests(std::make_unique<ExecutionServerRequests>(api, m_sender.get(), taskProgress, tasks))
    , m_marks(std::make_unique<ReadyToSendMarks>(storage, context))
    , m_serverCopies(std::make_unique<ServerCopyReload>(api, storage, settings, taskProgress, m_writes.get(),
                                                            m_files.get()))
{
    // The sender is built with a pointer to m_late, so m_late cannot be given the sender in its
    // own constructor. The callback closes that circle once both exist. It holds the bare pointer,
    // which is good for as long as m_sender keeps the same object.
    AnswersSender *sender = m_sender.get();
    // The revision goes along so that answers changed after they were sent are not settled
    // together with the ones the server took. When settleAccepted returns false nothing more is
    // done here, and the execution is left to be sent again.
    m_late->setSettleAnswers([sender](int executionId, qint64 revision, const boost::optional<qint64> &serverTime) {
        if (!sender->settleAccepted(executionId, revision, serverTime))
            qInfo() << "Execution" << executionId << "changed since its answers were taken late: it goes again";
    });
    // The name is looked up when it is asked for, not now, so it follows what storage holds at
    // that moment. The callback uses this object and must not be run after it is gone.
    m_late->setNameOf([this](int executionId) { return storedExecutionName(executionId); });
}

// Defaulted here, where the headers of the helpers are included, because a unique_ptr can delete
// its object only where the type is complete.
TaskProgressInteractor::~TaskProgressInteractor() = default;

// The run begun here is the same object the sender and the uploads were built with. The checks
// before a send end it when they refuse, so a caller that begins a run does not have to end it
// after such a refusal.
void TaskProgressInteractor::beginRun()
{
    m_run->begin();
}

void TaskProgressInteractor::takeUpLateAcceptances()
{
    m_late->takeUp();
}

// Asked of m_late and not of m_run, so the answer does not follow from whether a run is under way.
bool TaskProgressInteractor::isSendOnItsWay(int executionId) const
{
    return m_late->isOnItsWay(executionId);
}

quint64 TaskProgressInteractor::currentAccount() const
{
    return m_settings->session()->number();
}

// Null when this object was built without a settings store, so the caller has to test the result
// before using it.
SignInSession *TaskProgressInteractor::signInSession() const
{
    return m_settings ? m_settings->session() : nullptr;
}

// Signed in means here that the settings hold the auth headers. Whether the server still takes
// them shows only in the answer to a request.
bool TaskProgressInteractor::isSignedIn() const
{
    return m_settings->hasAuthHeaders();
}

bool TaskProgressInteractor::isSignInPending() const
{
    return m_settings->isAccountUndecided();
}

bool TaskProgressInteractor::isSignInEnding() const
{
    return m_settings->session()->isEnding();
}

// Read from storage, so a change that has not been stored yet is not among the answers returned.
AnsweredExecutionData TaskProgressInteractor::storedAnswers(int executionId) const
{
    return m_storage->getExecutionAnswers(executionId);
}

// Looks at the uploads alone. Files that m_recovery is still fetching again before an upload are
// not asked about here.
bool TaskProgressInteractor::hasPendingUploads(int executionId) const
{
    return m_uploads->hasPendingUploads(executionId);
}

// Lets the sender start only after both checks pass. Each check that refuses has already ended the
// run and told onError, which is why this method returns without a word of its own.
void TaskProgressInteractor::sendAnswers(int executionId, const SentCallback &onSuccess, const ErrorCallback &onError,
                                         bool replacingTold)
{
    // The condition stops at the first refusal, so onError runs once at most here, and the kept
    // track points are not written while a kept value already blocks the send.
    if (!holdsNoKeptValue(executionId, onError) || !storeKeptTrackPointsOf(executionId, onError))
        return;
    m_sender->sendAnswers(executionId, onSuccess, onError, replacingTold);
}

QString TaskProgressInteractor::trackPointsNotStoredText()
{
    return text("Точки трека не удалось сохранить на устройстве: ответы не отправлены. Проверьте свободное место "
                "и отправьте задание ещё раз.");
}

// A value kept here holds back every send of its execution until it is forgotten, since
// holdsNoKeptValue looks for it first. The header given along is what the inspector later reads in
// the refusal, so it should name the field in words the inspector knows.
bool TaskProgressInteractor::keepShownValue(const ComponentIdItem &key, const QString &header, const QString &value)
{
    return KeptShownValues::keep(key, header, value);
}

boost::optional<QString> TaskProgressInteractor::keptShownValue(const ComponentIdItem &key) const
{
    return KeptShownValues::valueOf(key);
}

bool TaskProgressInteractor::forgetKeptShownValue(const ComponentIdItem &key)
{
    // Left, it keeps the execution from going: the next store of the field tries again.
    if (KeptShownValues::forget(key))
        return true;
    qWarning() << "The value kept for" << key << "stays kept";
    return false;
}

// Decides from three outcomes. An empty list of headers lets the send go on; a list with one
// header or more refuses it and names those fields; a list that could not be read refuses it too.
// True therefore means the absence of kept values was actually read, not assumed.
bool TaskProgressInteractor::holdsNoKeptValue(int executionId, const ErrorCallback &onError)
{
    // Unreadable, the kept values are not known to be gone: the answers they replaced stay unsent.
    const boost::optional<QStringList> headers = KeptShownValues::headersOf(executionId);
    // Both halves are needed: without the first, an unreadable list would be dereferenced, and
    // without the second, a list naming one field would let the old answer go to the server.
    if (headers && headers->isEmpty())
        return true;
    // The run is ended before the error is told, so a handler that looks at the run, or begins the
    // next one, does not find this one still open.
    m_run->end();
    qWarning() << "Execution" << executionId << "not sent: a field keeps a value no road could store";
    // When the headers could not be read, value_or supplies a list with one empty header, so the
    // text is still made for one field. The cause Unsendable has no case of its own in heldReason
    // and gets the default advice there: open the task, check the answers and send.
    if (onError)
        onError(NetworkFailure(KeptShownValues::notSentText(headers.value_or(QStringList{QString()})),
                               NetworkFailure::Unsendable));
    return false;
}

// Writes the points held in memory for this execution to storage, and refuses the send if that
// fails. Calling it has an effect even when the send later fails: the points are then stored
// already.
bool TaskProgressInteractor::storeKeptTrackPointsOf(int executionId, const ErrorCallback &onError)
{
    // The body reads the track from storage: a fix kept only in memory would be missing from what is sent.
    if (m_tracks->storeKeptTrackPointsOf(executionId))
        return true;
    m_run->end();
    qWarning() << "Execution" << executionId << "not sent: track points kept in memory could not be stored";
    // The cause NotStored matters beyond the text: heldReason turns it into the advice to free
    // space on the phone. Without a callback the refusal is seen only in the log and in the false
    // result.
    if (onError)
        onError(NetworkFailure(trackPointsNotStoredText(), NetworkFailure::NotStored));
    return false;
}

QString TaskProgressInteractor::notStoredText()
{
    return WriteFailure::inspectorText(text("Изменения не сохранены"), text("повторите"));
}

// Tells how the phone's answers stand against newer ones on the server. The helper asked here is
// the one reloadServerCopy uses, so a caller can look at the standing first and then decide
// whether to reload.
NewerServerCopies::Standing TaskProgressInteractor::newerServerCopy(int executionId) const
{
    return m_serverCopies->standingOf(executionId);
}

// The reload works with the same m_writes object that the saves of this class go through, which is
// how it can know what was written since the execution was opened. The result comes through one of
// the two callbacks; nothing is returned at once.
void TaskProgressInteractor::reloadServerCopy(int executionId, const std::function<void(const QString &)> &onLoaded,
                                              const ErrorCallback &onError)
{
    m_serverCopies->reload(executionId, onLoaded, onError);
}

bool TaskProgressInteractor::buildFirstAnsweredChains(int executionId)
{
    return m_taskProgress->buildFirstAnsweredChains(executionId);
}

bool TaskProgressInteractor::openExecution(int executionId, const QString &sExecutionId, int standardEntityId)
{
    return m_taskProgress->openExecution(executionId, sExecutionId, standardEntityId);
}

// Goes through the replay helper, the same object the sender and the writes were given, and not
// straight to m_taskProgress as openExecution does.
bool TaskProgressInteractor::restoreAnswers(int executionId)
{
    return m_replay->restoreAnswers(executionId);
}

// Going back is a rebuild of the answered chains. No history of steps is kept here to return to,
// so what is shown afterwards follows from the rebuild.
bool TaskProgressInteractor::goBack()
{
    return m_taskProgress->rebuildAnsweredChains();
}

QList<ExecutionData> TaskProgressInteractor::getStoredExecutions() const
{
    return m_storage->getExecutionsReadyToSend();
}

// Looks the execution up in the same list getStoredExecutions returns, so the two agree. The list
// is read from storage again at each call, which is worth knowing before calling this in a loop.
bool TaskProgressInteractor::isReadyToSend(int executionId) const
{
    const QList<ExecutionData> ready = m_storage->getExecutionsReadyToSend();
    return std::any_of(ready.cbegin(), ready.cend(),
                       [executionId](const ExecutionData &execution) { return execution.id == executionId; });
}

bool TaskProgressInteractor::hasStoredTask(int executionId) const
{
    return !m_tasks->getTasksByExecutionId(executionId).isEmpty();
}

// Makes the name an inspector sees. With a number above zero, execution 15 of stage A is «A»
// (№15), and without a stage name just №15. Zero and negative numbers are not shown: step B of
// stage A becomes «B» («A»). If storage holds no task for the execution, value(0) gives a default
// task instead of reading past the end of the list.
QString TaskProgressInteractor::storedExecutionName(int executionId) const
{
    const QString stage = m_storage->stageNameOfExecution(executionId).trimmed();
    // Blank stage names were trimmed to nothing above, so a stage of spaces counts as having no
    // name and leaves no empty quotes in the text.
    if (executionId > 0)
        return stage.isEmpty() ? QStringLiteral("№%1").arg(executionId) : QStringLiteral("«%1» (№%2)").arg(stage).arg(executionId);
    // A number of the phone's own is shown nowhere: the step goes by its name, and its stage's.
    const QString step = m_tasks->getTasksByExecutionId(executionId).value(0).name.trimmed();
    // Without a step name the stage stands in for it, and without either a fixed phrase is used,
    // so the caller gets a text it can show in each case.
    if (step.isEmpty())
        return stage.isEmpty() ? text("«шаг без названия»") : QStringLiteral("«%1»").arg(stage);
    // A step named like its stage is written once: step A in stage A gives «A», not «A» («A»).
    return stage.isEmpty() || stage == step ? QStringLiteral("«%1»").arg(step)
                                            : QStringLiteral("«%1» («%2»)").arg(step, stage);
}

bool TaskProgressInteractor::updateExecutionState(int executionId, bool isReadyToSend)
{
    return m_marks->updateExecutionState(executionId, isReadyToSend);
}

void TaskProgressInteractor::clearReadyToSend(int executionId)
{
    m_marks->clearReadyToSend(executionId);
}

// Returns whether the execution has now been refused often enough to stop trying, not whether the
// refusal was stored. If refusalRuns were 3, counts of 1 and 2 would return false and a count of 3
// true. A count of zero means the write failed, which is only logged.
bool TaskProgressInteractor::recordRefusal(int executionId, const QString &reason, int status)
{
    const int runs = UnsentExecutions::recordRefusal(executionId, reason, status);
    if (runs == 0)
        qWarning() << "The refusal of execution" << executionId << "was not stored: it stays queued";
    return runs >= UnsentExecutions::refusalRuns;
}

// The caller is not told when the refusals could not be forgotten; the log is the one trace of it.
void TaskProgressInteractor::forgetRefusals(int executionId)
{
    if (!UnsentExecutions::forgetRefusals(executionId))
        qWarning() << "The refusals of execution" << executionId << "were not forgotten";
}

// Joins what went wrong with what the inspector can do about it. A failure text «Нет файла» with
// the cause FileMissing becomes «Нет файла.», a space, and the advice to attach the file again.
QString TaskProgressInteractor::heldReason(const NetworkFailure &failure)
{
    QString whatToDo;
    // A cause needs a case here only when its remedy differs from checking the answers and sending
    // again. A new cause added to NetworkFailure falls to the default without a word from the
    // code, so its advice should be considered here.
    switch (failure.cause) {
    case NetworkFailure::FileMissing:
        whatToDo = ProgressText::text("Прикрепите файл заново и нажмите «Отправить» на экране задания.");
        break;
    case NetworkFailure::TaskGone:
        whatToDo = ProgressText::text("Обновите список заданий: задание отправится, когда снова появится в нём.");
        break;
    case NetworkFailure::NotStored:
        whatToDo = ProgressText::text("Освободите место на телефоне и нажмите «Отправить» на экране задания.");
        break;
    default:
        whatToDo = ProgressText::text("Откройте задание, проверьте ответы и нажмите «Отправить».");
        break;
    }
    QString words = failure.text.trimmed();
    // The stop is added only to a text that has words and does not end in one. Otherwise an empty
    // text would become a lone stop, and a finished sentence would end in two.
    if (!words.isEmpty() && !words.endsWith(QLatin1Char('.')))
        words += QLatin1Char('.');
    // With no text from the failure the advice stands alone, without a leading space.
    return words.isEmpty() ? whatToDo : words + QLatin1Char(' ') + whatToDo;
}

// Records that the execution waits for the inspector, and returns whether the inspector should be
// told now. True comes back when recordHeld reports the hold as fresh or when it could not be
// recorded; false means the same hold was known before.
bool TaskProgressInteractor::holdForInspector(int executionId, const NetworkFailure &failure)
{
    bool fresh = false;
    // The cause is recorded by the name of its enumerator, so FileMissing is written as that word
    // and not as a number. Enumerators can be reordered without changing what is recorded, but
    // renaming one makes new records differ from those already on the phone.
    const QString cause = QString::fromLatin1(QMetaEnum::fromType<NetworkFailure::Cause>().valueToKey(failure.cause));
    if (!UnsentExecutions::recordHeld(executionId, heldReason(failure), cause, &fresh)) {
        // Unrecorded, the queue tries it again at its runs: it is told every time rather than never.
        qWarning() << "The hold of execution" << executionId << "was not stored";
        return true;
    }
    return fresh;
}

QHash<int, QString> TaskProgressInteractor::heldExecutions() const
{
    return UnsentExecutions::heldExecutions();
}

// Returns nothing, so a caller cannot learn from it that the hold stayed. A failure is seen in the
// log alone.
void TaskProgressInteractor::forgetHeld(int executionId)
{
    if (!UnsentExecutions::forgetHeld(executionId))
        qWarning() << "The hold of execution" << executionId << "was not forgotten";
}

QString TaskProgressInteractor::notQueuedText()
{
    return text("Ответы остались на устройстве неотправленными: не удалось записать отметку для автоматической "
                "отправки. Проверьте свободное место и отправьте задание ещё раз.");
}

bool TaskProgressInteractor::isOnlyWifiDownload() const
{
    return m_settings->isOnlyWifiDownload();
}

bool TaskProgressInteractor::saveTask(const TaskItem &task)
{
    return m_tasks->saveTask(task);
}

bool TaskProgressInteractor::markTaskInProgress(int executionId)
{
    return m_tasks->markTaskInProgress(executionId);
}

QString TaskProgressInteractor::currentCheckListKey() const
{
    return m_conference->currentCheckListKey();
}

QList<ComponentItem> TaskProgressInteractor::getCurrentChainComponents() const
{
    return m_taskProgress->componentItems();
}

QList<AnsweredComponentData> TaskProgressInteractor::getQuestionComponents() const
{
    return m_taskProgress->questionComponents();
}

// Takes the question id before the position, while getQuestionComponentItems takes the position
// before the question id. All of them are plain ints, so the compiler does not notice a swap.
bool TaskProgressInteractor::loadQuestionComponents(int executionId, int chainId, int questionId,
                                                    int answeredPosition)
{
    // The last argument asks for the components to be built from the stored answers.
    // updateQuestionComponents leaves that choice to its caller.
    return m_taskProgress->loadQuestionComponents(executionId, chainId, questionId, answeredPosition, true);
}

void TaskProgressInteractor::updateQuestionComponents(int executionId, int chainId, int questionId,
                                                      int answeredPosition, bool fromStoredAnswers)
{
    m_taskProgress->loadComponents(executionId, chainId, questionId, answeredPosition, fromStoredAnswers);
}

bool TaskProgressInteractor::reloadQuestionComponents(const ComponentIdItem &key)
{
    return m_taskProgress->reloadQuestionComponents(key);
}

void TaskProgressInteractor::reloadLoadedQuestion(const ComponentIdItem &key)
{
    m_replay->reloadLoadedQuestion(key);
}

void TaskProgressInteractor::rebuildTaskGraph(const ComponentIdItem &key)
{
    m_writes->rebuildTaskGraph(key);
}

bool TaskProgressInteractor::rebuildTaskGraphAfterReload(const ComponentIdItem &key)
{
    return m_writes->rebuildTaskGraphAfterReload(key);
}

// Tells which way the last load took, from the stored answers or not, so that a caller can repeat
// the load in the same way.
bool TaskProgressInteractor::lastLoadMode() const
{
    return m_taskProgress->isLoadedFromStoredAnswers();
}

boost::optional<ComponentItem> TaskProgressInteractor::getComponentItem(const ComponentIdItem &key)
{
    return m_storage->getComponentItem(key.executionId, key.chainId, key.answeredPosition, key.componentId);
}

boost::optional<QuestionData> TaskProgressInteractor::getFirstQuestion(int executionId, int chainId) const
{
    const QList<QuestionData> questions = m_storage->getQuestions(executionId, chainId);
    // The test for an empty list has to come first, since first() may not be called on one. A
    // chain without questions gives none, and the caller must be ready for it.
    return questions.isEmpty() ? boost::none : boost::make_optional(questions.first());
}

boost::optional<QuestionData> TaskProgressInteractor::getFirstQuestionBySExecutionId(const QString &sExecutionId,
                                                                                     int chainId) const
{
    const QList<QuestionData> questions = m_storage->getQuestionsBySId(sExecutionId, chainId);
    return questions.isEmpty() ? boost::none : boost::make_optional(questions.first());
}

QList<QuestionData> TaskProgressInteractor::getQuestions(int executionId, int chainId) const
{
    return m_storage->getQuestions(executionId, chainId);
}

boost::optional<QuestionData> TaskProgressInteractor::lastChainQuestion(int executionId, int chainId) const
{
    const QList<QuestionData> questions = m_storage->getQuestions(executionId, chainId);
    // The last question is the one storage lists last; no sorting is done here, so this and
    // getFirstQuestion both depend on the order in which getQuestions returns them.
    return questions.isEmpty() ? boost::none : boost::make_optional(questions.last());
}

QList<ComponentItem> TaskProgressInteractor::getQuestionComponentItems(int executionId, int chainId,
                                                                       int answeredPosition, int questionId)
{
    return m_storage->getQuestionComponentItems(executionId, chainId, answeredPosition, questionId);
}

QList<AnsweredComponentData> TaskProgressInteractor::getAnsweredComponent(int executionId, int chainId,
                                                                          int answeredPosition, int componentId) const
{
    return m_storage->getAnsweredComponent(executionId, chainId, answeredPosition, componentId);
}

QList<AnsweredChainData> TaskProgressInteractor::getAnsweredChains(int executionId, int answeredPosition,
                                                                   int chainId) const
{
    // The order of the arguments changes here: this method takes the position before the chain,
    // and storage takes the chain before the position. A call with 7, 2, 40 asks storage for chain
    // 40 at position 2 of execution 7. The position goes in as a list of one.
    return m_storage->getAnsweredChains(executionId, chainId, {answeredPosition});
}

QList<AnsweredComponentData> TaskProgressInteractor::chainAnsweredComponents(int chainId, int answeredPosition)
{
    return m_taskProgress->storedChainAnswers(chainId, answeredPosition);
}

// Opens a whole chain of the execution that is loaded now. False means it could not be opened:
// another execution is loaded, or storage has no such chain at that position. A load that fails
// after these checks still returns true and is told through onNotStored, so a caller that needs to
// know must pass that callback.
bool TaskProgressInteractor::openChainComponents(int executionId, int chainId, int answeredPosition,
                                                 const ErrorCallback &onNotStored)
{
    int loaded = 0;
    // currentExecutionId both reports whether an execution is loaded and fills in its number, so
    // loaded is compared only after the call has succeeded. Without this test the components of
    // one execution could be put into the loaded state of another.
    if (!m_taskProgress->currentExecutionId(loaded) || loaded != executionId) {
        qWarning() << "Chain" << chainId << "can not be opened: execution" << executionId << "is not the loaded one";
        return false;
    }
    // The row of the chain is looked for before the load, so a missing chain is told apart from a
    // load that could not be stored: the first returns false, the second goes to the callback.
    if (m_storage->getAnsweredChains(executionId, chainId, {answeredPosition}).isEmpty()) {
        qWarning() << "Execution" << executionId << "holds no chain" << chainId << "at position" << answeredPosition;
        return false;
    }
    // The question id plays no part when a whole chain is loaded from its stored answers.
    if (!m_taskProgress->loadQuestionComponents(executionId, chainId, 0, answeredPosition, true) && onNotStored)
        onNotStored(NetworkFailure(notStoredText(), NetworkFailure::NotStored));
    return true;
}

bool TaskProgressInteractor::saveGeneratedValue(const ComponentIdItem &key, const QSharedPointer<Answer> &answer)
{
    return m_writes->saveGeneratedValue(key, answer);
}

bool TaskProgressInteractor::saveDerivedValue(const ComponentIdItem &key, const QSharedPointer<Answer> &answer)
{
    return m_writes->saveDerivedValue(key, answer);
}

bool TaskProgressInteractor::saveMadeValue(const ComponentIdItem &key, const QSharedPointer<Answer> &answer)
{
    return m_writes->saveMadeValue(key, answer);
}

bool TaskProgressInteractor::saveAnswerAndRebuild(const ComponentIdItem &key, const QSharedPointer<Answer> &answer)
{
    return m_writes->saveAnswerAndRebuild(key, answer);
}

// The test is on the rows storage returns and not on their values, so it answers whether there is
// a stored answer, not whether it says anything.
bool TaskProgressInteractor::isAnswerStored(const ComponentIdItem &key) const
{
    return !m_storage->getAnsweredComponent(key.executionId, key.chainId, key.answeredPosition, key.componentId)
                .isEmpty();
}

QList<ComponentIdItem> TaskProgressInteractor::answersStoredElsewhere(const QList<ComponentIdItem> &keys,
                                                                     const QList<AnsweredComponentData> &before)
{
    return m_writes->answersStoredElsewhere(keys, before);
}

void TaskProgressInteractor::followAnswersStoredElsewhere(const QList<ComponentIdItem> &keys,
                                                          const QList<AnsweredComponentData> &before)
{
    m_writes->followAnswersStoredElsewhere(keys, before);
}

void TaskProgressInteractor::endWorkUnderWay(const ComponentIdItem &key)
{
    m_writes->endWorkUnderWay(key);
}

bool TaskProgressInteractor::collectAnswers(const QList<ServerConditionalSettingData> &settings,
                                            const QList<QVariant> &values, QMap<int, QString> &colors)
{
    return m_taskProgress->colourSettings(settings, values, colors);
}

void TaskProgressInteractor::updateAnswerState(int chainId, int answeredPosition, boost::optional<int> executionId)
{
    m_taskProgress->setCurrentPosition(chainId, answeredPosition, executionId);
}

void TaskProgressInteractor::updateAnsweredChainColor(int chainId, int answeredPosition, int executionId,
                                                      const QString &color)
{
    // The colour is made again from the answer when the chain is next shown.
    if (!m_storage->updateAnsweredChainColor(chainId, answeredPosition, executionId, color))
        qWarning() << "The colour of chain" << chainId << "was not stored";
}

boost::optional<QList<ProducedChainItem>> TaskProgressInteractor::addChainManagerChain(const QuestionPath &path,
                                                                                       const ComponentIdItem &key,
                                                                                       int chainId)
{
    return m_writes->addChainManagerChain(path, key, chainId);
}

QList<ProducedChainItem> TaskProgressInteractor::getProducedChains(const ComponentIdItem &key)
{
    return m_taskProgress->producedChains(key);
}

// Takes the chain away through m_writes and then cleans up the files that only it had named. The
// result is the list of chains that are left, or none, passed on just as m_writes gave it.
boost::optional<QList<ProducedChainItem>> TaskProgressInteractor::removeProducedChain(const ComponentIdItem &key,
                                                                                      const ProducedChainItem &chain)
{
    // The names are gathered during the removal because afterwards no row of the chain is left to
    // read them from. The files go last: removed earlier, they would be missing if the rows then
    // stayed.
    QStringList released;
    const boost::optional<QList<ProducedChainItem>> left = m_writes->removeProducedChain(key, chain, &released);
    // The loop does not look at left, so m_writes must put a file into the list only when its row
    // is really gone. qAsConst keeps the loop from detaching the list.
    for (const QString &file : qAsConst(released))
        m_files->removeUnnamedFile(file);
    return left;
}

bool TaskProgressInteractor::hasActiveTrack(const ComponentIdItem &key) const
{
    return m_tracks->hasActiveTrack(key);
}

bool TaskProgressInteractor::isTrackRecording(int executionId) const
{
    return m_tracks->isTrackRecording(executionId);
}

bool TaskProgressInteractor::startTrack(const ComponentIdItem &key)
{
    return m_tracks->startTrack(key);
}

void TaskProgressInteractor::resumeTrack(const ComponentIdItem &key, IGeoTrackModel *trackModel)
{
    m_tracks->resumeTrack(key, trackModel);
}

bool TaskProgressInteractor::stopTrack(const ComponentIdItem &key)
{
    return m_tracks->stopTrack(key);
}

void TaskProgressInteractor::unsubscribeTrack(const ComponentIdItem &key, const IGeoTrackModel *trackModel)
{
    m_tracks->unsubscribeTrack(key, trackModel);
}

// The time is in milliseconds and bears on the fetching of lost files that comes before an upload,
// not on the uploads themselves.
void TaskProgressInteractor::setFileFetchStallTimeoutMs(int milliseconds)
{
    m_recovery->setStallTimeoutMs(milliseconds);
}

boost::optional<QStringList> TaskProgressInteractor::heldAttachmentFiles() const
{
    return m_storage->heldAttachmentFiles();
}

bool TaskProgressInteractor::isAnyTrackRecording() const
{
    return m_tracks->isAnyTrackRecording();
}

bool TaskProgressInteractor::endUnnamedRecording()
{
    return m_tracks->endUnnamedRecording();
}

QList<ComponentIdItem> TaskProgressInteractor::recordingTracks() const
{
    return m_tracks->recordingTracks();
}

void TaskProgressInteractor::stopRecordingAllTracks()
{
    m_tracks->stopRecordingAllTracks();
}

void TaskProgressInteractor::onCoordinateChanged(const std::pair<double, double> &position, double accuracy)
{
    m_tracks->onCoordinateChanged(position, accuracy);
}

QList<TrackPoint> TaskProgressInteractor::getAnsweredTrackPoints(const ComponentIdItem &key) const
{
    return m_tracks->getAnsweredTrackPoints(key);
}

bool TaskProgressInteractor::deleteAnsweredTrackPoints(const ComponentIdItem &key)
{
    return m_tracks->deleteAnsweredTrackPoints(key);
}

QList<TrackPoint> TaskProgressInteractor::getTrackPoints(const ComponentIdItem &key) const
{
    return m_tracks->getTrackPoints(key);
}

bool TaskProgressInteractor::saveAnsweredTrackPoint(const ComponentIdItem &key, const TrackPoint &point)
{
    return m_tracks->saveAnsweredTrackPoint(key, point);
}

// Tries to store the points of one component that are held in memory. A send does the same for the
// whole execution through storeKeptTrackPointsOf, so points left here are tried again then.
bool TaskProgressInteractor::storeKeptTrackPoints(const ComponentIdItem &key)
{
    return m_tracks->storeKeptTrackPoints(key);
}

QList<TrackPoint> TaskProgressInteractor::keptTrackPoints(const ComponentIdItem &key) const
{
    return m_tracks->keptTrackPoints(key);
}

// Empties a track: its stored points are deleted and the empty answer is written in one
// transaction, so storage does not end with an answer that says empty beside points that remain,
// or the reverse. The caller supplies the empty answer.
bool TaskProgressInteractor::clearTrackAnswer(const ComponentIdItem &key, const QSharedPointer<Answer> &emptyAnswer)
{
    SqlTransaction transaction;
    // The commit is the last part of the condition, so it is reached only when both writes
    // succeeded. The order also means that a failed deletion leaves the answer untouched.
    if (!m_storage->deleteAnsweredTrackPoints(key) || !saveAnswerAndRebuild(key, emptyAnswer) || !transaction.commit())
        return false;
    // Done only after the commit. Forgotten earlier, points that exist nowhere but in memory would
    // be lost if a write then failed. Not forgotten at all, they would be stored before the next
    // send and appear again in the cleared track.
    m_tracks->forgetKeptTrackPoints(key);
    return true;
}

// The parameter text hides the function of the same name brought in at the top of the file, so a
// translated phrase inside this method has to be written with ProgressText::text.
bool TaskProgressInteractor::saveQuickInputData(const QString &appealId, const ComponentIdItem &key,
                                                const QString &text)
{
    return m_storage->saveQuickInput(appealId, key, text);
}

QList<QuickInputItem> TaskProgressInteractor::getQuickInputData(const QString &appealId,
                                                                const ComponentIdItem &key) const
{
    return m_storage->getQuickInputs(appealId, key);
}

void TaskProgressInteractor::deleteQuickInputData(const QString &appealId)
{
    // Texts that stay are only offered once more.
    if (!m_storage->deleteQuickInputs(appealId))
        qWarning() << "The quick inputs of appeal" << appealId << "stay";
}

QMap<QString, ServerEventTaskData> TaskProgressInteractor::getActivityTask(const QString &id) const
{
    return m_storage->getActivityTask(id);
}

QList<QStringList> TaskProgressInteractor::getQuickInputCodes() const
{
    return m_settings->quickInputTextCodes();
}

void TaskProgressInteractor::getCollectionValues(const ServerCollectionData &collection, const QString &search,
                                                 int page, const ComponentIdItem &asking,
                                                 const CollectionSuccess &onSuccess, const ErrorCallback &onError)
{
    m_collections->getCollectionValues(collection, search, page, asking, onSuccess, onError);
}

void TaskProgressInteractor::findCollectionValue(const ServerCollectionData &collection, const QVariant &id,
                                                 const ComponentIdItem &asking, const CollectionSuccess &onSuccess,
                                                 const ErrorCallback &onError)
{
    m_collections->findCollectionValue(collection, id, asking, onSuccess, onError);
}

// The same publication as changedExecutionStateWithId, for callers that have no id to give.
void TaskProgressInteractor::changedExecutionState()
{
    m_conference->publishExecutionState(QString());
}

void TaskProgressInteractor::changedExecutionStateWithId(const QString &sExecutionId)
{
    m_conference->publishExecutionState(sExecutionId);
}

void TaskProgressInteractor::notifyVksAnswerChanged(const ComponentIdItem &key, const QVariantList &values)
{
    m_conference->notifyVksAnswerChanged(key, values);
}

// Moves the tasks to the executed ones unless the gate finds unsent answers. False means nothing
// was moved. True means the gate let it through; what the sender made of the marking is not
// reported here.
bool TaskProgressInteractor::markTasksExecuted(int executionId)
{
    // Moved to the executed list, the answers would no longer be offered for sending nor kept at a sign-out.
    if (!UnsentWorkGate::mayClose(executionId)) {
        qInfo() << "Execution" << executionId << "completed elsewhere holds unsent answers: its tasks stay";
        return false;
    }
    m_sender->markTasksExecuted(executionId);
    return true;
}

bool TaskProgressInteractor::getOrganizationName(QString &name) const
{
    // The number is only a place for currentExecutionId to write to. If no execution is loaded the
    // condition stops there, so storage is not asked about execution 0 and name is left as the
    // caller had it.
    int executionId = 0;
    return m_taskProgress->currentExecutionId(executionId) && m_storage->getOrganizationName(executionId, name);
}

bool TaskProgressInteractor::getCurrentTaskCoordinates(double &latitude, double &longitude) const
{
    int executionId = 0;
    return m_taskProgress->currentExecutionId(executionId)
        && m_storage->getTaskCoordinates(executionId, latitude, longitude);
}

bool TaskProgressInteractor::getTaskCoordinates(int executionId, double &latitude, double &longitude) const
{
    return m_storage->getTaskCoordinates(executionId, latitude, longitude);
}

bool TaskProgressInteractor::currentExecutionId(int &executionId) const
{
    return m_taskProgress->currentExecutionId(executionId);
}

bool TaskProgressInteractor::currentVaskReserveData(VaskReserveData &content) const
{
    return m_taskProgress->vaskReserveData(content);
}

// No stored agent gives false, the same answer as an agent of another type, so false alone does
// not tell that somebody is signed in.
bool TaskProgressInteractor::isControlPerson() const
{
    const boost::optional<AgentData> agent = m_settings->agent();
    return agent && agent->accountType == QLatin1String("control_person");
}

// Passes the same two checks as sendAnswers before the sender is called. A new condition for
// sending has to be added to both methods, or one of the two ways would go around it.
void TaskProgressInteractor::sendStoredExecution(int executionId, const SentCallback &onSuccess,
                                                 const ErrorCallback &onError)
{
    if (!holdsNoKeptValue(executionId, onError) || !storeKeptTrackPointsOf(executionId, onError))
        return;
    m_sender->sendStoredExecution(executionId, onSuccess, onError);
}

bool TaskProgressInteractor::isAcceptedByServer(int executionId)
{
    return m_sender->isAcceptedByServer(executionId);
}

// Asks for a conference by the execution's number alone. It goes through the full overload, so the
// test for a missing conference object stands in one place.
void TaskProgressInteractor::processStartVks(int executionId)
{
    processStartVks(executionId, QString(), QString(), QString(), QString(), QString());
}

void TaskProgressInteractor::processStartVks(int executionId, const QString &mediaServerUrl,
                                             const QString &sExecutionId, const QString &roomId,
                                             const QString &roomName, const QString &roomPin)
{
    // Without a conference object the request ends here silently: the caller gets no error and
    // nothing is logged.
    if (!m_vksInteractor)
        return;
    // The signal belongs to the conference object and is raised on its behalf. Slots connected
    // directly run before this call returns.
    emit m_vksInteractor->processStartVks(executionId, mediaServerUrl, sExecutionId, roomId, roomName, roomPin);
}

// Runs two stages one after the other: the recovery of lost files, then the uploads. An error in
// the recovery goes to the same onError and the uploads are not begun. onStep is handed to the
// uploads alone, so a caller sees no progress while files are being fetched.
void TaskProgressInteractor::uploadAttachments(int executionId, const QString &sExecutionId,
                                               const std::function<void()> &onStep,
                                               const std::function<void()> &onFinished, const ErrorCallback &onError)
{
    // A file lost from the device is fetched again first; the upload reads the rows once that is done.
    m_recovery->recover(
        executionId, sExecutionId,
        [this, executionId, sExecutionId, onStep, onFinished, onError] {
            // This runs when the recovery is done, possibly long after uploadAttachments returned,
            // which is why the ids and callbacks are captured by copy. The lambda uses this
            // object, which owns the recovery that holds the lambda.
            m_uploads->uploadAttachments(executionId, sExecutionId, onStep, onFinished, onError);
        },
        onError);
}

// Calls back when the whole of uploadAttachments is over, both its stages included. While the
// recovery runs the uploads have not begun, so asking them alone would miss the work that is still
// to come.
void TaskProgressInteractor::whenUploadsEnd(const std::function<void()> &callback)
{
    if (!m_recovery->isRunning()) {
        m_uploads->whenUploadsEnd(callback);
        return;
    }
    AttachmentUploads *uploads = m_uploads.get();
    // The uploads are asked only once the recovery has ended, because only then can they know of
    // work to wait for. The lambda takes the pointer to the uploads and a copy of the callback,
    // since the caller's own may be gone by then.
    m_recovery->whenEnds([uploads, callback] { uploads->whenUploadsEnd(callback); });
}

QString TaskProgressInteractor::fetchedFilePath(const AttachmentItem &attachment) const
{
    return m_files->fetchedFilePath(attachment);
}

QString TaskProgressInteractor::newPhotoFilePath(const ComponentIdItem &key) const
{
    return m_files->newPhotoFilePath(key);
}

QString TaskProgressInteractor::newDocumentFilePath(const ComponentIdItem &key, const QString &extension) const
{
    return m_files->newDocumentFilePath(key, extension);
}

AttachmentItem TaskProgressInteractor::addPhotoAttachment(const ComponentIdItem &key, const QString &filePath,
                                                          const QList<double> &coordinates,
                                                          const QDateTime &creationTime)
{
    return m_attachments->addPhotoAttachment(key, filePath, coordinates, creationTime);
}

QList<AttachmentItem> TaskProgressInteractor::addPhotoToAnswer(const ComponentIdItem &key, const QString &filePath,
                                                               const QList<double> &coordinates,
                                                               const QDateTime &creationTime, int distance)
{
    return m_attachments->addPhotoToAnswer(key, filePath, coordinates, creationTime, distance);
}

QList<AttachmentItem> TaskProgressInteractor::addDocumentToAnswer(const ComponentIdItem &key,
                                                                  const QString &filePath, const QString &serverUrl,
                                                                  qint64 size)
{
    return m_attachments->addDocumentToAnswer(key, filePath, serverUrl, size);
}

QList<AttachmentItem> TaskProgressInteractor::addAudioToAnswer(const ComponentIdItem &key, const QString &filePath)
{
    return m_attachments->addAudioToAnswer(key, filePath);
}

QList<AttachmentItem> TaskProgressInteractor::addAudioToAnswer(const ComponentIdItem &key, const QString &filePath,
                                                               qint64 shortestMs, qint64 longestMs)
{
    return m_attachments->addAudioToAnswer(key, filePath, shortestMs, longestMs);
}

QList<AttachmentItem> TaskProgressInteractor::addAttachment(const ComponentIdItem &key,
                                                            const AttachmentItem &attachment)
{
    return m_attachments->attachToAnswer(key, attachment);
}

AttachmentItem TaskProgressInteractor::addServerAttachment(const ComponentIdItem &key, int serverId,
                                                           const QString &serverUrl, const ComponentType &type,
                                                           const QString &filePath, const QList<double> &coordinates,
                                                           const QDateTime &creationTime, int localId)
{
    return m_attachments->addServerAttachment(key, serverId, serverUrl, type, filePath, coordinates, creationTime,
                                              localId);
}

QList<AttachmentItem> TaskProgressInteractor::getComponentAttachments(const ComponentIdItem &key,
                                                                      const QList<int> &ids) const
{
    return m_attachments->getAttachmentsByIds(key, ids);
}

// The whole component key is passed on, not the number of the execution alone.
// getComponentAttachments differs in that it narrows the result to the given ids.
QList<AttachmentItem> TaskProgressInteractor::getExecutionAttachments(const ComponentIdItem &key) const
{
    return m_attachments->getAttachments(key);
}

// Unlike removeProducedChain, this hands no file to m_files. A caller that wants an unnamed file
// cleaned up has removeUnnamedFile for it. None and an empty list are different results and should
// not be treated alike.
boost::optional<QList<AttachmentItem>> TaskProgressInteractor::removeAttachment(const ComponentIdItem &key,
                                                                                const AttachmentItem &attachment)
{
    return m_attachments->removeAttachment(key, attachment);
}

bool TaskProgressInteractor::removeUnnamedFile(const QString &filePath)
{
    return m_files->removeUnnamedFile(filePath);
}

DevicePosition TaskProgressInteractor::currentPosition() const
{
    return m_attachments->currentPosition();
}

void TaskProgressInteractor::removeExecutionMediaFolder(int executionId)
{
    m_files->removeExecutionMediaFolder(executionId);
}

bool TaskProgressInteractor::stampPhotoAttachment(const QString &filePath, const QByteArray &ifdName,
                                                  const QByteArray &tagName, KeptFile::Outcome *why)
{
    return m_files->stampPhotoAttachment(filePath, ifdName, tagName, why);
}

bool TaskProgressInteractor::compressPhoto(const QString &filePath)
{
    return m_files->compressPhoto(filePath);
}

// This and the requests below return nothing at once. Their results come through the callbacks, so
// whatever a callback captures has to live until the answer arrives.
void TaskProgressInteractor::getPaperTemplates(int executionId,
                                               const std::function<void(const QList<PaperTemplateItem> &)> &onSuccess,
                                               const ErrorCallback &onError)
{
    m_requests->getPaperTemplates(executionId, onSuccess, onError);
}

void TaskProgressInteractor::sendGeneratePaperTemplate(int executionId, int templateId,
                                                       const std::function<void(const QString &)> &onSuccess,
                                                       const ErrorCallback &onError)
{
    m_requests->sendGeneratePaperTemplate(executionId, templateId, onSuccess, onError);
}

void TaskProgressInteractor::sendRenderPaperTemplate(
    const ServerPaperTemplateRequest &request,
    const std::function<void(const ServerRenderPaperTemplateResponce &)> &onSuccess, const ErrorCallback &onError)
{
    m_requests->sendRenderPaperTemplate(request, onSuccess, onError);
}

// Identifies the form by activity type, appeal and print form, without an execution number. The
// success type is the one sendRenderPaperTemplate has, so one handler can serve both.
void TaskProgressInteractor::getVaskPaperTemplate(
    int activityTypeId, const QString &appealId, const QString &printFormId,
    const std::function<void(const ServerRenderPaperTemplateResponce &)> &onSuccess, const ErrorCallback &onError)
{
    m_requests->getVaskPaperTemplate(activityTypeId, appealId, printFormId, onSuccess, onError);
}

void TaskProgressInteractor::sendBackups(int executionId, const std::function<void(bool)> &onSuccess,
                                         const ErrorCallback &onError)
{
    m_requests->sendBackups(executionId, onSuccess, onError);
}

void TaskProgressInteractor::getAddresses(const QString &search,
                                          const std::function<void(const QVector<ServerAddressResponse> &)> &onSuccess,
                                          const ErrorCallback &onError)
{
    m_requests->getAddresses(search, onSuccess, onError);
}

// Gives the same result type as getAddresses, with part passed on unchanged beside the search
// text, so a caller can switch between the two and keep its handler.
void TaskProgressInteractor::getAddressesByComponent(
    const QString &search, const QString &part,
    const std::function<void(const QVector<ServerAddressResponse> &)> &onSuccess, const ErrorCallback &onError)
{
    m_requests->getAddressesByComponent(search, part, onSuccess, onError);
}

void TaskProgressInteractor::sendVksVideoRecordEmail(const QString &roomId, const QString &email,
                                                     const std::function<void(const QString &)> &onSuccess,
                                                     const ErrorCallback &onError)
{
    m_requests->sendVksVideoRecordEmail(roomId, email, onSuccess, onError);
}

void TaskProgressInteractor::sendVksLogRequest(const QString &id, const QJsonObject &log,
                                               const std::function<void(const QString &)> &onSuccess,
                                               const ErrorCallback &onError)
{
    m_requests->sendVksLogRequest(id, log, onSuccess, onError);
}

void TaskProgressInteractor::meetingPlanUpdate(int executionId, const QString &status,
                                               const std::function<void(const VksMeetingRequest &)> &onSuccess,
                                               const ErrorCallback &onError)
{
    m_requests->meetingPlanUpdate(executionId, status, onSuccess, onError);
}

// The success callback takes the same type as that of meetingPlanUpdate, so both can refresh a
// meeting through one handler. The time is passed on as given, without a check of its range here.
void TaskProgressInteractor::suggestVksMeetingPlan(int executionId, int meetingTime,
                                                   const std::function<void(const VksMeetingRequest &)> &onSuccess,
                                                   const ErrorCallback &onError)
{
    m_requests->suggestVksMeetingPlan(executionId, meetingTime, onSuccess, onError);
}
