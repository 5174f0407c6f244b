/*
 * Builds a submission's content from its separate parts and compares two such contents. Both work
 * on the complete set of fields, so a new field needs its declaration, a constructor parameter, an
 * initializer and a term in the comparison. If the last is forgotten, two contents that differ in
 * that field alone count as equal. No links between rows are checked here; the lists are stored as
 * they are given.
 */
#include "model/content/VaskReserveData.h"

// The optionals are taken by value and moved into place, while the lists come by const reference
// and are copied, which in Qt shares the data until one side changes it. The initializers stand in
// the order of the fields, the order in which C++ runs them in any case.
VaskReserveData::VaskReserveData(
    const QList<VaskEntityData> &entities, const QList<AttachmentEntityData> &attachments,
    const QList<VaskEntityValueData> &entityValues, const QList<VaskComponentParamsData> &componentParams,
    const QList<ChainData> &chains, boost::optional<ExecutionData> execution, const QList<StageData> &stages,
    const QList<ReadOnlyAnswerData> &readOnlyAnswers, boost::optional<UpdatedFieldsData> updatedFields,
    const QList<SelectedChainData> &selectedChains, const QList<SelectedQuestionData> &selectedQuestions,
    const QList<SelectedComponentData> &selectedComponents, const QList<QuestionData> &questions,
    const QList<ComponentConditionData> &componentConditions, const QList<ChainToChainData> &chainToChains,
    const QList<ComponentData> &components, const QList<LabelData> &labels, const QList<GroupByData> &groupBys,
    const QList<StateData> &states, const QList<NotificationLabelData> &notificationLabels,
    const QList<PrefilledComponentData> &prefilledComponents,
    boost::optional<QList<ServerVariableData>> processVariables,
    boost::optional<QList<ServerVariableData>> transferVariables, int standardEntityId,
    boost::optional<QString> docId, bool required, const QString &guid, bool canPerform, const QString &name,
    const QString &type, int executionId, const QString &sExecutionId)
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
    , processVariables(std::move(processVariables))
    , transferVariables(std::move(transferVariables))
    , standardEntityId(standardEntityId)
    , docId(std::move(docId))
    , required(required)
    , guid(guid)
    , canPerform(canPerform)
    , name(name)
    , type(type)
    , executionId(executionId)
    , sExecutionId(sExecutionId)
{
}

// The lists are compared row by row in order, so the same rows in another order make the contents
// unequal. The local executionId counts too: a content with 0 differs from its own copy once that
// copy has been given, say, 12.
bool VaskReserveData::operator==(const VaskReserveData &other) const
{
    // The chain of && stops at the first difference. An optional equals another when both are
    // unset or both hold equal values, so an unset processVariables does not equal an empty list.
    return entities == other.entities && attachments == other.attachments && entityValues == other.entityValues
        && componentParams == other.componentParams && chains == other.chains && execution == other.execution
        && stages == other.stages && readOnlyAnswers == other.readOnlyAnswers
        && updatedFields == other.updatedFields && selectedChains == other.selectedChains
        && selectedQuestions == other.selectedQuestions && selectedComponents == other.selectedComponents
        && questions == other.questions && componentConditions == other.componentConditions
        && chainToChains == other.chainToChains && components == other.components && labels == other.labels
        && groupBys == other.groupBys && states == other.states && notificationLabels == other.notificationLabels
        && prefilledComponents == other.prefilledComponents && processVariables == other.processVariables
        && transferVariables == other.transferVariables && standardEntityId == other.standardEntityId
        && docId == other.docId && required == other.required && guid == other.guid
        && canPerform == other.canPerform && name == other.name && type == other.type
        && executionId == other.executionId && sExecutionId == other.sExecutionId;
}
