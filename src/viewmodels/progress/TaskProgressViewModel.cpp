/*
 * Serves the chains of the open execution as rows, moves through its questions and sends its
 * answers. The open execution, the position and the chains live in the context; m_chains points
 * into it, so after a restore emitChainsUpdated() must tell the views. Both ways of sending store
 * what the page shows first and meet in sendAnswersByExecution(), which marks the execution for
 * the queue, uploads its files and only then sends the answers. Replies may come after the model
 * is gone, so their callbacks hold a QPointer.
 */
#include "TaskProgressViewModel.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "business/task_progress/context/ExecutionContextInteractor.h"
#include "business/task_progress/graph/SimpleVertex.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "device/connman/CDBNetworkManager.h"
#include "interactors/async/GroupAsyncAction.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/progress/ServerCopyReload.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "network/BaseNetworkManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {
// The context keeps these strings as the task source. sendShownAnswers() turns them into the
// TaskSources value it reports, and this one is reported as OTHER_TASKS.
const QString kOurTasks = QStringLiteral("OUR_TASKS");
const QString kVaskActivities = QStringLiteral("VASK_ACTIVITIES");
const QString kNotices = QStringLiteral("NOTICES");
const QString kNoActiveExecution = QStringLiteral("Отсутствует активное задание");

/** What the page shows when the answers of a send went out but the execution changed meanwhile. */
QString changedWhileSentText()
{
    // Free functions have no tr(); naming the class as the context keeps these texts together with
    // those of its methods.
    return QCoreApplication::translate("TaskProgressViewModel",
                                       "Ответы отправлены, но задание изменилось во время отправки: изменения "
                                       "сохранены на устройстве и будут отправлены позже.");
}

/** What the page shows when a send of the screen failed; a refusal of the busy upload says what runs. */
QString sendErrorText(const QString &message)
{
    if (message == GroupAsyncAction::busyMessage())
        return QCoreApplication::translate("TaskProgressViewModel",
                                           "Отправка файлов уже идёт: задание будет отправлено после неё");
    return QCoreApplication::translate("TaskProgressViewModel", "Возникла ошибка при отправке задачи на сервер: %1")
        .arg(message);
}

/**
 * Every Send's first step. A value a field shows and no save stored (typed, picked, ticked, chosen) is what the
 * page shows: it is stored before the body is made of what is stored, or the Send stops, naming the fields that
 * refused it.
 */
bool storeTypedTextForSend(const std::function<QStringList()> &storeShownValues, InfoConnectionsModel *info)
{
    // Without a function set there are no fields to ask, and the send goes on.
    if (!storeShownValues)
        return true;
    // This call both stores the values and reports on them: an empty list means that nothing was
    // refused.
    const QStringList refused = storeShownValues();
    if (refused.isEmpty())
        return true;
    qWarning() << "A value shown on the page was refused or not stored: the answers are not sent" << refused;
    // A refused field without a header still stops the send but cannot be named: with the headers
    // "A" and " " the text names «A» alone, and with blank ones only it speaks of the marked
    // field.
    QStringList named;
    for (const QString &header : refused) {
        if (!header.trimmed().isEmpty())
            named << QStringLiteral("«%1»").arg(header.trimmed());
    }
    if (named.isEmpty()) {
        info->showErrorMessageUi(QCoreApplication::translate(
            "TaskProgressViewModel",
            "Ответы не отправлены: введённое значение не сохранено. Исправьте отмеченное поле и отправьте ещё раз."));
    } else if (named.size() == 1) {
        info->showErrorMessageUi(
            QCoreApplication::translate("TaskProgressViewModel",
                                        "Ответы не отправлены: значение поля %1 не сохранено. Исправьте его и "
                                        "отправьте ещё раз.")
                .arg(named.first()));
    } else {
        info->showErrorMessageUi(
            QCoreApplication::translate("TaskProgressViewModel",
                                        "Ответы не отправлены: значения полей %1 не сохранены. Исправьте их и "
                                        "отправьте ещё раз.")
                .arg(named.join(QStringLiteral(", "))));
    }
    return false;
}
} // namespace

// m_chains and m_chainManagerStack are pointers to the context's own containers, not copies, so
// the context must outlive this model. The queue and the paperwork are members that work through
// the same interactors.
TaskProgressViewModel::TaskProgressViewModel(NetworkStateInteractor *networkStateInteractor,
                                             TaskProgressInteractor *progressInteractor,
                                             TaskStateManager *taskStateManager, ExecutionContextInteractor *context,
                                             SystemModel *systemModel, InfoConnectionsModel *infoConnectionsModel,
                                             GlobalRouter *router, QObject *parent, int retryIntervalMs)
    : QAbstractListModel(parent)
    , m_networkStateInteractor(networkStateInteractor)
    , m_progressInteractor(progressInteractor)
    , m_taskStateManager(taskStateManager)
    , m_context(context)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_router(router)
    , m_chains(&context->chains())
    , m_chainManagerStack(&context->chainManagerStack())
    , m_paperwork(networkStateInteractor, progressInteractor, systemModel, infoConnectionsModel)
    , m_queue(this, networkStateInteractor, progressInteractor, taskStateManager, context, infoConnectionsModel,
              retryIntervalMs)
{
    // Known by name to the meta-object system, as the navigation results and the sending signal carry them.
    qRegisterMetaType<TaskProgressViewModel::Ways>();
    qRegisterMetaType<TaskProgressViewModel::TaskSources>();

    // The manager may be null; then changes of the connection neither stop nor restart the queue
    // from here.
    if (CDBNetworkManager *manager = networkStateInteractor->networkManager()) {
        connect(manager, &CDBNetworkManager::isStateOnlineChanged, this, [this](bool online) {
            if (online)
                restartBackgroundSendingHandler();
            else
                m_queue.stop();
        });
    }
    connect(this, &TaskProgressViewModel::stopBackgroundSending, this,
            &TaskProgressViewModel::stopBackgroundSendingHandler);
    connect(this, &TaskProgressViewModel::restartBackgroundSending, this,
            &TaskProgressViewModel::restartBackgroundSendingHandler);
}

int TaskProgressViewModel::rowCount(const QModelIndex &) const
{
    return m_chains->size();
}

