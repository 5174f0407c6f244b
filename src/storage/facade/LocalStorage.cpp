#include "LocalStorage.h"

#include "storage/database/DatabaseManager.h"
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

} // namespace

LocalStorage::LocalStorage(DatabaseManager *database, StateDataRepository *stateDataRepository)
    : m_database(database)
    , m_stateDataRepository(stateDataRepository)
{
}

ExecutionDao *LocalStorage::executionDao() const
{
    return m_database->executionDao();
}

void LocalStorage::saveReserveData(const ReserveData &reserve)
{
    qInfo().noquote() << QStringLiteral("Saving ReserveData to DB with %1 chains").arg(reserve.chains.size());
    // Content without its header could never be loaded or sent: keep the tables as they are.
    if (!reserve.execution) {
        qWarning().noquote() << "ReserveData without execution header is not saved";
        return;
    }
    ExecutionDao *dao = executionDao();
    dao->saveStages(reserve.stages, true);
    dao->saveExecution(*reserve.execution, true);
    dao->saveChains(reserve.chains, true);
    dao->saveQuestions(reserve.questions, true);
    runPendingEvents();
    dao->saveChainToChains(reserve.chainToChains, true);
    dao->saveComponentConditions(reserve.componentConditions, true);
    dao->saveComponents(reserve.components, true);
    dao->saveComponentParams(reserve.componentParams, true);
    runPendingEvents();
    dao->saveEntities(reserve, true);
    dao->saveEntityValues(reserve.entityValues, true);
    dao->saveAttachmentEntities(reserve.attachments, true);
    dao->saveSelectedChains(reserve.selectedChains, true);
    dao->saveSelectedQuestions(reserve.selectedQuestions, true);
    dao->saveSelectedComponents(reserve.selectedComponents, true);
    runPendingEvents();
    dao->saveReadOnlyAnswers(reserve.readOnlyAnswers, true);
    dao->saveLabels(reserve.labels, true);
    dao->saveGroupBy(reserve.groupBys, true);
    dao->saveNotificationLabels(reserve.notificationLabels, true);
    m_stateDataRepository->saveStateData(reserve.states);
}

ReserveData LocalStorage::loadReserveData(int executionId)
{
    qInfo().noquote() << "Loading ReserveData from DB";
    const ExecutionDao *dao = executionDao();
    ReserveData reserve;
    reserve.chains = dao->getChainsByExecution(executionId);
    reserve.questions = dao->getQuestionsByExecution(executionId);
    runPendingEvents();
    reserve.components = dao->getComponentsByExecution(executionId);
    const QList<ExecutionData> executions = dao->getExecutionsById(executionId);
    if (!executions.isEmpty())
        reserve.execution = executions.first();
    reserve.chainToChains = dao->getChainToChainsByExecution(executionId);
    reserve.entities = dao->getEntitiesByExecution(executionId);
    reserve.entityValues = dao->getEntityValuesByExecution(executionId);
    reserve.attachments = dao->getAttachmentEntitiesByExecution(executionId);
    runPendingEvents();
    reserve.selectedChains = dao->getSelectedChainsByExecution(executionId);
    reserve.selectedQuestions = dao->getSelectedQuestionsByExecution(executionId);
    reserve.selectedComponents = dao->getSelectedComponentsByExecution(executionId);
    reserve.componentParams = dao->getComponentParamsByExecution(executionId);
    runPendingEvents();
    reserve.readOnlyAnswers = dao->getReadOnlyAnswersByExecution(executionId);
    reserve.labels = dao->getLabelsByExecution(executionId);
    reserve.groupBys = dao->getGroupByByExecution(executionId);
    reserve.componentConditions = dao->getComponentConditionsByExecution(executionId);
    reserve.notificationLabels = dao->getNotificationLabelsByExecution(executionId);
    reserve.prefilledComponents = dao->getPrefilledComponentsByExecution(executionId);
    qInfo().noquote() << QStringLiteral("Loaded ReserveData with %1 chains").arg(reserve.chains.size());
    return reserve;
}

