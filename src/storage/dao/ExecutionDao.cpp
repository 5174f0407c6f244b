/*
 * Writes and reads the whole content of one activity execution by calling the table groups that
 * the class inherits from. Saving checks who owns the execution id, then runs the writers one
 * after another inside a single transaction. Loading goes by the header row first, and only when
 * one is found does it query the other tables by execution id and server id. Stages are written
 * but not read back.
 */
#include "ExecutionDao.h"

#include "storage/dao/SqlTransaction.h"

#include <QDebug>

// The whole content of an activity execution, written and read across the groups of tables.

bool ExecutionDao::saveVaskReserveData(const VaskReserveData &reserve)
{
    // The check comes before the transaction opens, so a refused record touches no table. Going on
    // would mix the content of two server executions under one execution id.
    if (isExecutionOfAnotherServerId(reserve.executionId, reserve.sExecutionId)) {
        qWarning() << "Content of" << reserve.sExecutionId << "not saved: execution" << reserve.executionId
                   << "belongs to another server execution";
        return false;
    }
    qInfo().noquote() << QStringLiteral("Saving VaskReserveData to DB with %1 chains").arg(reserve.chains.size());
    // Missing updated fields are worth a warning but do not fail the save: the chain of writers
    // below skips them.
    if (!reserve.updatedFields)
        qWarning() << "VaskReserveData" << reserve.sExecutionId << "has no updated fields; none are saved";
    // Headers made from a reply carry no standard entity id; the content is looked up by it.
    boost::optional<ExecutionData> header = reserve.execution;
    // Only the copy takes the id; the caller's record stays as it was. A record without a header
    // still has its other tables written, but loadVaskReserveData gives them back only if a header
    // row for that server id is stored.
    if (header)
        header->standardEntityId = reserve.standardEntityId;
    SqlTransaction transaction;
    // The && chain stops at the first writer that fails, so commit is not reached and the unit is
    // dropped with everything written before. A new writer must be joined with && ahead of
    // transaction.commit(), or its result is lost. Optional parts use the form "absent or saved",
    // so a part that is not there counts as success.
    return saveStages(reserve.stages, true) && (!header || saveExecution(*header, true))
           && saveChains(reserve.chains, true) && saveQuestions(reserve.questions, true)
           && saveChainToChains(reserve.chainToChains, true)
           && saveComponentConditions(reserve.componentConditions, true) && saveComponents(reserve.components, true)
           && saveComponentParams(reserve.componentParams, true) && saveEntities(reserve.entities, true)
           && saveEntityValues(reserve.entityValues, true) && saveAttachmentEntities(reserve.attachments, true)
           && saveSelectedChains(reserve.selectedChains, true)
           && saveSelectedQuestions(reserve.selectedQuestions, true)
           && saveSelectedComponents(reserve.selectedComponents, true)
           && saveReadOnlyAnswers(reserve.readOnlyAnswers, true) && saveLabels(reserve.labels, true)
           && saveGroupBy(reserve.groupBys, true) && saveNotificationLabels(reserve.notificationLabels, true)
           && (!reserve.updatedFields || saveUpdatedFields(*reserve.updatedFields, true))
           && savePrefilledComponents(reserve.prefilledComponents, true)
           && (!reserve.processVariables
               || saveProcessVariables(reserve.executionId, reserve.sExecutionId, *reserve.processVariables, true))
           && (!reserve.transferVariables
               || saveTransferVariables(reserve.executionId, reserve.sExecutionId, *reserve.transferVariables, true))
           && transaction.commit();
}

