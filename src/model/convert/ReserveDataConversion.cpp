/*
 * Gathers the parts of one reply into parallel row lists and hands them over in a single
 * constructor call. Entities, their values and the component parameters are collected here in a
 * pass over the components, while a ContentRowsBuilder takes in attachments, chains, stages,
 * answers and settings. Both sides use the execution id read from the reply's own header, so the
 * header is converted before anything else.
 */
#include "ReserveDataConversion.h"

#include "model/convert/ContentRowsBuilder.h"
#include "model/convert/EntitySelectionData.h"

ReserveData makeReserveData(const ServerReserveData &reply)
{
    const ExecutionData execution = toExecutionData(reply.execution);
    const int executionId = execution.id;
    ContentRowsBuilder builder(executionId);
    // Built once for the whole reply, then passed along for each component in the loop below.
    const QHash<int, QString> attachmentUrls = ContentRowsBuilder::attachmentUrls(reply.attachments);

    QList<EntityData> entities;
    QList<EntityValueData> entityValues;
    QList<ComponentParamsData> componentParams;
    for (const ServerProjectComponentParamsData &entry : reply.projectComponentParams) {
        ComponentParamsData params = entry.toComponentParamsData();
        // The conversion of the entry is given no execution id, so it is set here, before the
        // append.
        params.executionId = executionId;
        // Both list members go through the same lookup under one component id, so a component
        // whose two selections are found adds two entities.
        appendListSelection(entityValues, entities, reply, entry.params.list, entry.questionComponentId,
                            executionId);
        appendListSelection(entityValues, entities, reply, entry.params.listGallery, entry.questionComponentId,
                            executionId);
        builder.addAttachments(attachmentUrls, entry.attachments, entry.questionComponentId);
        componentParams.append(params);
    }

    builder.addChains(reply.questionChains, ContentRowsBuilder::ComponentLabels::NotificationOnly);
    builder.addSelectedChains(reply.selectedChains);
    for (const ServerStageData &stage : reply.stages)
        builder.addStage(stage, toStageData(stage));
    builder.addReadOnlyAnswers(reply.readOnlyAnswers);
    for (const ServerProjectComponentParamsData &entry : reply.projectComponentParams)
        builder.addProducedChain(entry.params, ContentRowsBuilder::ProducedChainRows::LabelsAndGroupBy);
    builder.addColorSettings(reply.producedChainColorSettings);
    builder.addPrefilledComponents(reply.prefilledComponents);

    // Taken after the last add call, so the lists hold the rows of each step above.
    const ContentRowsData &rows = builder.rows();
    return ReserveData(entities, rows.attachments, entityValues, componentParams, rows.chains, execution, rows.stages,
                       rows.readOnlyAnswers, toUpdatedFieldsData(reply.updatedFields), rows.selectedChains,
                       rows.selectedQuestions, rows.selectedComponents, rows.questions, rows.componentConditions,
                       rows.chainToChains, rows.components, rows.labels, rows.groupBys, rows.states,
                       rows.notificationLabels, rows.prefilledComponents);
}

void appendListSelection(QList<EntityValueData> &entityValues, QList<EntityData> &entities,
                         const ServerReserveData &reply, const ServerListParamsData &selection, int componentId,
                         int executionId)
{
    const EntitySelectionData found = EntitySelectionData::find(reply.entities, selection);
    if (!found.found)
        return;

    // Added before the values are looked at: an entity found with no chosen values still gets its
    // row.
    entities.append(EntityData(found.entityId, componentId, executionId, found.entityName));
    // Positions restart at 0 for each selection, so three values get 0, 1 and 2. The closing false
    // fills the place where appendVaskListSelection passes its checked flag.
    for (int position = 0; position < found.values.size(); ++position) {
        const ServerEntityValueData &value = found.values.at(position);
        entityValues.append(EntityValueData(value.id, found.entityId, componentId, executionId, value.name,
                                            value.entityName, position, false));
    }
}
