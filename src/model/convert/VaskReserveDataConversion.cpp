/*
 * Builds the same kind of row lists as the plain execution conversion, but for replies whose rows
 * carry two ids: a local execution id given by the caller and a server execution id in text form.
 * The two public makers differ only in where that text id comes from, and both end in one shared
 * routine. That routine collects entities, values and parameters itself, lets a ContentRowsBuilder
 * gather the other content rows, and copies the submission's own fields straight from the reply.
 */
#include "VaskReserveDataConversion.h"

#include "model/convert/ContentRowsBuilder.h"
#include "model/convert/EntitySelectionData.h"

namespace {

// Takes the server id as an argument rather than reading it from the reply, which lets one body
// serve both makers.
VaskReserveData convert(const ServerVaskReserveData &reply, int executionId, const QString &serverId)
{
    ExecutionData execution = makeVaskExecutionData(reply.execution);
    // Both ids from the converted header are overwritten, so the execution row carries the same
    // pair as the rows below. For the guid variant this replaces the header's text id with the
    // guid.
    execution.id = executionId;
    execution.sId = serverId;
    ContentRowsBuilder builder(executionId);
    const QHash<int, QString> attachmentUrls = ContentRowsBuilder::attachmentUrls(reply.attachments);

    QList<VaskEntityData> entities;
    QList<VaskEntityValueData> entityValues;
    QList<VaskComponentParamsData> componentParams;
    for (const ServerVaskProjectComponentParams &entry : reply.projectComponentParams) {
        VaskComponentParamsData params = makeComponentParamsData(entry);
        // The entry's conversion receives neither id, so both are set before the append.
        params.executionId = executionId;
        params.sExecutionId = serverId;
        appendVaskListSelection(entityValues, entities, reply, entry.params.list, entry.questionComponentId,
                                executionId, serverId);
        appendVaskListSelection(entityValues, entities, reply, entry.params.listGallery, entry.questionComponentId,
                                executionId, serverId);
        builder.addAttachments(attachmentUrls, entry.attachments, entry.questionComponentId);
        componentParams.append(params);
    }

    // Asks for the component labels WithProducedChain, where makeReserveData asks for
    // NotificationOnly.
    builder.addChains(reply.questionChains, ContentRowsBuilder::ComponentLabels::WithProducedChain);
    builder.addSelectedChains(reply.selectedChains);
    for (const ServerVaskStageData &stage : reply.stages)
        builder.addStage(stage, toStageData(stage));
    builder.addReadOnlyAnswers(reply.readOnlyAnswers);
    // The platform's content keeps no grouping of produced chains.
    for (const ServerVaskProjectComponentParams &entry : reply.projectComponentParams)
        builder.addProducedChain(entry.params, ContentRowsBuilder::ProducedChainRows::LabelsOnly);
    builder.addColorSettings(reply.producedChainColorSettings);
    builder.addPrefilledComponents(reply.prefilledComponents);
    // The builder was constructed with the local id alone. It gets the server id here, after the
    // last add call and before the rows are read.
    builder.stampServerExecutionId(serverId);

    // Needs a named copy, unlike in makeReserveData, because the two ids have to be set on it.
    UpdatedFieldsData updatedFields = makeUpdatedFieldsData(reply.updatedFields);
    updatedFields.executionId = executionId;
    updatedFields.sExecutionId = serverId;

    const ContentRowsData &rows = builder.rows();
    // Arguments are matched by position, so a new one must go in at the place of its constructor
    // parameter. The final execution.sId equals serverId, as it was assigned above.
    return VaskReserveData(entities, rows.attachments, entityValues, componentParams, rows.chains, execution,
                           rows.stages, rows.readOnlyAnswers, updatedFields, rows.selectedChains,
                           rows.selectedQuestions, rows.selectedComponents, rows.questions, rows.componentConditions,
                           rows.chainToChains, rows.components, rows.labels, rows.groupBys, rows.states,
                           rows.notificationLabels, rows.prefilledComponents, reply.processVariables,
                           reply.transferVariables, reply.standardEntityId, reply.docId, reply.required, reply.guid,
                           reply.canPerform, reply.name, reply.type, executionId, execution.sId);
}

} // namespace

VaskReserveData makeVaskReserveData(const ServerVaskReserveData &reply, int executionId)
{
    return convert(reply, executionId, reply.execution.sId);
}

VaskReserveData makeVaskReserveDataByGuid(const ServerVaskReserveData &reply, int executionId)
{
    return convert(reply, executionId, reply.guid);
}

void appendVaskListSelection(QList<VaskEntityValueData> &entityValues, QList<VaskEntityData> &entities,
                             const ServerVaskReserveData &reply, const ServerListParamsData &selection,
                             int componentId, int executionId, const QString &serverId)
{
    const EntitySelectionData found = EntitySelectionData::find(reply.entities, selection);
    if (!found.found)
        return;

    // The plain entity row is built first and then wrapped together with the server id.
    entities.append(VaskEntityData(EntityData(found.entityId, componentId, executionId, found.entityName), serverId));
    // Counts the values found, not the ids selected. One found value gives a row at position 0
    // with true; three give positions 0, 1 and 2, each with false.
    const bool isChecked = found.values.size() == 1;
    for (int position = 0; position < found.values.size(); ++position) {
        const ServerEntityValueData &value = found.values.at(position);
        const EntityValueData row(value.id, found.entityId, componentId, executionId, value.name, value.entityName,
                                  position, isChecked);
        entityValues.append(VaskEntityValueData(row, value.code, value.value, serverId, value.complexValue));
    }
}
