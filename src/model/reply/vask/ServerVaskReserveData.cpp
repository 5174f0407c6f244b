/*
 * Builds the record of a whole reply from its JSON object. fromJson walks the top-level keys and
 * passes each section to the parser of its type, with arrayOf and variablesFromJson smoothing over
 * missing or wrongly typed arrays. No section depends on another and none can stop the parse, so a
 * damaged section shows up as empty or default values, not as an error. Just the two variable
 * lists and the document id remember whether their key was sent.
 */
#include "model/reply/vask/ServerVaskReserveData.h"

#include "model/reply/ServerReserveData.h"

#include <QJsonArray>

namespace {

// A missing key, null or any other non-array value gives an empty array, so callers can loop over
// the result without a check.
QJsonArray arrayOf(const QJsonObject &json, const char *key)
{
    return json.value(QLatin1String(key)).toArray();
}

// Present whenever the key is, even as null: the platform tells "no variables" from "not sent".
boost::optional<QList<ServerVariableData>> variablesFromJson(const QJsonObject &json, const char *key)
{
    // The undefined test has to come before toArray, which would turn a missing key into an empty
    // array too. So {} gives none, a null value gives a present empty list, and [5] gives one
    // variable read from an empty object.
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined())
        return boost::none;
    QList<ServerVariableData> variables;
    for (const QJsonValue &element : value.toArray())
        variables.append(ServerVariableData::fromJson(element.toObject()));
    return variables;
}

} // namespace

// Several neighbouring parameters share a type: the process and transfer variables, and the
// project and selected component parameters. Swapping such a pair still compiles, so keep the
// order of the declaration. The optionals are taken by value to be moved into place.
ServerVaskReserveData::ServerVaskReserveData(
    const QList<ServerVaskStageData> &stages, const ServerVaskExecutionData &execution,
    const QList<ServerEntityData> &entities, const QList<ServerReserveAttachmentData> &attachments,
    const ServerVaskUpdatedFieldsData &updatedFields, const QList<ServerChainData> &questionChains,
    const QVector<ServerSelectedChainData> &selectedChains, const QList<ServerReadOnlyAnswerData> &readOnlyAnswers,
    const QList<ServerConditionalSettingData> &producedChainColorSettings,
    boost::optional<QList<ServerVariableData>> processVariables,
    boost::optional<QList<ServerVariableData>> transferVariables,
    const QList<ServerPrefilledComponentData> &prefilledComponents,
    const QList<ServerVaskProjectComponentParams> &projectComponentParams,
    const QList<ServerVaskProjectComponentParams> &selectedComponentParams, int standardEntityId,
    boost::optional<QString> docId, bool required, const QString &guid, bool canPerform, const QString &name,
    const QString &type)
    : stages(stages)
    , execution(execution)
    , entities(entities)
    , attachments(attachments)
    , updatedFields(updatedFields)
    , questionChains(questionChains)
    , selectedChains(selectedChains)
    , readOnlyAnswers(readOnlyAnswers)
    , producedChainColorSettings(producedChainColorSettings)
    , processVariables(std::move(processVariables))
    , transferVariables(std::move(transferVariables))
    , prefilledComponents(prefilledComponents)
    , projectComponentParams(projectComponentParams)
    , selectedComponentParams(selectedComponentParams)
    , standardEntityId(standardEntityId)
    , docId(std::move(docId))
    , required(required)
    , guid(guid)
    , canPerform(canPerform)
    , name(name)
    , type(type)
{
}

ServerVaskReserveData ServerVaskReserveData::fromJson(const QJsonObject &json)
{
    // Starts from the defaults and assigns by name, so an optional whose key is missing simply
    // stays absent.
    ServerVaskReserveData reply;
    // An element that is not an object is still appended, as a stage read from an empty object, so
    // the list is as long as the array.
    for (const QJsonValue &element : arrayOf(json, "stages"))
        reply.stages.append(ServerVaskStageData::fromJson(element.toObject()));
    reply.execution = ServerVaskExecutionData::fromJson(json.value(QLatin1String("execution")).toObject());
    reply.entities = entitiesFromJson(arrayOf(json, "entities"));
    reply.attachments = attachmentsFromJson(arrayOf(json, "attachments"));
    reply.updatedFields =
        ServerVaskUpdatedFieldsData::fromJson(json.value(QLatin1String("updated_fields")).toObject());
    reply.questionChains = questionChainsFromJson(arrayOf(json, "question_chains"));
    reply.selectedChains = selectedChainsFromJson(arrayOf(json, "selected_chains"));
    reply.readOnlyAnswers = readOnlyAnswersFromJson(arrayOf(json, "read_only_answers"));
    // Unlike its neighbours this parser gets the whole reply object, not one array, and looks up
    // what it needs itself.
    reply.producedChainColorSettings = projectComponentConditionsFromJson(json);
    reply.processVariables = variablesFromJson(json, "process_variables");
    reply.transferVariables = variablesFromJson(json, "transfer_variables");
    reply.prefilledComponents = prefilledComponentsFromJson(arrayOf(json, "prefilled_components"));
    // Both lists use the same converter, which keeps the project id as a text and leaves the
    // integer one at 0.
    reply.projectComponentParams = vaskProjectComponentParamsFromJson(arrayOf(json, "project_component_params"));
    reply.selectedComponentParams = vaskProjectComponentParamsFromJson(arrayOf(json, "selected_component_params"));
    // With -1 as the fallback, a sent 0 stays distinct from a missing key. A text such as "12" is
    // not converted and gives -1 as well.
    reply.standardEntityId = json.value(QLatin1String("standard_entity_id")).toInt(-1);
    // toString yields an empty text for null and for numbers, so "doc_id": 12 makes the id present
    // but empty; only a missing key leaves it absent.
    const QJsonValue docId = json.value(QLatin1String("doc_id"));
    if (!docId.isUndefined())
        reply.docId = docId.toString();
    reply.required = json.value(QLatin1String("required")).toBool(false);
    reply.guid = json.value(QLatin1String("guid")).toString();
    // Only a JSON true gives true; 1 or "true" falls back to false.
    reply.canPerform = json.value(QLatin1String("can_perform")).toBool(false);
    reply.name = json.value(QLatin1String("name")).toString();
    reply.type = json.value(QLatin1String("type")).toString();
    return reply;
}

bool ServerVaskReserveData::operator==(const ServerVaskReserveData &other) const
{
    // Lists are compared element by element, so the same stages in another order are unequal. An
    // absent optional differs from a present empty one, which keeps "not sent" apart from "sent
    // empty".
    return stages == other.stages && execution == other.execution && entities == other.entities
        && attachments == other.attachments && updatedFields == other.updatedFields
        && questionChains == other.questionChains && selectedChains == other.selectedChains
        && readOnlyAnswers == other.readOnlyAnswers && producedChainColorSettings == other.producedChainColorSettings
        && processVariables == other.processVariables && transferVariables == other.transferVariables
        && prefilledComponents == other.prefilledComponents && projectComponentParams == other.projectComponentParams
        && selectedComponentParams == other.selectedComponentParams && standardEntityId == other.standardEntityId
        && docId == other.docId && required == other.required && guid == other.guid
        && canPerform == other.canPerform && name == other.name && type == other.type;
}