void LocalStorage::setExecutionReadyToSend(int executionId, bool ready)
{
    QList<ExecutionData> executions = executionDao()->getExecutionsById(executionId);
    if (executions.isEmpty())
        return;
    ExecutionData &execution = executions.first();
    execution.isReadyToSend = ready;
    execution.isReadyToSendAt = QDateTime::currentMSecsSinceEpoch() / 1000;
    executionDao()->updateExecutionReadyToSend(execution);
}

QList<StateData> LocalStorage::getStateData(int questionId, int stageId, const QList<int> &values) const
{
    return m_stateDataRepository->getStateData(questionId, stageId, values);
}

QList<ExecutionData> LocalStorage::getExecutions(int executionId) const
{
    return executionDao()->getExecutionsById(executionId);
}

QList<ExecutionData> LocalStorage::getExecutionsReadyToSend() const
{
    return executionDao()->getExecutionsReadyToSend();
}

QList<QuestionData> LocalStorage::getQuestions(int executionId, int chainId) const
{
    return executionDao()->getQuestionsByChain(executionId, chainId);
}

QList<QuestionData> LocalStorage::getQuestionsBySId(const QString &sExecutionId, int chainId) const
{
    return executionDao()->getQuestionsBySIdAndChain(sExecutionId, chainId);
}

QMap<int, ComponentPermission> LocalStorage::getComponentPermissions(int executionId, int chainId, int questionId,
                                                                     const QList<int> &componentIds) const
{
    return executionDao()->getComponentPermissions(executionId, chainId, questionId, componentIds);
}

QMap<int, ComponentPermission> LocalStorage::getComponentPermissionsBySId(const QString &sExecutionId, int chainId,
                                                                          int questionId,
                                                                          const QList<int> &componentIds) const
{
    return executionDao()->getComponentPermissionsBySId(sExecutionId, chainId, questionId, componentIds);
}

bool LocalStorage::getNotificationLabelPosition(int &position, int executionId, int chainId, int componentId) const
{
    return executionDao()->getNotificationLabelPosition(executionId, chainId, componentId, position);
}

QList<NotificationLabelData> LocalStorage::getNotificationLabels(int executionId, int chainId, int position) const
{
    return executionDao()->getNotificationLabelsByPosition(executionId, chainId, position);
}

QList<ComponentParamsData> LocalStorage::getComponentParams(int executionId, int componentId) const
{
    return executionDao()->getComponentParamsByExecutionAndComponent(executionId, componentId);
}

QList<ComponentParamsData> LocalStorage::getComponentParamsForComponents(int executionId,
                                                                         const QList<int> &componentIds) const
{
    return executionDao()->getComponentParamsForComponents(executionId, componentIds);
}

QMap<int, EntityData> LocalStorage::getEntitiesForComponents(int executionId, const QList<int> &componentIds) const
{
    return executionDao()->getEntitiesForComponents(executionId, componentIds);
}

QMap<int, VaskEntityData> LocalStorage::getEntitiesBySIdForComponents(const QString &sExecutionId,
                                                                      const QList<int> &componentIds) const
{
    return executionDao()->getEntitiesBySIdForComponents(sExecutionId, componentIds);
}

QMultiMap<int, VaskEntityValueData> LocalStorage::getEntityValuesForComponents(int executionId,
                                                                               const QList<int> &componentIds) const
{
    return executionDao()->getEntityValuesForComponents(executionId, componentIds);
}

QMultiMap<int, VaskEntityValueData> LocalStorage::getEntityValuesBySIdForComponents(
    const QString &sExecutionId, const QList<int> &componentIds) const
{
    return executionDao()->getEntityValuesBySIdForComponents(sExecutionId, componentIds);
}

void LocalStorage::saveAttachmentEntities(const QList<AttachmentEntityData> &attachments)
{
    executionDao()->saveAttachmentEntities(attachments, true);
}

QList<SelectedChainData> LocalStorage::getSelectedChains(int executionId) const
{
    return executionDao()->getSelectedChainsByExecution(executionId);
}

void LocalStorage::saveSelectedChains(const QList<SelectedChainData> &chains)
{
    executionDao()->saveSelectedChains(chains, true);
}