QVariant TaskProgressViewModel::data(const QModelIndex &index, int role) const
{
    const boost::optional<int> execution = m_context->executionId();
    // The states are keyed by execution, so without an open one a row has no data, even though
    // rowCount() may still count chains left in the context. The model test refuses an index of
    // the filter proxy, whose row numbers can differ from these.
    if (!index.isValid() || index.model() != this || index.column() != 0 || !execution)
        return QVariant();
    const ChainProgressItem *chain = chainAt(index.row());
    if (!chain)
        return QVariant();

    switch (role) {
    case NameRole:
        return chain->name;
    case IdRole:
        return chain->id;
    case AnsweredPositionRole:
        return chain->answeredPosition;
    case DoneCountRole:
    case TotalCountRole: {
        const VertexState state = m_taskStateManager->chainState(
            ChainPath(VertexKey(*execution), VertexKey(chain->id, chain->answeredPosition)));
        if (role == DoneCountRole)
            return state.doneCount;
        // A chain without a total of its own gets the number of chains instead: among 4 chains,
        // one with nothing done reads as 0 of 4. The filter relies on this number too, so such a
        // chain passes as not started.
        return state.totalCount > 0 ? state.totalCount : rowCount();
    }
    case ChainIndexRole:
        return index.row();
    default:
        qInfo() << "Invalid role:" << role;
        return QVariant();
    }
}

QHash<int, QByteArray> TaskProgressViewModel::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(NameRole, "name");
    roles.insert(IdRole, "id");
    roles.insert(AnsweredPositionRole, "answeredPosition");
    roles.insert(DoneCountRole, "doneCount");
    roles.insert(TotalCountRole, "totalCount");
    roles.insert(ChainIndexRole, "chainIndex");
    return roles;
}

// The result tells the page what to do. While the chain manager stack has entries, going back
// leaves one nested level and refreshes the components; with an empty stack the answers are
// restored and the page goes to the list of chains.
TaskProgressViewModel::Ways TaskProgressViewModel::onGoBack()
{
    // The question left takes its fields with it: what they show is stored first, or the page stays.
    if (m_leaveStore && !m_leaveStore())
        return DoNothing;
    if (!m_chainManagerStack->isEmpty()) {
        // Each step between chains inside the level added one entry more to leave.
        const int steps = m_progressInteractor->navigationCounter() + 1;
        // With the counter at 2, up to 3 entries go. The second condition ends the loop when the
        // stack holds fewer.
        for (int step = 0; step < steps && !m_chainManagerStack->isEmpty(); ++step)
            m_chainManagerStack->removeLast();
        // The next level left must count only the steps made from now on.
        m_progressInteractor->resetNavigationCounter();
        // Only when the last level is left does the page stand on the chain and question of the
        // context again, so only then are they rebuilt.
        if (m_chainManagerStack->isEmpty())
            rebuildChains();
        emit goBackLevel();
        return RefreshComponents;
    }

    // The rows are announced only after a good restore. On a problem the task pages are popped, so
    // the page itself gets nothing to do.
    const QString problem = restoreOpenExecution();
    if (!problem.isEmpty()) {
        reportBrokenTask(problem);
        return DoNothing;
    }
    emitChainsUpdated();
    return GoBackToChainsPage;
}

// Takes the first way that applies: stay if the fields are not stored, leave a nested level, stop
// at a blocking component, or go on to the next question or chain. After the last chain
// goToQuestion() finds nothing at that position and falls back to onGoBack().
TaskProgressViewModel::Ways TaskProgressViewModel::onGoNext()
{
    qInfo() << "Go to the next question clicked.";
    if (m_leaveStore && !m_leaveStore())
        return DoNothing;
    // onGoBack() calls m_leaveStore again, so that function must bear two calls in a row.
    if (!m_chainManagerStack->isEmpty())
        return onGoBack();
    // -1 stands for no blocking component.
    if (m_context->blockingComponentIndex() != -1)
        return ShowErrorComponent;

    const int chainPos = m_context->chainIndex();
    const ChainProgressItem *chain = chainAt(chainPos);
    if (!chain)
        return GoBackToChainsPage;
    // A cursor past the chain's questions goes on with the next chain as its last question would.
    const int questionPos = m_context->questionIndex();
    // In a chain of 3 questions, position 2 gives 3 >= 3 and leads to question 0 of the next
    // chain, while position 1 leads to 2. A chain without questions is passed over in the same
    // way.
    if (questionPos + 1 >= chain->questions.size())
        return goToQuestion(chainPos + 1, 0);
    return goToQuestion(chainPos, questionPos + 1);
}

// Restores the answers and returns to the position the context holds. What goToQuestion() returns
// is not needed, as onGoBack() decides the result; a std::exception ends here as a broken task
// instead of passing through onGoBack().
void TaskProgressViewModel::rebuildChains()
{
    try {
        goToQuestion(m_context->chainIndex(), m_context->questionIndex());
    } catch (const std::exception &error) {
        reportBrokenTask(QString::fromUtf8(error.what()));
    }
}

int TaskProgressViewModel::executionId() const
{
    // 0 is given when no execution is open.
    return m_context->executionId().value_or(0);
}

int TaskProgressViewModel::questionsCount(int chainPos) const
{
    const ChainProgressItem *chain = chainAt(chainPos);
    return chain ? chain->questions.size() : 0;
}

QString TaskProgressViewModel::getQuestionTitleAt(int chainPos, int questionPos) const
{
    const QuestionProgressItem *question = questionAt(chainPos, questionPos);
    return question ? question->title : QString();
}

int TaskProgressViewModel::getQuestionId(int chainPos, int questionPos) const
{
    const QuestionProgressItem *question = questionAt(chainPos, questionPos);
    // -1 means there is no question at this position; getQuestionAnsweredPosition() uses the same
    // mark.
    return question ? question->questionId : -1;
}

int TaskProgressViewModel::getQuestionAnsweredPosition(int chainPos, int questionPos) const
{
    const QuestionProgressItem *question = questionAt(chainPos, questionPos);
    return question ? question->answeredPosition : -1;
}

