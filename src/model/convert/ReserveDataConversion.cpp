#include "ReserveDataConversion.h"

#include <QPair>
#include <QSet>

#include <algorithm>

namespace {

const QString visibleType = QStringLiteral("visible");
const QString requiredType = QStringLiteral("required");
const QString colorSettingsType = QStringLiteral("color_settings");

ComponentConditionData componentConditionRow(int componentId, int executionId, const QString &condition,
                                             const QString &type)
{
    return ComponentConditionData(componentId, executionId, componentId, condition, QString(), type, QString(),
                                  QString(), QString(), QString());
}

void appendParameters(ReserveData &data, const ServerReserveData &reply, int executionId)
{
    for (const ServerProjectComponentParamsData &entry : reply.projectComponentParams) {
        ComponentParamsData params = entry.toComponentParamsData();
        params.executionId = executionId;

        appendListSelection(data.entityValues, data.entities, reply, entry.params.list, entry.questionComponentId,
                            executionId);
        appendListSelection(data.entityValues, data.entities, reply, entry.params.listGallery,
                            entry.questionComponentId, executionId);

        for (const ServerEntityValueAttachmentsData &group : entry.attachments) {
            for (const int attachmentId : group.attachmentIds) {
                const auto attachment =
                    std::find_if(reply.attachments.cbegin(), reply.attachments.cend(),
                                 [attachmentId](const ServerReserveAttachmentData &a) { return a.id == attachmentId; });
                if (attachment == reply.attachments.cend() || attachment->url.isEmpty())
                    continue;
                data.attachments.append(AttachmentEntityData(attachmentId, attachment->url, executionId,
                                                             entry.questionComponentId, group.entityValueId,
                                                             QString()));
            }
        }

        data.componentParams.append(params);
    }
}

// Component and type of every condition gathered from the chains, so that a visibility rule is found fast.
using RuledComponents = QSet<QPair<int, QString>>;

void appendCondition(ReserveData &data, RuledComponents &ruled, const ComponentConditionData &condition)
{
    ruled.insert(qMakePair(condition.questionComponentId, condition.type));
    data.componentConditions.append(condition);
}

void appendComponent(ReserveData &data, RuledComponents &ruled, ServerComponentData component,
                     const ServerQuestionData &question, const ServerChainData &chain, int executionId,
                     int &labelCounter)
{
    component.executionId = executionId;
    component.questionId = question.id;
    component.chainId = chain.id;
    component.stageId = chain.stageId;

    ComponentData row = component.toComponentData();
    row.notificationLabelPosition = -1;
    // Numbered across the whole execution; the component keeps the position of its last label.
    for (const ServerNotificationLabelData &label : component.params.properties.notificationLabels) {
        row.notificationLabelPosition = labelCounter;
        NotificationLabelData labelRow = label.toNotificationLabelData();
        labelRow.executionId = executionId;
        labelRow.chainId = chain.id;
        labelRow.position = labelCounter;
        data.notificationLabels.append(labelRow);
        ++labelCounter;
    }
    data.components.append(row);

    const QString &visible = component.visibleCondition.conditionString;
    if (!visible.isEmpty()) {
        // A conditional setting of the chain may already rule this component's visibility.
        if (!ruled.contains(qMakePair(component.id, component.visibleCondition.type)))
            appendCondition(data, ruled, componentConditionRow(component.id, executionId, visible, visibleType));
    }
    const QString &required = component.requiredCondition.conditionString;
    if (!required.isEmpty())
        appendCondition(data, ruled, componentConditionRow(component.id, executionId, required, requiredType));
}

void appendChains(ReserveData &data, const ServerReserveData &reply, int executionId)
{
    int labelCounter = 0;
    RuledComponents ruled;
    for (ServerChainData chain : reply.questionChains) {
        chain.executionId = executionId;

        for (ServerChainToChainData link : chain.chainToChains) {
            link.executionId = executionId;
            data.chainToChains.append(link.toChainToChainData());
        }

        for (ServerConditionalSettingData setting : chain.conditionalSettings) {
            setting.executionId = executionId;
            appendCondition(data, ruled, toComponentConditionData(setting));
        }

        for (ServerQuestionData question : chain.questions) {
            question.executionId = executionId;
            question.chainId = chain.id;
            question.stageId = chain.stageId;
            for (const ServerComponentData &component : question.components)
                appendComponent(data, ruled, component, question, chain, executionId, labelCounter);
            data.questions.append(makeQuestionData(question));
        }

        data.chains.append(chain.toChainData());
    }
}

void appendSelectedChains(ReserveData &data, const ServerReserveData &reply, int executionId)
{
    for (ServerSelectedChainData chain : reply.selectedChains) {
        chain.executionId = executionId;
        for (ServerSelectedQuestionData question : chain.questions) {
            question.selectedChainId = chain.id;
            question.executionId = executionId;
            question.selectedPosition = chain.position;
            // The stored question is titled with its chain's name.
            question.title = chain.name;
            for (ServerSelectedComponentData component : question.components) {
                component.selectedChainId = chain.id;
                component.selectedQuestionId = question.id;
                component.selectedPosition = chain.position;
                component.executionId = executionId;
                data.selectedComponents.append(toSelectedComponentData(component));
            }
            data.selectedQuestions.append(toSelectedQuestionData(question));
        }
        data.selectedChains.append(toSelectedChainData(chain));
    }
}

void appendStages(ReserveData &data, const ServerReserveData &reply)
{
    for (const ServerStageData &stage : reply.stages) {
        const ServerStageStatisticData &statistic = stage.statistic;
        for (ServerStateData state : statistic.states) {
            state.stageId = stage.id;
            state.questionId = statistic.questionComponentId;
            data.states.append(state.toStateData());
        }
        ServerStateData defaultState = statistic.defaultState;
        defaultState.stageId = stage.id;
        defaultState.value = -1;
        defaultState.questionId = statistic.questionComponentId;
        data.states.append(defaultState.toStateData());

        data.stages.append(toStageData(stage));
    }
}

void appendProducedChains(ReserveData &data, const ServerReserveData &reply, int executionId)
{
    for (const ServerProjectComponentParamsData &entry : reply.projectComponentParams) {
        if (!entry.params.producedChain)
            continue;
        const ServerProducedChainData &produced = *entry.params.producedChain;
        for (int index = 0; index < produced.labels.size(); ++index) {
            LabelData label = toLabelData(produced.labels.at(index));
            label.executionId = executionId;
            label.chainId = produced.questionChainId;
            label.position = index;
            data.labels.append(label);
        }
        for (const ServerGroupByData &groupBy : produced.groupBy) {
            GroupByData row = groupBy.toGroupByData();
            row.executionId = executionId;
            row.chainId = produced.questionChainId;
            data.groupBys.append(row);
        }
    }
}

// The rows share the key (id, executionId, type) and storage replaces on a clash, so a colour
// setting whose counted id is taken by a chain's own "color_settings" setting moves on to a free id.
void appendColorSettings(ReserveData &data, const ServerReserveData &reply, int executionId)
{
    QSet<int> takenIds;
    for (const ComponentConditionData &condition : data.componentConditions) {
        if (condition.type == colorSettingsType)
            takenIds.insert(condition.id);
    }

    for (ServerConditionalSettingData setting : reply.producedChainColorSettings) {
        int id = data.componentConditions.size() + 1;
        while (takenIds.contains(id))
            ++id;
        takenIds.insert(id);
        setting.id = id;
        // The table refers to the local execution; the reply's id would leave the row orphaned.
        setting.executionId = executionId;
        data.componentConditions.append(toComponentConditionData(setting));
    }
}

} // namespace