VaskReserveData ExecutionDao::loadVaskReserveData(int executionId, const QString &sExecutionId,
                                                  int standardEntityId) const
{
    qInfo().noquote() << "Loading VaskReserveData from DB";
    // The exact standard entity id is tried first, and 0 only when that gives nothing. Asked for
    // 7, the lookup runs with 7 and then with 0; asked for 0, it runs once.
    QList<ExecutionData> executions = getExecutionsBySIdAndStandardEntity(sExecutionId, standardEntityId);
    // Headers stored before they took the record's standard entity id carry 0.
    if (executions.isEmpty() && standardEntityId != 0)
        executions = getExecutionsBySIdAndStandardEntity(sExecutionId, 0);
    VaskReserveData reserve;
    // Without a header no other table is queried, even if rows for these ids exist. The given ids
    // are copied so that the caller can still tell which execution the empty record stands for.
    if (executions.isEmpty()) {
        qWarning().noquote() << "No stored execution" << sExecutionId << "with standard entity" << standardEntityId;
        reserve.executionId = executionId;
        reserve.sExecutionId = sExecutionId;
        reserve.standardEntityId = standardEntityId;
        return reserve;
    }
    reserve.chains = getChainsByExecutionAndSId(executionId, sExecutionId);
    reserve.questions = getQuestionsByExecutionAndSId(executionId, sExecutionId);
    reserve.components = getComponentsByExecutionAndSId(executionId, sExecutionId);
    // When several headers match, the first one returned is taken.
    reserve.execution = executions.first();
    reserve.chainToChains = getChainToChainsByExecutionAndSId(executionId, sExecutionId);
    reserve.entities = getEntitiesByExecutionAndSId(executionId, sExecutionId);
    reserve.attachments = getAttachmentEntitiesByExecutionAndSId(executionId, sExecutionId);
    reserve.entityValues = getEntityValuesByExecutionAndSId(executionId, sExecutionId);
    reserve.selectedChains = getSelectedChainsByExecutionAndSId(executionId, sExecutionId);
    reserve.selectedQuestions = getSelectedQuestionsByExecutionAndSId(executionId, sExecutionId);
    reserve.selectedComponents = getSelectedComponentsByExecutionAndSId(executionId, sExecutionId);
    reserve.componentParams = getComponentParamsByExecutionAndSId(executionId, sExecutionId);
    reserve.readOnlyAnswers = getReadOnlyAnswersByExecutionAndSId(executionId, sExecutionId);
    reserve.labels = getLabelsByExecutionAndSId(executionId, sExecutionId);
    reserve.groupBys = getGroupByByExecutionAndSId(executionId, sExecutionId);
    reserve.componentConditions = getComponentConditionsByExecutionAndSId(executionId, sExecutionId);
    reserve.notificationLabels = getNotificationLabelsByExecutionAndSId(executionId, sExecutionId);
    const QList<UpdatedFieldsData> updated = getUpdatedFieldsByExecutionAndSId(executionId, sExecutionId);
    // The record holds a single set of updated fields, so rows after the first are ignored. With
    // no row the optional stays unset, and a later save skips that table.
    if (!updated.isEmpty())
        reserve.updatedFields = updated.first();
    reserve.prefilledComponents = getPrefilledComponentsByExecutionAndSId(executionId, sExecutionId);
    const QList<ServerVariableData> process =
        getVariables(executionId, sExecutionId, QStringLiteral("processvariablesdata"));
    // An empty result leaves the optional unset, so a list saved as empty and one that was never
    // saved look the same after loading. Transfer variables below follow the same rule.
    if (!process.isEmpty())
        reserve.processVariables = process;
    const QList<ServerVariableData> transfer =
        getVariables(executionId, sExecutionId, QStringLiteral("transfervariablesdata"));
    if (!transfer.isEmpty())
        reserve.transferVariables = transfer;
    qInfo().noquote() << QStringLiteral("Loaded VaskReserveData with %1 chains").arg(reserve.chains.size());

    // The queries above used the caller's execution id, while the record reports the ids of the
    // header row. The standard entity id is reported as 0 here; the stored value is in
    // reserve.execution.
    reserve.executionId = reserve.execution->id;
    reserve.sExecutionId = reserve.execution->sId;
    reserve.standardEntityId = 0;
    reserve.docId = QString();
    return reserve;
}