int TaskProgressViewModel::questionDoneCount(int chainPos, int questionPos) const
{
    const boost::optional<int> execution = m_context->executionId();
    const QuestionProgressItem *question = questionAt(chainPos, questionPos);
    if (!execution || !question)
        return 0;
    // chainAt() cannot be null here: questionAt() returns a question only from a chain that
    // exists.
    return questionDoneCount(questionPath(*execution, *chainAt(chainPos), *question));
}

int TaskProgressViewModel::questionTotalCount(int chainPos, int questionPos) const
{
    const boost::optional<int> execution = m_context->executionId();
    const QuestionProgressItem *question = questionAt(chainPos, questionPos);
    if (!execution || !question)
        return 0;
    return questionTotalCount(questionPath(*execution, *chainAt(chainPos), *question));
}

int TaskProgressViewModel::questionDoneCount(const QuestionPath &path) const
{
    return m_taskStateManager->questionState(path).doneCount;
}

int TaskProgressViewModel::questionTotalCount(const QuestionPath &path) const
{
    return m_taskStateManager->questionState(path).totalCount;
}

void TaskProgressViewModel::setActiveQuestion(int activeChainPos, int activeQuestionPos)
{
    // The position is not checked here; chainAt() and questionAt() test the range when it is used.
    m_context->setPosition(activeChainPos, activeQuestionPos);
}

void TaskProgressViewModel::getPaperTemplates()
{
    int execution = 0;
    // The check has already shown why it refused, so there is nothing to add.
    if (!canSendOpenExecution(&execution))
        return;
    // The templates arrive later, perhaps after this model is destroyed; the QPointer is then null
    // and no signal is emitted.
    QPointer<TaskProgressViewModel> guard(this);
    m_paperwork.loadTemplates(execution, [guard] {
        if (guard)
            emit guard->paperTemplatesReceived();
    });
}

int TaskProgressViewModel::paperTemplateSize() const
{
    return m_paperwork.templateCount();
}

QString TaskProgressViewModel::paperTemplateString(int index) const
{
    return m_paperwork.templateName(index);
}

void TaskProgressViewModel::onSelectPaperTemplate(int index)
{
    // Only the network and the open execution are checked here; the Wi-Fi setting, which
    // getPaperTemplates() goes by, is not.
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return;
    }
    int execution = 0;
    if (!requireOpenExecution(&execution))
        return;
    m_paperwork.openTemplate(execution, index);
}

void TaskProgressViewModel::changedExecutionState()
{
    m_progressInteractor->changedExecutionState();
}

void TaskProgressViewModel::changedExecutionStateWithId(const QString &sExecutionId)
{
    m_progressInteractor->changedExecutionStateWithId(sExecutionId);
}

// The way in for Send. It first asks whether the server is known to hold a newer copy, and only
// for an execution that came from "OUR_TASKS". With no execution open it still goes on to
// sendShownAnswers(), which reports that.
void TaskProgressViewModel::sendAnswers(bool isCallActive)
{
    const boost::optional<int> open = m_context->executionId();
    const NewerServerCopies::Standing newer = open && m_context->taskSource() == kOurTasks
        ? m_progressInteractor->newerServerCopy(*open)
        : NewerServerCopies::Standing();
    if (newer.kind == NewerServerCopies::Standing::Kind::None) {
        sendShownAnswers(isCallActive);
        return;
    }
    sendOverNewerCopy(*open, newer, isCallActive);
}

void TaskProgressViewModel::sendOverNewerCopy(int executionId, const NewerServerCopies::Standing &newer,
                                              bool isCallActive)
{
    // The server holds the task newer than the content the page was built from: its rows would go over the server's.
    // The server's copy is loaded again first, with what the page wrote since kept over it; where more than that was
    // written (a point, a chain not named by identity), the phone's answers go whole, as the reopening told.
    if (newer.kind == NewerServerCopies::Standing::Kind::Blocked) {
        qWarning() << "Execution" << executionId << "is newer on the server and was written to otherwise: its rows go";
        m_infoConnectionsModel->showWarningMessageUi(ServerCopyReload::blockedText(executionId, newer));
        // ReplacingTold goes down to the interactor's sendAnswers(). As any value other than No,
        // it also tells meetNewerCopy() that this Send has met a newer copy already.
        sendShownAnswers(isCallActive, OverNewer::ReplacingTold);
        return;
    }
    // Unlike an ordinary Send without a network, this sets no ready mark for the queue: the
    // server's copy has to be loaded first.
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        m_infoConnectionsModel->showErrorMessageUi(
            tr("Нет доступа к интернету. На сервере более новые ответы по заданию №%1: они загрузятся перед "
               "отправкой. Введённые ответы остаются на странице и на устройстве; отправьте задание, когда появится "
               "доступ.")
                .arg(executionId));
        return;
    }
    // Asked before the busy indicator goes up, so this way out has none to hide.
    if (m_queue.isRefusedWhileSending(executionId))
        return;
    m_infoConnectionsModel->showBusyIndicatorUi();
    QPointer<TaskProgressViewModel> guard(this);
    m_progressInteractor->reloadServerCopy(
        executionId,
        [guard, executionId, isCallActive](const QString &replacing) {
            if (!guard)
                return;
            // Hidden before the checks, so that no way out below leaves it up; sendShownAnswers()
            // shows its own when it gets that far.
            guard->m_infoConnectionsModel->hideBusyIndicatorUi();
            // The page moved on while the copy came: what it showed of this task is no longer there to send.
            if (guard->m_context->executionId() != executionId) {
                guard->m_infoConnectionsModel->showErrorMessageUi(
                    tr("Ответы сервера по заданию №%1 загружены, но задание закрыто: ответы не отправлены. Откройте "
                       "его и отправьте ещё раз.")
                        .arg(executionId));
                return;
            }
            // The copy has just changed what is stored, so the chains are restored and announced
            // before the send goes on from the page.
            const QString problem = guard->restoreOpenExecution();
            if (!problem.isEmpty()) {
                guard->reportBrokenTask(problem);
                return;
            }
            guard->emitChainsUpdated();
            // What the page wrote cannot be joined to the server's copy: the phone's answers go, as the words say.
            if (!replacing.isEmpty())
                guard->m_infoConnectionsModel->showWarningMessageUi(replacing);
            // An empty text means the page's answers were joined to the server's copy. Either
            // value passed here is other than No, which keeps one Send from loading the copy a
            // second time.
            guard->sendShownAnswers(isCallActive, replacing.isEmpty() ? OverNewer::Joined : OverNewer::ReplacingTold);
        },
        [guard, executionId](const NetworkFailure &failure) {
            qWarning().noquote() << "The server's newer copy of execution" << executionId
                                 << "was not loaded:" << failure.text;
            if (!guard)
                return;
            guard->m_infoConnectionsModel->hideBusyIndicatorUi();
            // An Unsendable failure is shown in its own words; the others are put into a text that
            // names the execution.
            guard->m_infoConnectionsModel->showErrorMessageUi(
                failure.cause == NetworkFailure::Unsendable ? failure.text
                                                            : ServerCopyReload::failedText(executionId, failure.text));
        });
}

