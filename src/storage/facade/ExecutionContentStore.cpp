#include "ExecutionContentStore.h"

#include "common/constants/TaskKinds.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/VaskTaskDataConversion.h"
#include "storage/database/DatabaseManager.h"
#include "storage/database/MigrationManager.h"
#include "storage/database/NewerServerCopies.h"
#include "storage/database/StoredAnswersRevision.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/database/UnsentWorkGate.h"
#include "storage/repositories/StateDataRepository.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QEventLoop>

namespace {

// Timers, paints and queued calls go on during a long save or load; user input and replies wait.
void runPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

// The server's answers of an execution, whatever order and answered positions (a test's shuffle) they come in.
QStringList serverAnswers(const QList<SelectedComponentData> &components)
{
    QStringList answers;
    for (const SelectedComponentData &component : components) {
        answers << QStringLiteral("%1/%2/%3/%4\n%5\n%6")
                       .arg(component.selectedChainId)
                       .arg(component.selectedQuestionId)
                       .arg(component.id)
                       .arg(component.type.value())
                       .arg(component.value, component.selectedValueString);
    }
    answers.sort();
    return answers;
}

} // namespace

ExecutionContentStore::ExecutionContentStore(DatabaseManager *database, StateDataRepository *stateDataRepository)
    : m_database(database)
    , m_stateDataRepository(stateDataRepository)
{
}

ExecutionDao *ExecutionContentStore::executionDao() const
{
    return m_database->executionDao();
}

TaskDao *ExecutionContentStore::taskDao() const
{
    return m_database->taskDao();
}

bool ExecutionContentStore::saveReserveData(const ReserveData &reserve, ServerCopy *copy, bool replaceUnsent,
                                            const boost::optional<qint64> &listedWhenAsked)
{
    qInfo().noquote() << QStringLiteral("Saving ReserveData to DB with %1 chains").arg(reserve.chains.size());
    // Content without its header could never be loaded or sent: keep the tables as they are.
    if (!reserve.execution) {
        qWarning().noquote() << "ReserveData without execution header is not saved";
        return false;
    }
    ExecutionDao *dao = executionDao();
    // Activity executions share the number space: never write over one that holds this number.
    if (dao->isExecutionOfAnotherServerId(reserve.execution->id, QStringLiteral("-"))) {
        qWarning() << "Content of execution" << reserve.execution->id
                   << "not saved: the number belongs to an activity execution";
        return false;
    }
    // What the server gives is what the phone keeps, unless the phone holds work the server has not taken: then
    // its rows stay, and the inspector hears of a server copy that changed since it was last given.
    const int executionId = reserve.execution->id;
    ServerCopy outcome;
    const bool holdsNothingUnsent = UnsentWorkGate::takesServerCopy(executionId);
    outcome.taken = replaceUnsent || holdsNothingUnsent;
    UnsentExecutions::Standing before = UnsentExecutions::standingOf(executionId);
    if (!holdsNothingUnsent) {
        // What the caller keeps apart of the phone's is written again after: the rest is the server's.
        before = UnsentExecutions::Standing();
        before.taken = true;
    }
    outcome.passedOver = !outcome.taken
        && serverAnswers(dao->getSelectedComponentsByExecution(executionId))
            != serverAnswers(reserve.selectedComponents);
    // One transaction for every table: one sync to disk, and never half an execution's content. Taken, what the
    // server no longer holds (a question, a field) goes too: left, the page would still list it.
    SqlTransaction transaction;
    const bool replaced = !outcome.taken
        || (dao->deleteSelections(executionId) && dao->deleteExecutionAnswers(executionId)
            && dao->deleteStructure(executionId));
    const bool written = replaced && dao->saveStages(reserve.stages, true) && dao->saveExecution(*reserve.execution, true)
        && dao->saveChains(reserve.chains, true) && dao->saveQuestions(reserve.questions, true)
        && dao->saveChainToChains(reserve.chainToChains, true)
        && dao->saveComponentConditions(reserve.componentConditions, true)
        && dao->saveComponents(reserve.components, true) && dao->saveComponentParams(reserve.componentParams, true)
        && dao->saveEntities(reserve, true) && dao->saveEntityValues(reserve.entityValues, true)
        && dao->saveAttachmentEntities(reserve.attachments, true)
        && dao->saveSelectedChains(reserve.selectedChains, true)
        && dao->saveSelectedQuestions(reserve.selectedQuestions, true)
        && dao->saveSelectedComponents(reserve.selectedComponents, true)
        && dao->saveReadOnlyAnswers(reserve.readOnlyAnswers, true) && dao->saveLabels(reserve.labels, true)
        && dao->saveGroupBy(reserve.groupBys, true) && dao->saveNotificationLabels(reserve.notificationLabels, true)
        && m_stateDataRepository->saveStateData(reserve.states)
        // The rows removed were the server's already: the execution stays what the server holds.
        && (!outcome.taken || UnsentExecutions::keepTaken(executionId, before))
        // What the phone holds is the server's copy now: nothing newer is known of it.
        && (!outcome.taken || NewerServerCopies::forget(executionId))
        && (!outcome.taken
            || UnsentExecutions::recordTakenContent(
                executionId, listedWhenAsked.value_or(UnsentExecutions::listedCompletion(executionId))));
    if (written && transaction.commit()) {
        if (copy)
            *copy = outcome;
        return true;
    }
    transaction.rollback();
    qWarning() << "Content of execution" << reserve.execution->id << "not saved: nothing of it was kept";
    return false;
}

