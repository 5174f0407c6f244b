/*
 * Takes the whole execution reply apart into typed lists plus two single objects, the execution
 * header and the updated fields. One template does the work for most lists, and the named list
 * functions are thin wrappers that fix its record type. The colour settings have no key of their
 * own at the top level; they are gathered in a second pass over the project component parameters.
 * Reading reports no errors: missing parts come out empty or with default values.
 */
#include "ServerReserveData.h"

namespace {

// Works for a type with a static fromJson that takes a JSON object. The result has one record for
// each element, in order: an object followed by null gives two records, the second read from an
// empty object. Callers therefore can't take the list size as a count of valid entries.
template<typename Record>
QList<Record> recordsFromJson(const QJsonArray &array)
{
    QList<Record> records;
    records.reserve(array.size());
    for (const QJsonValue &element : array)
        records.append(Record::fromJson(element.toObject()));
    return records;
}

// A missing key and a value that is no array both give an empty array, so callers need no check of
// their own. The key must be a zero-terminated Latin-1 text, as with the literals used here.
QJsonArray arrayOf(const QJsonObject &json, const char *key)
{
    return json.value(QLatin1String(key)).toArray();
}

} // namespace

ServerReserveData::ServerReserveData(const QList<ServerEntityData> &entities,
                                     const QList<ServerReserveAttachmentData> &attachments,
                                     const QList<ServerProjectComponentParamsData> &projectComponentParams,
                                     const QList<ServerChainData> &questionChains, const ServerExecutionData &execution,
                                     const QList<ServerStageData> &stages, const QList<ServerAnswersData> &answers,
                                     const QList<ServerReadOnlyAnswerData> &readOnlyAnswers,
                                     const ServerUpdatedFieldsData &updatedFields,
                                     const QVector<ServerSelectedChainData> &selectedChains,
                                     const QList<ServerConditionalSettingData> &producedChainColorSettings,
                                     const QList<ServerProjectComponentParamsData> &selectedComponentParams,
                                     const QList<ServerPrefilledComponentData> &prefilledComponents)
    : entities(entities)
    , attachments(attachments)
    , projectComponentParams(projectComponentParams)
    , questionChains(questionChains)
    , execution(execution)
    , stages(stages)
    , answers(answers)
    , readOnlyAnswers(readOnlyAnswers)
    , updatedFields(updatedFields)
    , selectedChains(selectedChains)
    , producedChainColorSettings(producedChainColorSettings)
    , selectedComponentParams(selectedComponentParams)
    , prefilledComponents(prefilledComponents)
{
}

ServerReserveData ServerReserveData::fromJson(const QJsonObject &json)
{
    // Starts from a default reply and fills it by field name, which avoids matching thirteen
    // constructor arguments by position. The steps read only the JSON and not each other's
    // results, so their order is free.
    ServerReserveData reply;
    reply.entities = entitiesFromJson(arrayOf(json, "entities"));
    reply.attachments = attachmentsFromJson(arrayOf(json, "attachments"));
    reply.projectComponentParams = projectComponentParamsFromJson(arrayOf(json, "project_component_params"));
    reply.questionChains = questionChainsFromJson(arrayOf(json, "question_chains"));
    reply.execution = ServerExecutionData::fromJson(json.value(QLatin1String("execution")).toObject());
    reply.stages = stagesFromJson(arrayOf(json, "stages"));
    reply.answers = answersFromJson(arrayOf(json, "answers"));
    // These top-level answers are separate from the ones inside the execution header, which come
    // from its own "readOnlyAnswers" key. Nothing here merges the two lists, and the same goes for
    // the selected chains below.
    reply.readOnlyAnswers = readOnlyAnswersFromJson(arrayOf(json, "read_only_answers"));
    reply.updatedFields = ServerUpdatedFieldsData::fromJson(json.value(QLatin1String("updated_fields")).toObject());
    reply.selectedChains = selectedChainsFromJson(arrayOf(json, "selected_chains"));
    reply.prefilledComponents = prefilledComponentsFromJson(arrayOf(json, "prefilled_components"));
    // Gets the whole reply rather than one array, because the function picks out the parameters
    // array itself.
    reply.producedChainColorSettings = producedChainColorSettingsFromJson(json);
    // Same record type and reader as "project_component_params", but kept in its own list, and its
    // entries add nothing to the colour settings.
    reply.selectedComponentParams = projectComponentParamsFromJson(arrayOf(json, "selected_component_params"));
    return reply;
}

bool ServerReserveData::operator==(const ServerReserveData &other) const
{
    // List comparison depends on order, so two replies with the same records in a different
    // sequence are unequal. A new field has to be added here as well, or replies that differ in it
    // would compare equal.
    return entities == other.entities && attachments == other.attachments
        && projectComponentParams == other.projectComponentParams && questionChains == other.questionChains
        && execution == other.execution && stages == other.stages && answers == other.answers
        && readOnlyAnswers == other.readOnlyAnswers && updatedFields == other.updatedFields
        && selectedChains == other.selectedChains && producedChainColorSettings == other.producedChainColorSettings
        && selectedComponentParams == other.selectedComponentParams
        && prefilledComponents == other.prefilledComponents;
}

QList<ServerEntityData> entitiesFromJson(const QJsonArray &array)
{
    return recordsFromJson<ServerEntityData>(array);
}

QList<ServerReserveAttachmentData> attachmentsFromJson(const QJsonArray &array)
{
    return recordsFromJson<ServerReserveAttachmentData>(array);
}

// Serves two keys of the reply, so a change here affects both the project and the selected
// component parameters.
QList<ServerProjectComponentParamsData> projectComponentParamsFromJson(const QJsonArray &array)
{
    return recordsFromJson<ServerProjectComponentParamsData>(array);
}

QList<ServerChainData> questionChainsFromJson(const QJsonArray &array)
{
    return recordsFromJson<ServerChainData>(array);
}

QList<ServerStageData> stagesFromJson(const QJsonArray &array)
{
    return recordsFromJson<ServerStageData>(array);
}

QList<ServerAnswersData> answersFromJson(const QJsonArray &array)
{
    return recordsFromJson<ServerAnswersData>(array);
}

QList<ServerPrefilledComponentData> prefilledComponentsFromJson(const QJsonArray &array)
{
    return recordsFromJson<ServerPrefilledComponentData>(array);
}

QList<ServerConditionalSettingData> producedChainColorSettingsFromJson(const QJsonObject &reply)
{
    QList<ServerConditionalSettingData> settings;
    // Reads the raw elements again instead of the parsed parameter records. The settings of the
    // different components end up in one list, in the order of the array; without that array the
    // list is empty.
    for (const QJsonValue &element : arrayOf(reply, "project_component_params"))
        settings.append(projectParamColorSettingsFromJson(element.toObject()));
    return settings;
}