// Called when the check before a send found a newer copy and nothing went out. One Send makes at
// most one extra round: the first time overNewer is No and the copy is loaded; if the next attempt
// is refused for the same reason, metAlready is true and the inspector is asked to press Send
// again.
void TaskProgressViewModel::meetNewerCopy(int executionId, const NetworkFailure &failure, bool isCallActive,
                                          bool metAlready)
{
    const NewerServerCopies::Standing newer = m_progressInteractor->newerServerCopy(executionId);
    // Met once already in this Send (another send landed while the copy came), or the page moved on: the work waits
    // for the next Send, which meets the copy as newer, and the words say so.
    if (metAlready || m_context->executionId() != executionId
        || newer.kind == NewerServerCopies::Standing::Kind::None) {
        m_infoConnectionsModel->showErrorMessageUi(
            tr("%1. Ответы сохранены на устройстве; откройте задание №%2 и нажмите «Отправить» ещё раз.")
                .arg(failure.text)
                .arg(executionId));
        return;
    }
    qInfo() << "Execution" << executionId << "is newer on the server, as the ask before its send found";
    sendOverNewerCopy(executionId, newer, isCallActive);
}

// Sends what the page shows of the open execution. The fields are stored first; then a missing
// network, the Wi-Fi setting and a send already running are looked at before the busy indicator
// goes up, so those ways out have nothing to hide. Once it is up, the success, failure or quiet
// end hides it.
void TaskProgressViewModel::sendShownAnswers(bool isCallActive, OverNewer overNewer)
{
    if (!storeTypedTextForSend(m_storeTypedText, m_infoConnectionsModel))
        return;
    // Copied into the failure handler, which must speak of the execution this send was for, even
    // if another one is open by then.
    const boost::optional<int> execution = m_context->executionId();
    QPointer<TaskProgressViewModel> guard(this);
    const auto failed = [guard, execution](const QString &message) {
        if (!guard)
            return;
        guard->m_infoConnectionsModel->hideBusyIndicatorUi();
        // The send stored the ready mark before anything went out; a message without the text of a mark
        // not stored leaves the execution to the queue.
        const bool queued = execution && !message.endsWith(TaskProgressInteractor::notQueuedText());
        // A lost connection and a timeout promise that the data will go later, which holds only
        // while the ready mark is stored. Without it both fall through to the plain error at the
        // end.
        if (queued && BaseNetworkManager::isConnectionLost(message)) {
            guard->m_infoConnectionsModel->showWarningMessageUi(
                tr("Соединение с сервером прервано. Данные сохранены на вашем устройстве и отправятся на сервер "
                   "сразу же после появления доступа."));
            return;
        }
        // The timeout is known only by this word in the message, in either case of letters; a
        // message worded otherwise gets the general text.
        if (queued && message.contains(QStringLiteral("Таймаут"), Qt::CaseInsensitive)) {
            guard->m_infoConnectionsModel->showErrorMessageUi(
                tr("Возникла ошибка при отправке задачи на сервер: %1. Данные сохранены на вашем устройстве и "
                   "отправятся на сервер сразу же после появления доступа.")
                    .arg(message));
            return;
        }
        guard->m_infoConnectionsModel->showErrorMessageUi(sendErrorText(message));
    };

    if (!m_networkStateInteractor->isNetworkAvailable()) {
        // Nothing was shown yet: only the text, never a hide. Without an execution nothing is kept to send.
        if (!execution) {
            m_infoConnectionsModel->showErrorMessageUi(
                tr("Возникла ошибка при отправке задачи на сервер: %1").arg(kNoActiveExecution));
            return;
        }
        // Without a network, setting the mark is all that happens now, and the queue sends later.
        // If the mark cannot be stored, the promise below would not hold, so the inspector is told
        // that instead.
        if (!m_progressInteractor->updateExecutionState(*execution, true)) {
            m_infoConnectionsModel->showErrorMessageUi(TaskProgressInteractor::notQueuedText());
            return;
        }
        m_infoConnectionsModel->showWarningMessageUi(
            tr("Нет доступа к интернету. Данные сохранены на вашем устройстве и отправятся на сервер сразу же "
               "после появления доступа."));
        return;
    }
    // The reason has been shown by the check itself.
    if (isWifiGateClosed())
        return;
    if (execution && m_queue.isRefusedWhileSending(*execution))
        return;
    m_infoConnectionsModel->showBusyIndicatorUi();
    if (!execution) {
        // The handler hides the indicator just shown. With no execution nothing is queued, so the
        // plain error text is used.
        failed(kNoActiveExecution);
        return;
    }
    sendAnswersByExecution(
        *execution,
        [guard](int executionId, bool settled) {
            if (!guard)
                return;
            guard->m_infoConnectionsModel->hideBusyIndicatorUi();
            // A send that is not settled did reach the server, but the execution changed on the
            // way and the rest goes later, so a different text is shown.
            const QString text = settled ? tr("Данные успешно отправлены") : changedWhileSentText();
            guard->m_infoConnectionsModel->showInfoMessageUi(text);
            qInfo().noquote() << text << executionId;
            // Taken from the context when the reply comes, not when Send was pressed. A source
            // that matches none of the three is logged and no success signal goes out.
            const QString source = guard->m_context->taskSource();
            if (source == kOurTasks)
                emit guard->sendAnswersIsSuccess(OTHER_TASKS);
            else if (source == kVaskActivities)
                emit guard->sendAnswersIsSuccess(VASK_ACTIVITIES);
            else if (source == kNotices)
                emit guard->sendAnswersIsSuccess(NOTICES);
            else
                qWarning() << "TASK_SOURCE not exists";
        },
        failed, quietEnd(), isCallActive, overNewer);
}