ReserveData ExecutionContentStore::loadReserveData(int executionId)
{
    qInfo().noquote() << "Loading ReserveData from DB";
    const ExecutionDao *dao = executionDao();
    ReserveData reserve;
    reserve.chains = dao->getChainsByExecution(executionId);
    reserve.questions = dao->getQuestionsByExecution(executionId);
    // No pending events while a task opens: a reply or a sign-out handled here would write to the execution between
    // the opening's reset of what it holds and the write of what it builds from this read.
    reserve.components = dao->getComponentsByExecution(executionId);
    const QList<ExecutionData> executions = dao->getExecutionsById(executionId);
    if (!executions.isEmpty())
        reserve.execution = executions.first();
    reserve.chainToChains = dao->getChainToChainsByExecution(executionId);
    reserve.entities = dao->getEntitiesByExecution(executionId);
    reserve.entityValues = dao->getEntityValuesByExecution(executionId);
    reserve.attachments = dao->getAttachmentEntitiesByExecution(executionId);
    reserve.selectedChains = dao->getSelectedChainsByExecution(executionId);
    reserve.selectedQuestions = dao->getSelectedQuestionsByExecution(executionId);
    reserve.selectedComponents = dao->getSelectedComponentsByExecution(executionId);
    reserve.componentParams = dao->getComponentParamsByExecution(executionId);
    reserve.readOnlyAnswers = dao->getReadOnlyAnswersByExecution(executionId);
    reserve.labels = dao->getLabelsByExecution(executionId);
    reserve.groupBys = dao->getGroupByByExecution(executionId);
    reserve.componentConditions = dao->getComponentConditionsByExecution(executionId);
    reserve.notificationLabels = dao->getNotificationLabelsByExecution(executionId);
    reserve.prefilledComponents = dao->getPrefilledComponentsByExecution(executionId);
    qInfo().noquote() << QStringLiteral("Loaded ReserveData with %1 chains").arg(reserve.chains.size());
    return reserve;
}

bool ExecutionContentStore::setExecutionReadyToSend(int executionId, bool ready)
{
    SqlTransaction transaction;
    QList<ExecutionData> executions = executionDao()->getExecutionsById(executionId);
    if (executions.isEmpty()) {
        qWarning() << "No stored execution" << executionId << "to mark ready to send";
        return false;
    }
    ExecutionData &execution = executions.first();
    // A mark as it is stays as it is: Send pressed on an execution already waiting keeps its place and time.
    if (ready && execution.isReadyToSend)
        return true;
    execution.isReadyToSend = ready;
    execution.isReadyToSendAt = QDateTime::currentMSecsSinceEpoch() / 1000;
    return executionDao()->updateExecutionReadyToSend(execution) && transaction.commit();
}