ReserveData makeReserveData(const ServerReserveData &reply)
{
    ReserveData data;
    data.execution = toExecutionData(reply.execution);
    const int executionId = data.execution->id;

    appendParameters(data, reply, executionId);
    appendChains(data, reply, executionId);
    appendSelectedChains(data, reply, executionId);
    appendStages(data, reply);

    for (const ServerReadOnlyAnswerData &answer : reply.readOnlyAnswers) {
        ReadOnlyAnswerData row = makeReadOnlyAnswerData(answer);
        row.executionId = executionId;
        // Rows of an ordinary execution carry no server id: it is part of their key to the header.
        row.sExecutionId.clear();
        data.readOnlyAnswers.append(row);
    }

    appendProducedChains(data, reply, executionId);

    const ServerUpdatedFieldsData &fields = reply.updatedFields;
    data.updatedFields = ApiTaskUpdateFieldsData(fields.actorId, fields.startTime, fields.reserveTime);

    appendColorSettings(data, reply, executionId);

    for (const ServerPrefilledComponentData &prefilled : reply.prefilledComponents) {
        PrefilledComponentData row = makePrefilledComponentData(prefilled);
        row.executionId = executionId;
        row.sExecutionId.clear();
        data.prefilledComponents.append(row);
    }
    return data;
}

void appendListSelection(QList<EntityValueData> &entityValues, QList<EntityData> &entities,
                         const ServerReserveData &reply, const ServerListParamsData &selection, int componentId,
                         int executionId)
{
    const auto entity = std::find_if(reply.entities.cbegin(), reply.entities.cend(),
                                     [&](const ServerEntityData &e) { return e.id == selection.entityId; });
    if (entity == reply.entities.cend())
        return;

    entities.append(EntityData(selection.entityId, componentId, executionId, entity->entityName));

    int position = 0;
    for (const QVariant &valueId : selection.entityIds) {
        // QVariant's own equality: the number 5 sent as 5.0 or as the text "5" finds the value 5.
        const auto value = std::find_if(entity->values.cbegin(), entity->values.cend(),
                                        [&](const ServerEntityValueData &v) { return v.id == valueId; });
        if (value == entity->values.cend())
            continue;
        entityValues.append(EntityValueData(value->id, selection.entityId, componentId, executionId, value->name,
                                            value->entityName, position, false));
        ++position;
    }
}