void TaskProgressViewModel::sendAnswers()
{
    sendAnswers(false);
}

// Opens an activity by its ids and sends it in one go: it becomes the open execution in the
// context, its answers are restored, and it then takes the same path as sendShownAnswers(). No
// known newer copy is looked up beforehand here.
void TaskProgressViewModel::sendSeparateVaskTaskAnswers(int executionId, const QString &sExecutionId,
                                                        bool isCallActive, int standardEntityId)
{
    // Before the activity is opened again from storage: what the page shows is in storage by then.
    if (!storeTypedTextForSend(m_storeTypedText, m_infoConnectionsModel))
        return;
    // Refused before the activity is opened: what is on screen stays.
    if (m_networkStateInteractor->isNetworkAvailable() && m_queue.isRefusedWhileSending(executionId))
        return;
    // From here on data() and the send read the new execution, so all three values are set before
    // the rows are announced.
    m_context->setExecutionId(executionId);
    m_context->setSExecutionId(sExecutionId);
    m_context->setTaskSource(kVaskActivities);
    const bool opened = m_progressInteractor->openExecution(executionId, sExecutionId, standardEntityId);
    // One word to the page for either refusal.
    reportNotStored(m_progressInteractor->restoreAnswers(executionId) && opened);
    emitChainsUpdated();

    const boost::optional<int> execution = m_context->executionId();
    if (!execution) {
        m_infoConnectionsModel->showErrorMessageUi(
            tr("Возникла ошибка при отправке задачи на сервер: %1").arg(kNoActiveExecution));
        return;
    }
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        if (!m_progressInteractor->updateExecutionState(*execution, true)) {
            m_infoConnectionsModel->showErrorMessageUi(TaskProgressInteractor::notQueuedText());
            return;
        }
        m_infoConnectionsModel->showErrorMessageUi(
            tr("Отсутствует Интернет-соединение. Действие завершится, когда соединение появится."));
        return;
    }
    if (isWifiGateClosed())
        return;
    // Shown for the sending only: its two ends hide it.
    m_infoConnectionsModel->showBusyIndicatorUi();
    QPointer<TaskProgressViewModel> guard(this);
    // Differs from the handler in sendShownAnswers() in that a timeout has no text of its own and
    // gets the general one.
    const auto failed = [guard](const QString &message) {
        if (!guard)
            return;
        guard->m_infoConnectionsModel->hideBusyIndicatorUi();
        // Marked before anything went out, it goes by itself, as the offline text promises.
        if (BaseNetworkManager::isConnectionLost(message)
            && !message.endsWith(TaskProgressInteractor::notQueuedText())) {
            guard->m_infoConnectionsModel->showErrorMessageUi(
                tr("Соединение с сервером прервано. Действие завершится, когда соединение появится."));
            return;
        }
        guard->m_infoConnectionsModel->showErrorMessageUi(sendErrorText(message));
    };
    sendAnswersByExecution(
        *execution,
        [guard, isCallActive](int sentId, bool settled) {
            if (!guard)
                return;
            guard->m_infoConnectionsModel->hideBusyIndicatorUi();
            // A plain success shows no message here, only the log line and the signal.
            if (!settled)
                guard->m_infoConnectionsModel->showInfoMessageUi(changedWhileSentText());
            qInfo().noquote() << QStringLiteral("Данные успешно отправлены %1").arg(sentId);
            // A call only holds back the signal. The send itself gets false below, so the clearing
            // after a successful send is done during a call as well.
            if (!isCallActive)
                emit guard->sendAnswersIsSuccess(VASK_ACTIVITIES);
        },
        failed, quietEnd(), false);
}

void TaskProgressViewModel::sendBackups()
{
    int execution = 0;
    if (!canSendOpenExecution(&execution))
        return;
    m_paperwork.sendBackups(execution);
}

void TaskProgressViewModel::stopBackgroundSendingHandler()
{
    m_queue.stop();
}

// The callback for a send that ends with nothing to tell: it just hides the busy indicator.
// sendAnswersByExecution() calls it in place of onError, never along with it.
TaskProgressViewModel::EndedCallback TaskProgressViewModel::quietEnd()
{
    QPointer<TaskProgressViewModel> guard(this);
    return [guard] {
        if (guard)
            guard->m_infoConnectionsModel->hideBusyIndicatorUi();
    };
}