boost::optional<qint64> ExecutionContentStore::executionRevision(int executionId) const
{
    if (const boost::optional<qint64> revision = executionDao()->executionRevision(executionId))
        return revision;
    // A failed read of the table on the newest schema is no revision: the send keeps its mark.
    if (MigrationManager::currentVersion() >= MigrationManager::latestVersion())
        return boost::none;
    // An older schema (a start without space left it so) has no revision table: every answer write of the
    // run counts instead, below zero so that it never equals a revision of the table.
    return -qint64(storedAnswersRevision()) - 1;
}

VaskReserveData ExecutionContentStore::getVaskReserveData(int executionId, const QString &sExecutionId,
                                                          int standardEntityId) const
{
    VaskReserveData reserve = executionDao()->loadVaskReserveData(executionId, sExecutionId, standardEntityId);
    const QList<TaskDbItem> tasks = m_database->taskDao()->taskBySExecutionId(sExecutionId, standardEntityId);
    if (tasks.isEmpty())
        return reserve;
    const TaskDbItem &task = tasks.first();
    reserve.standardEntityId = task.standardEntityId;
    reserve.docId = task.docId;
    reserve.required = task.required;
    reserve.sExecutionId = task.sExecutionId;
    reserve.canPerform = task.canPerform;
    reserve.name = task.name;
    // An activity step's row keeps the reply's type ("checkLists", say) apart from its list type.
    reserve.type = task.vaskType.isEmpty() ? task.type : task.vaskType;
    reserve.executionId = task.executionId;
    // An activity step is opened and sent by its guid, which its task row keeps as its server id: a record
    // read back without it would hand the event page an entry that opens nothing.
    if (task.taskSource == TaskSources::vaskActivities)
        reserve.guid = task.sExecutionId;
    return reserve;
}

int ExecutionContentStore::localExecutionId(const QString &sExecutionId, int standardEntityId) const
{
    const QList<ExecutionData> headers =
        executionDao()->getExecutionsBySIdAndStandardEntity(sExecutionId, standardEntityId);
    if (!headers.isEmpty())
        return headers.first().id;
    return taskDao()->autoIdFor(sExecutionId, standardEntityId);
}

bool ExecutionContentStore::saveVaskContents(const QList<QList<VaskReserveData>> &lists)
{
    // Each record is a unit of its own: pending events run between them, never inside an open unit.
    ExecutionDao *dao = executionDao();
    bool stored = true;
    for (const QList<VaskReserveData> &list : lists) {
        for (const VaskReserveData &reserve : list)
            stored = dao->saveVaskReserveData(reserve) && stored;
    }
    runPendingEvents();
    for (const QList<VaskReserveData> &list : lists) {
        for (const VaskReserveData &reserve : list)
            stored = m_stateDataRepository->saveStateData(reserve.states) && stored;
    }
    return stored;
}

bool ExecutionContentStore::saveEventTaskRows(const ServerVaskEventTasksData &event)
{
    const bool flagStored = taskDao()->setActivityTaskAutocomplete(event.activeTaskId, event.autocomplete);
    runPendingEvents();
    QList<TaskDbItem> rows;
    for (const QList<ServerVaskReserveData> *list : {&event.documents, &event.entities, &event.xsdTabs,
                                                      &event.checkLists}) {
        for (const ServerVaskReserveData &reply : *list)
            rows.append(makeVaskTaskData(reply, VaskTaskEntryForm::EventStep));
    }
    return taskDao()->insertTaskRows(rows, true) && flagStored;
}

bool ExecutionContentStore::saveActivityTaskRows(const QList<ServerControlCheckListsObject> &activities)
{
    runPendingEvents();
    QList<TaskDbItem> rows;
    for (const ServerControlCheckListsObject &activity : activities) {
        for (const ServerVaskReserveData &reply : activity.checkLists) {
            TaskDbItem row = makeVaskTaskData(reply, VaskTaskEntryForm::EventStep);
            // What the card lists is a control check list whatever its entry says: without a type it would be
            // addressed as an event's step, which no event has, and never be sent.
            if (row.vaskType.isEmpty())
                row.vaskType = QStringLiteral("checkLists");
            rows.append(row);
        }
    }
    return taskDao()->insertTaskRows(rows, true);
}
