/*
 * Gathers the record lists of a reservation into one value, with an optional execution and
 * optional updated fields beside them. The constructor takes the lists as they come, without
 * linking or checking the records against each other. Comparison covers the lists and both
 * optionals, while the text form shows the entities alone.
 */
#include "model/content/ReserveData.h"

#include <QStringList>

// Most arguments are lists of distinct record types, so a swapped pair fails to compile. Copying a
// QList shares its data until one side changes it, which keeps the const references cheap; the two
// optionals come by value and are moved.
ReserveData::ReserveData(
    const QList<EntityData> &entities, const QList<AttachmentEntityData> &attachments,
    const QList<EntityValueData> &entityValues, const QList<ComponentParamsData> &componentParams,
    const QList<ChainData> &chains, boost::optional<ExecutionData> execution, const QList<StageData> &stages,
    const QList<ReadOnlyAnswerData> &readOnlyAnswers, boost::optional<ApiTaskUpdateFieldsData> updatedFields,
    const QList<SelectedChainData> &selectedChains, const QList<SelectedQuestionData> &selectedQuestions,
    const QList<SelectedComponentData> &selectedComponents, const QList<QuestionData> &questions,
    const QList<ComponentConditionData> &componentConditions, const QList<ChainToChainData> &chainToChains,
    const QList<ComponentData> &components, const QList<LabelData> &labels, const QList<GroupByData> &groupBys,
    const QList<StateData> &states, const QList<NotificationLabelData> &notificationLabels,
    const QList<PrefilledComponentData> &prefilledComponents)
    : entities(entities)
    , attachments(attachments)
    , entityValues(entityValues)
    , componentParams(componentParams)
    , chains(chains)
    , execution(std::move(execution))
    , stages(stages)
    , readOnlyAnswers(readOnlyAnswers)
    , updatedFields(std::move(updatedFields))
    , selectedChains(selectedChains)
    , selectedQuestions(selectedQuestions)
    , selectedComponents(selectedComponents)
    , questions(questions)
    , componentConditions(componentConditions)
    , chainToChains(chainToChains)
    , components(components)
    , labels(labels)
    , groupBys(groupBys)
    , states(states)
    , notificationLabels(notificationLabels)
    , prefilledComponents(prefilledComponents)
{
}

// A shortened text, not a format to read back: the dots stand for the other fields, whether or not
// they hold anything.
QString ReserveData::toString() const
{
    QStringList texts;
    texts.reserve(entities.size());
    for (const EntityData &entity : entities)
        texts.append(entity.toString());
    // Two entities with texts A and B give "entities: [A, B]"; with no entities the brackets stay
    // empty.
    return QStringLiteral("{\n    entities: [") + texts.join(QStringLiteral(", "))
        + QStringLiteral("],\n    ...\n}\n");
}

bool ReserveData::operator==(const ReserveData &other) const
{
    // Lists are equal when they have the same length and equal records at the same positions, so
    // the same records in another order count as a difference. An unset execution equals just
    // another unset one, not a default ExecutionData.
    return entities == other.entities && attachments == other.attachments && entityValues == other.entityValues
        && componentParams == other.componentParams && chains == other.chains && execution == other.execution
        && stages == other.stages && readOnlyAnswers == other.readOnlyAnswers
        && updatedFields == other.updatedFields && selectedChains == other.selectedChains
        && selectedQuestions == other.selectedQuestions && selectedComponents == other.selectedComponents
        && questions == other.questions && componentConditions == other.componentConditions
        && chainToChains == other.chainToChains && components == other.components && labels == other.labels
        && groupBys == other.groupBys && states == other.states && notificationLabels == other.notificationLabels
        && prefilledComponents == other.prefilledComponents;
}