// The common path of both sends: mark, upload the files, make sure none is left, send the answers.
// From beginScreenSend() on, the queue is held off this execution, and both wrapped ends release
// it before they do anything else.
void TaskProgressViewModel::sendAnswersByExecution(int executionId, const SentCallback &onSuccess,
                                                   const FailedCallback &onError, const EndedCallback &onEnded,
                                                   bool isCallActive, OverNewer overNewer)
{
    // The mark goes first: a send cut short anyhow (a failure, a refusal, the process killed) leaves the
    // execution to the queue. Only an accepted reply to what the execution still holds clears it.
    const bool queued = m_progressInteractor->updateExecutionState(executionId, true);
    // Sent again by hand, it has the queue's attempts afresh.
    m_queue.forgetFailures(executionId);
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        // The not-queued text must stay at the end of the message: the callers test for it with
        // endsWith() to decide whether they may promise a later send.
        onError(queued ? NetworkStateInteractor::noNetworkMessage()
                       : NetworkStateInteractor::noNetworkMessage() + QStringLiteral(". ")
                           + TaskProgressInteractor::notQueuedText());
        return;
    }
    QPointer<TaskProgressViewModel> guard(this);
    // While this send runs the queue leaves the execution alone.
    const int send = m_queue.beginScreenSend(executionId);
    const auto release = [guard, executionId, send] {
        if (guard)
            guard->m_queue.endScreenSend(executionId, send);
    };
    // Released first, so the page's success handler runs with the queue's hold already gone.
    const SentCallback sent = [release, onSuccess](int sentId, bool settled) {
        release();
        onSuccess(sentId, settled);
    };
    const ErrorCallback refused = [guard, release, onError, onEnded, executionId, queued, isCallActive,
                                   overNewer](const NetworkFailure &failure) {
        // Must come first: meetNewerCopy() may begin another round for the same execution, which
        // asks isRefusedWhileSending() and could otherwise be stopped by this send's own hold.
        release();
        if (failure.isNewerCopy()) {
            // Asked before the answers went, the server lists answers taken since the page took the content: nothing
            // went, and the Send goes on over that copy as over one the lists had found.
            if (onEnded)
                onEnded();
            // onEnded has hidden the caller's indicator by now, so the new round can show its own.
            // With overNewer at No, false is passed and the copy is loaded; with Joined or
            // ReplacingTold the inspector is asked to send again.
            if (guard)
                guard->meetNewerCopy(executionId, failure, isCallActive, overNewer != OverNewer::No);
            return;
        }
        if (failure.cause == NetworkFailure::AccountChanged) {
            // The inspector who pressed Send has signed out: what the server took is recorded for that inspector and
            // told at the next sign-in of theirs. Whoever is signed in now hears nothing of it, and nothing of it
            // is written into the data in place, which may be another inspector's.
            qInfo() << "The send of execution" << executionId << "ended after its sign-in ended";
            if (onEnded)
                onEnded();
            return;
        }
        QString message = failure.text;
        if (failure.isForInspector()) {
            // No later try mends it: the queue leaves it until the inspector acts, and the words say what to do.
            if (guard)
                guard->m_progressInteractor->holdForInspector(executionId, failure);
            // Replaces the server's words, so that the caller's handler shows the reason for the
            // hold.
            message = TaskProgressInteractor::heldReason(failure);
        }
        // A mark that could not go first is tried once more: a send cut short stays queued, or says it is not.
        if (queued || (guard && guard->m_progressInteractor->updateExecutionState(executionId, true)))
            onError(message);
        else
            onError(message + QStringLiteral(". ") + TaskProgressInteractor::notQueuedText());
    };
    // Three callbacks: for one file sent, for the end of the upload and for its failure. The end
    // alone does not prove that nothing is left, so pending files are looked for before the
    // answers go.
    m_progressInteractor->uploadAttachments(
        executionId, QString(), [] { qInfo() << "One Attachment sent"; },
        [guard, executionId, onSuccess = sent, onError = refused, isCallActive, overNewer] {
            // Inside these callbacks onSuccess and onError are the wrapped sent and refused, not
            // the caller's own, so either one also releases the queue.
            if (!guard)
                return;
            if (guard->m_progressInteractor->hasPendingUploads(executionId)) {
                // Answers sent now would name a file the server has not got.
                qWarning() << "Execution" << executionId << "still has files to upload: answers not sent";
                // Goes the way of a refused send: the hold is released, the text is shown, and the
                // mark set at the start leaves the execution to the queue.
                onError(NetworkFailure(tr("Не все файлы задания загружены на сервер: ответы не отправлены. "
                                          "Отправьте задание ещё раз."),
                                       NetworkFailure::Busy));
                return;
            }
            guard->m_progressInteractor->sendAnswers(
                executionId,
                [guard, executionId, onSuccess, isCallActive](bool settled) {
                    if (!guard)
                        return;
                    // During a call nothing is cleared: the media folder, the states and the chain
                    // manager stack all stay.
                    if (!isCallActive) {
                        // Changed while it was sent, it keeps its files and state for the queue to send. Shown
                        // (still, or opened again while it went), its page writes there yet: a camera shot, a
                        // field's state; they go once it is left.
                        const bool shown = guard->m_context->executionId() == executionId;
                        if (settled && shown)
                            guard->m_queue.keepUntilLeft(executionId);
                        else if (settled && !guard->m_isVksPageOpen) {
                            // Reached when the answers were accepted unchanged, the execution is
                            // not the open one and the conference page is closed. Dropping the
                            // folder earlier would take files that a page or the queue still
                            // needs.
                            guard->m_progressInteractor->removeExecutionMediaFolder(executionId);
                            guard->m_taskStateManager->clearTask(executionId, 0);
                        }
                        guard->m_context->clearChainManagerStack();
                    }
                    onSuccess(executionId, settled);
                },
                [onError](const NetworkFailure &failure) {
                    qWarning().noquote() << failure.text;
                    onError(failure);
                },
                overNewer == OverNewer::ReplacingTold);
        },
        [onError = refused](const NetworkFailure &failure) {
            qWarning().noquote() << QStringLiteral("Attachments uploaded error with message - %1.").arg(failure.text);
            onError(failure);
        });
}

void TaskProgressViewModel::restartBackgroundSendingHandler()
{
    m_queue.restart();
}

bool TaskProgressViewModel::isQueueRunning() const
{
    return m_queue.isRunning();
}

// The paper templates go as well, since they were loaded for an execution of the same session.
void TaskProgressViewModel::forgetSendsUnderWay()
{
    m_queue.forgetSendsUnderWay();
    m_paperwork.forgetTemplates();
}

bool TaskProgressViewModel::leaveExecution()
{
    // A value the disk takes neither as an answer nor as a kept value stays on screen, told, where it can be
    // tried again: the screen goes only with every value stored or kept.
    if (m_closeFields && !m_closeFields(true))
        return false;
    // Copied before the context forgets it, as the queue needs the id. The queue is told last,
    // when the context no longer names the execution and so no longer counts it as shown.
    const boost::optional<int> left = m_context->executionId();
    m_context->setExecutionId(boost::none);
    m_context->clearChainManagerStack();
    if (left)
        m_queue.leaveExecution(*left);
    // Also true when no execution was open; false means only that the fields could not be closed.
    return true;
}

// Empties the context of the open task: ids, source, type, chains, stack and position. Unlike
// leaveExecution() it does not ask the fields to store or keep their values, so any that matter
// must be stored before this call.
void TaskProgressViewModel::forgetSignedInData()
{
    m_context->setExecutionId(boost::none);
    m_context->setSExecutionId(boost::none);
    m_context->setExtraId(boost::none);
    m_context->setTaskSource(QString());
    m_context->setTaskType(QString());
    m_context->chains().clear();
    m_context->clearChainManagerStack();
    m_context->setPosition(0, 0);
    m_paperwork.forgetTemplates();
}

// The checks stop at the first refusal, which shows its own message, so only one appears. The id
// is written only when the result is true.
bool TaskProgressViewModel::canSendOpenExecution(int *executionId)
{
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return false;
    }
    return !isWifiGateClosed() && requireOpenExecution(executionId);
}

// True means nothing may be sent now: the setting allows Wi-Fi only and the device is not on it.
// The message is shown here, so callers simply return.
bool TaskProgressViewModel::isWifiGateClosed()
{
    if (!m_progressInteractor->isOnlyWifiDownload() || m_networkStateInteractor->isWifiConnected())
        return false;
    m_infoConnectionsModel->showErrorMessageUi(
        tr("Проверьте интернет соединение или разрешите загрузку по мобильной сети в настройках"));
    return true;
}

// While this is set, restoreOpenExecution() leaves out goBack(), and a finished send keeps the
// execution's media folder and states. It stays in force until setVksPageClose().
void TaskProgressViewModel::setVksPageOpen()
{
    m_isVksPageOpen = true;
}

void TaskProgressViewModel::setVksPageClose()
{
    m_isVksPageOpen = false;
}

bool TaskProgressViewModel::isVksPageOpen() const
{
    return m_isVksPageOpen;
}

bool TaskProgressViewModel::leaveFieldsForOpening()
{
    // A value the disk takes not even as a kept value stays on screen, told, as the screen's back leaves it.
    return !m_closeFields || m_closeFields(false);
}

// False means the fields of the execution shown before could not be left, and then the context is
// untouched. Answers that cannot be restored come out as a std::runtime_error from
// restoreLoadedExecution(), not as false, so the caller must catch it.
bool TaskProgressViewModel::loadDataAndBuildChains(int executionId, const QString &taskType)
{
    // The fields of the execution shown until now go before another is loaded, their values kept.
    if (!leaveFieldsForOpening())
        return false;
    qInfo() << "Loading data and build chains for task with type" << taskType;
    m_context->setTaskType(taskType);
    m_context->setTaskSource(kOurTasks);
    // Set before the rows are announced at the end, because data() takes the execution from the
    // context.
    m_context->setExecutionId(executionId);
    // Only a notice sets an extra id; clearing it keeps that of a notice opened earlier from
    // staying with this task.
    m_context->setExtraId(boost::none);
    reportNotStored(m_progressInteractor->buildFirstAnsweredChains(executionId));
    restoreLoadedExecution(executionId);
    qInfo() << "Data loaded - successfuly!";
    return true;
}

// Works as loadDataAndBuildChains() does, with the same false and the same exception, but the
// activity is opened by openExecution() with its string id as well.
bool TaskProgressViewModel::loadVaskDataAndBuildChains(int executionId, const QString &sExecutionId,
                                                       const QString &taskType, int standardEntityId)
{
    if (!leaveFieldsForOpening())
        return false;
    qInfo() << "Loading vask data and build chains for task with type" << taskType;
    m_context->setTaskType(taskType);
    m_context->setTaskSource(kVaskActivities);
    m_context->setExecutionId(executionId);
    m_context->setSExecutionId(sExecutionId);
    m_context->setExtraId(boost::none);
    reportNotStored(m_progressInteractor->openExecution(executionId, sExecutionId, standardEntityId));
    restoreLoadedExecution(executionId);
    qInfo() << "Vask Data loaded - successfuly!";
    return true;
}

bool TaskProgressViewModel::loadNoticeDataAndBuildChains(int executionId, const QString &sExecutionId,
                                                         const QString &taskType, const QString &extraId)
{
    if (!leaveFieldsForOpening())
        return false;
    qInfo() << "Loading notice data and build chains for task with type" << taskType;
    m_context->setTaskType(taskType);
    m_context->setTaskSource(kNotices);
    m_context->setExecutionId(executionId);
    m_context->setSExecutionId(sExecutionId);
    m_context->setExtraId(extraId);
    // -1 stands where an activity gives its standardEntityId; this method receives none for a
    // notice.
    reportNotStored(m_progressInteractor->openExecution(executionId, sExecutionId, -1));
    restoreLoadedExecution(executionId);
    qInfo() << "Notice Data loaded - successfuly!";
    return true;
}

void TaskProgressViewModel::emitChainsUpdated()
{
    qInfo().noquote() << QStringLiteral("emitChainsUpdated() become %1 chains").arg(rowCount());
    // With no rows the last index would be row -1, so dataChanged is left out; layoutChanged goes
    // out either way.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {});
    emit layoutChanged();
}

void TaskProgressViewModel::setIsCallActive(bool isCallActive)
{
    m_isCallActive = isCallActive;
}

// Two conditions must hold: no required chain manager component has a stored record with an empty
// answer list, and each chain has all its counts done. An empty list of chains gives 0 == 0 and
// counts as done; without an open execution the result is false.
bool TaskProgressViewModel::allChainsDone() const
{
    const boost::optional<int> execution = m_context->executionId();
    if (!execution)
        return false;
    int doneChains = 0;
    for (const ChainProgressItem &chain : *m_chains) {
        for (const QuestionProgressItem &question : chain.questions) {
            const TaskStateGraph::VertexMap components =
                m_taskStateManager->questionComponents(questionPath(*execution, chain, question));
            for (const auto &component : components) {
                if (!component.second || component.second->kind != VertexKind::ChainManagerComponent)
                    continue;
                const QList<AnsweredComponentData> stored = m_progressInteractor->getAnsweredComponent(
                    *execution, chain.id, component.first.second, component.first.first);
                // Only the first stored record is looked at. A component with no record at all
                // does not fail the test here; its chain's counts still decide.
                if (!stored.isEmpty() && stored.first().isRequired && stored.first().listAnswer.isEmpty())
                    return false;
            }
        }
        const VertexState state = m_taskStateManager->chainState(
            ChainPath(VertexKey(*execution), VertexKey(chain.id, chain.answeredPosition)));
        // A chain with a total of 0 is not counted as done: chains at 2 of 2, 5 of 5 and 0 of 0
        // give 2, which differs from 3, so the result is false.
        if (state.totalCount > 0 && state.doneCount == state.totalCount)
            ++doneChains;
    }
    return doneChains == m_chains->size();
}

QString TaskProgressViewModel::currentCheckListKey() const
{
    return m_progressInteractor->currentCheckListKey();
}

void TaskProgressViewModel::deleteQuickInputData(const QString &appealId)
{
    m_progressInteractor->deleteQuickInputData(appealId);
}

bool TaskProgressViewModel::saveTask(const TaskItem &task)
{
    return m_progressInteractor->saveTask(task);
}

void TaskProgressViewModel::sendVksVideoRecordEmail(const QString &roomId, const QString &email,
                                                    const std::function<void(const QString &)> &onSuccess,
                                                    const std::function<void(const QString &)> &onError)
{
    m_progressInteractor->sendVksVideoRecordEmail(roomId, email, onSuccess, onError);
}

void TaskProgressViewModel::processStartVks(int executionId)
{
    m_progressInteractor->processStartVks(executionId);
}

// Ends in the same interactor method name as processStartVks(); the longer argument list picks the
// overload for an activity.
void TaskProgressViewModel::processStartVksVask(int activityTypeId, const QString &mediaServerUrl,
                                                const QString &sExecutionId, const QString &roomId,
                                                const QString &roomName, const QString &roomPin)
{
    m_progressInteractor->processStartVks(activityTypeId, mediaServerUrl, sExecutionId, roomId, roomName, roomPin);
}

// The answers are restored before the chain is looked up, since the restore may change the list
// m_chains points at. Only the chain position is checked; the question position is stored as
// given.
TaskProgressViewModel::Ways TaskProgressViewModel::goToQuestion(int chainPos, int questionPos)
{
    m_infoConnectionsModel->showBusyIndicatorUi();
    const QString problem = restoreOpenExecution();
    if (!problem.isEmpty()) {
        reportBrokenTask(problem);
        m_infoConnectionsModel->hideBusyIndicatorUi();
        return DoNothing;
    }
    if (chainAt(chainPos)) {
        emitChainsUpdated();
        m_context->setPosition(chainPos, questionPos);
        m_infoConnectionsModel->hideBusyIndicatorUi();
        return RefreshComponents;
    }
    // Hidden before onGoBack(), which may come back into this method through rebuildChains() and
    // show the indicator again. That cannot go round for long: by then the stack is empty, and the
    // next onGoBack() goes to the list of chains.
    m_infoConnectionsModel->hideBusyIndicatorUi();
    return onGoBack();
}

// An empty string means success; otherwise it is the reason, meant for the log, as
// reportBrokenTask() shows the inspector a fixed text. A std::exception from the interactor is
// turned into such a reason too.
QString TaskProgressViewModel::restoreOpenExecution()
{
    const boost::optional<int> execution = m_context->executionId();
    if (!execution)
        return QStringLiteral("No execution is open");
    try {
        // The conference page keeps the answered chains as they were when it opened.
        if (!m_isVksPageOpen)
            reportNotStored(m_progressInteractor->goBack());
        // Storing failures of goBack() are only told, but without restored answers there is
        // nothing to show, so this one is returned as a problem.
        if (!m_progressInteractor->restoreAnswers(*execution))
            return QStringLiteral("The answers of execution %1 could not be restored").arg(*execution);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

// Shows the fixed message, logs the reason and pops the task pages. Callers should end their work
// on the page after this call.
void TaskProgressViewModel::reportBrokenTask(const QString &reason)
{
    emit m_infoConnectionsModel->showMessage(tr("Ошибка в пришедшем задании. Обратитесь в тех. поддержку."),
                                             InfoConnectionsModel::ERROR);
    qWarning().noquote() << reason;
    m_router->popTaskDetails();
}

// Only tells the inspector; the callers go on with loading or restoring.
void TaskProgressViewModel::reportNotStored(bool stored)
{
    if (!stored)
        m_infoConnectionsModel->showErrorMessageUi(TaskProgressInteractor::notStoredText());
}

// Throws where restoreOpenExecution() returns a reason, so each of the three loaders leaves a
// failed restore to its caller. The rows are announced only on success.
void TaskProgressViewModel::restoreLoadedExecution(int executionId)
{
    if (!m_progressInteractor->restoreAnswers(executionId))
        throw std::runtime_error(
            QStringLiteral("The answers of execution %1 could not be restored").arg(executionId).toStdString());
    emitChainsUpdated();
}

const ChainProgressItem *TaskProgressViewModel::chainAt(int chainPos) const
{
    if (chainPos < 0 || chainPos >= m_chains->size())
        return nullptr;
    // Points into the context's list and holds only until the chains are rebuilt: take it anew
    // after a restore.
    return &m_chains->at(chainPos);
}

// Null covers a bad chain position as well as a bad question position, and unlike chainAt() it
// leaves a warning in the log.
const QuestionProgressItem *TaskProgressViewModel::questionAt(int chainPos, int questionPos) const
{
    const ChainProgressItem *chain = chainAt(chainPos);
    if (!chain || questionPos < 0 || questionPos >= chain->questions.size()) {
        qWarning() << "No question at" << chainPos << questionPos << "of the open execution's chains";
        return nullptr;
    }
    return &chain->questions.at(questionPos);
}

QuestionPath TaskProgressViewModel::questionPath(int executionId, const ChainProgressItem &chain,
                                                 const QuestionProgressItem &question) const
{
    // The key by which the state manager finds a question: for chain 7 answered at 0 and question
    // 12 answered at 1 it holds the execution, then (7, 0), then (12, 1). The filter builds the
    // same path, so the two must stay alike.
    return QuestionPath(VertexKey(executionId), VertexKey(chain.id, chain.answeredPosition),
                        VertexKey(question.questionId, question.answeredPosition));
}

// On false the message has been shown and the caller's id is left as it was.
bool TaskProgressViewModel::requireOpenExecution(int *executionId)
{
    const boost::optional<int> execution = m_context->executionId();
    if (!execution) {
        m_infoConnectionsModel->showErrorMessageUi(kNoActiveExecution);
        return false;
    }
    *executionId = *execution;
    return true;
}
