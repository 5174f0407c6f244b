/*
 * Saves and loads the parameters, entities, entity values and attachments that belong to the
 * components of an execution. On the way in, a record becomes a map of column names to values,
 * which insertRecords writes; on the way out, a table reader turns each row back into a record.
 * Parameters, entities and values exist in two shapes over the same table, a plain one and one
 * with server ids: plain records are widened with empty server ids before saving, and the fuller
 * row readers build on the plain ones. Entities and values are also grouped by component id, which
 * fixes the order in which they are returned.
 */
#include "ExecutionEntityTables.h"

#include "common/utils/JsonUtils.h"
#include "common/utils/ListUtils.h"
#include "storage/dao/JsonTextColumns.h"
#include "storage/dao/execution/ExecutionDaoSql.h"
#include "storage/database/ExecutionTableStatements.h"

#include <QDebug>
#include <QSqlQuery>

using namespace DaoQueries;
using namespace ExecutionDaoSql;
using namespace RowValues;

namespace {

// Empty objects store NULL; others their compact text as bytes, as the column always held them.
QVariant jsonObjectBytes(const QJsonObject &object)
{
    return object.isEmpty() ? QVariant(QVariant::ByteArray) : QVariant(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// An empty text is an empty object, without the warning that parsing it would log.
QJsonObject jsonObjectOf(const QSqlQuery &query, const char *column)
{
    const QString text = textOf(query, column);
    return text.isEmpty() ? QJsonObject() : jsonObjectFromString(text);
}

// Writes one parameters record as a row. The map holds the same keys whatever the record has set:
// absent optional parts are stored as NULL of the column's type, not left out. A column added here
// needs its counterpart in paramsFromRow, or in storedParamsFromRow when it is a server id.
QVariantMap paramsRow(const VaskComponentParamsData &params)
{
    QVariantMap row = binds({
        {"executionId", params.executionId},
        {"componentId", params.componentId},
        {"projectId", params.projectId},
        {"validationType", params.validationType.toString()},
        {"validationValue", jsonValueToString(params.validationValue)},
        {"validationComponentValue", jsonValueToString(params.validationComponentValue)},
        {"producedChainId", optionalOrNull(params.producedChainId, QVariant::Int)},
        {"inputType", params.inputType},
        {"errorMessage", params.errorMessage},
        {"fixedSize", params.fixedSize},
        {"isLocationManualInput", params.isLocationManualInput},
        {"collectionData",
         params.collectionData ? QVariant(compactJson(params.collectionData->toJson())) : QVariant(QVariant::String)},
        {"dateFrom", params.dateFilters.dateFrom},
        {"dateTo", params.dateFilters.dateTo},
        {"hintText", params.hintText},
        {"placeholder", params.placeholder},
        {"hasInputDimension", params.hasInputDimension},
        {"inputDimensionValue", params.inputDimensionValue},
        {"isSourceGallery", params.isSourceGallery},
        {"viewType", params.viewType},
        {"warning", jsonObjectBytes(params.warning)},
        {"confirm", jsonObjectBytes(params.confirm)},
        {"address", jsonObjectBytes(params.address)},
        {"sExecutionId", textOrNull(params.sExecutionId)},
        {"sActorId", textOrNull(params.sActorId)},
        {"sProjectId", textOrNull(params.sProjectId)},
        {"kbk", optionalOrNull(params.kbk, QVariant::String)},
        {"urn", optionalOrNull(params.urn, QVariant::String)},
        {"isSignRequired", params.isSignRequired},
        {"noConfirm", params.noConfirm},
        {"autostart", optionalOrNull(params.autostart, QVariant::Bool)},
        {"distanceFilter", optionalOrNull(params.distanceFilter, QVariant::Int)},
        {"forceSend", params.forceSend},
        {"documentFormats", QVariant(QVariant::String)},
        {"printForms", QVariant(QVariant::String)},
        {"withPrintForm", QVariant(QVariant::Bool)},
        {"colorSettings", QVariant(QVariant::String)},
    });
    // The three print columns are set together or stay NULL together. Settings whose withPrintForm
    // is false store false, not NULL, and that difference is how paramsFromRow tells them from no
    // settings at all.
    if (params.printSettings) {
        row[QStringLiteral("documentFormats")] = params.printSettings->formats;
        row[QStringLiteral("printForms")] = params.printSettings->printForms;
        row[QStringLiteral("withPrintForm")] = params.printSettings->withPrintForm;
    }
    if (params.colorSettings) {
        // The settings are kept as one JSON array in a text column. A set but empty list is
        // written as [], which paramsFromRow reads back as unset.
        QJsonArray settings;
        for (const ServerConditionalSettingData &setting : *params.colorSettings)
            settings.append(setting.toJson());
        row[QStringLiteral("colorSettings")] = compactJson(settings);
    }
    return row;
}

// Rebuilds the plain record, column by column, by the names paramsRow writes. The server ids are
// not read here; storedParamsFromRow adds them on top, so a new ordinary column needs reading in
// this one place for both shapes.
ComponentParamsData paramsFromRow(const QSqlQuery &query)
{
    ComponentParamsData params;
    params.executionId = intOf(query, "executionId");
    params.componentId = intOf(query, "componentId");
    params.projectId = intOf(query, "projectId");
    params.validationType = ValidationType::fromString(textOf(query, "validationType"));
    // Kept as text whatever the server sent; consumers compare it as text.
    params.validationValue = QJsonValue(textOf(query, "validationValue"));
    params.validationComponentValue = QJsonValue(textOf(query, "validationComponentValue"));
    // Optional columns go through optionalOf, the counterpart of optionalOrNull on the writing
    // side, so an unset value stays apart from a real one: autostart can be unset, false or true,
    // which a plain bool could not express.
    params.producedChainId = optionalOf<int>(query, "producedChainId");
    params.inputType = textOf(query, "inputType");
    params.errorMessage = textOf(query, "errorMessage");
    params.fixedSize = boolOf(query, "fixedSize");
    params.isLocationManualInput = boolOf(query, "isLocationManualInput");
    // A NULL or empty text gives an empty object, and the collection then stays unset, so
    // consumers can test for its presence.
    const QJsonObject collection = jsonObjectOf(query, "collectionData");
    if (!collection.isEmpty())
        params.collectionData = ServerCollectionData::fromJson(collection);
    params.dateFilters = DateFilters(textOf(query, "dateFrom"), textOf(query, "dateTo"));
    params.hintText = textOf(query, "hintText");
    params.placeholder = textOf(query, "placeholder");
    params.hasInputDimension = boolOf(query, "hasInputDimension");
    params.inputDimensionValue = textOf(query, "inputDimensionValue");
    params.isSourceGallery = boolOf(query, "isSourceGallery");
    params.viewType = textOf(query, "viewType");
    params.warning = jsonObjectOf(query, "warning");
    params.confirm = jsonObjectOf(query, "confirm");
    params.address = jsonObjectOf(query, "address");
    params.kbk = optionalOf<QString>(query, "kbk");
    params.urn = optionalOf<QString>(query, "urn");
    params.isSignRequired = boolOf(query, "isSignRequired");
    params.noConfirm = boolOf(query, "noConfirm");
    params.autostart = optionalOf<bool>(query, "autostart");
    params.distanceFilter = optionalOf<int>(query, "distanceFilter");
    params.forceSend = boolOf(query, "forceSend");
    // Tests the column for NULL before reading it as a bool, because a bool has only two states
    // and could not show that there were no print settings. The other two columns are not asked:
    // settings with empty formats and forms still count as present.
    if (!valueOf(query, "withPrintForm").isNull()) {
        params.printSettings = PrintFormsParams(textOf(query, "documentFormats"), textOf(query, "printForms"),
                                                boolOf(query, "withPrintForm"));
    }
    // The empty text is caught before parsing, for the same reason as in jsonObjectOf. An array
    // without entries leaves colorSettings unset.
    const QString colorText = textOf(query, "colorSettings");
    const QJsonArray colors = colorText.isEmpty() ? QJsonArray() : jsonArrayFromString(colorText);
    if (!colors.isEmpty())
        params.colorSettings = componentConditionsFromJson(colors);
    return params;
}

// Adds the three server ids to what paramsFromRow reads from the same row.
VaskComponentParamsData storedParamsFromRow(const QSqlQuery &query)
{
    return VaskComponentParamsData(paramsFromRow(query), textOf(query, "sExecutionId"), textOf(query, "sActorId"),
                                   textOf(query, "sProjectId"));
}

// An empty server id is stored as NULL. Such a row is found by its execution id, but not by a
// condition that compares sExecutionId with =.
QVariantMap entityRow(const VaskEntityData &entity)
{
    return binds({
        {"id", entity.id},
        {"componentId", entity.componentId},
        {"executionId", entity.executionId},
        {"name", entity.name},
        {"sExecutionId", textOrNull(entity.sExecutionId)},
    });
}

EntityData entityFromRow(const QSqlQuery &query)
{
    return EntityData(intOf(query, "id"), intOf(query, "componentId"), intOf(query, "executionId"),
                      textOf(query, "name"));
}

VaskEntityData storedEntityFromRow(const QSqlQuery &query)
{
    return VaskEntityData(entityFromRow(query), textOf(query, "sExecutionId"));
}

// Writes one entity value. The four columns of the complex value start as NULL and are filled
// below only when there is one, so a simple value stores just its code and value.
QVariantMap entityValueRow(const VaskEntityValueData &value)
{
    QVariantMap row = binds({
        {"id", value.id},
        {"entityId", value.entityId},
        {"componentId", value.componentId},
        {"executionId", value.executionId},
        {"name", value.name},
        {"entityName", value.entityName},
        {"position", value.position},
        {"isChecked", value.isChecked},
        {"code", value.code},
        {"value", value.value},
        {"valueGuid", QVariant(QVariant::String)},
        {"valueName", QVariant(QVariant::String)},
        {"valueXsdData", QVariant(QVariant::String)},
        {"valueObject", QVariant(QVariant::String)},
        {"sExecutionId", textOrNull(value.sExecutionId)},
    });
    // The whole complex value goes into valueObject, the column complexValueFromRow tries first.
    // The guid, name and xsd part are also stored in columns of their own; valueXsdData stays NULL
    // when the value has no xsd part.
    if (value.complexValue) {
        const ServerComplexEntityValueData complex = *value.complexValue;
        row[QStringLiteral("valueGuid")] = complex.guid;
        row[QStringLiteral("valueName")] = complex.name;
        if (complex.xsdData)
            row[QStringLiteral("valueXsdData")] = compactJson(complex.xsdData->toJson());
        row[QStringLiteral("valueObject")] = compactJson(complex.toJson());
    }
    return row;
}

EntityValueData entityValueFromRow(const QSqlQuery &query)
{
    // The id is handled as a QVariant and converted in place, so the conversion has to come before
    // the record is built from it.
    QVariant id = valueOf(query, "id");
    convertVariantToInt(id);
    return EntityValueData(id, intOf(query, "entityId"), intOf(query, "componentId"), intOf(query, "executionId"),
                           textOf(query, "name"), textOf(query, "entityName"), intOf(query, "position"),
                           boolOf(query, "isChecked"));
}

// The whole value is kept in valueObject; rows written before it was stored there have only the
// guid, the name and the xsd part.
boost::optional<ServerComplexEntityValueData> complexValueFromRow(const QSqlQuery &query)
{
    // An object with content is used alone, and the separate columns are then ignored. A change to
    // one of those columns without valueObject would therefore not show in the value that is read.
    const QJsonObject object = jsonObjectOf(query, "valueObject");
    if (!object.isEmpty())
        return ServerComplexEntityValueData::fromJson(object);
    // The xsd part decides whether a row of the older form has a complex value; the fields that
    // form did not keep are passed empty. With neither column filled the value is a simple one,
    // and the result is none.
    const QJsonObject xsd = jsonObjectOf(query, "valueXsdData");
    if (!xsd.isEmpty()) {
        return ServerComplexEntityValueData(textOf(query, "valueGuid"), textOf(query, "valueName"),
                                            ServerComplexEntityValueXsdData::fromJson(xsd), QVariant(), QString(),
                                            QString(), QString());
    }
    return boost::none;
}

VaskEntityValueData storedEntityValueFromRow(const QSqlQuery &query)
{
    return VaskEntityValueData(entityValueFromRow(query), textOf(query, "code"), textOf(query, "value"),
                               textOf(query, "sExecutionId"), complexValueFromRow(query));
}

QVariantMap attachmentRow(const AttachmentEntityData &attachment)
{
    return binds({
        {"id", attachment.id},
        {"url", attachment.url},
        {"executionId", attachment.executionId},
        {"componentId", attachment.componentId},
        {"entityValueId", attachment.entityValueId},
        {"sExecutionId", textOrNull(attachment.sExecutionId)},
        {"serverUrl", textOrNull(attachment.serverUrl)},
    });
}

// The constructor does not take the server address, so it is set afterwards; leaving that line out
// would lose the address on reading without any error.
AttachmentEntityData attachmentFromRow(const QSqlQuery &query)
{
    AttachmentEntityData attachment(valueOf(query, "id"), textOf(query, "url"), intOf(query, "executionId"),
                                    intOf(query, "componentId"), intOf(query, "entityValueId"),
                                    textOf(query, "sExecutionId"));
    attachment.serverUrl = textOf(query, "serverUrl");
    return attachment;
}

const TableReader<ComponentParamsData> parameters{QStringLiteral("componentparamsdata"),
                                                  QStringLiteral("Reading ComponentParamsData from local DB"),
                                                  paramsFromRow};
// Reads the table of parameters with the fuller row mapper. The stored readers copy table and
// warning from the plain ones, so each must stay below the reader it copies from, as
// initialisation follows the order in the file.
const TableReader<VaskComponentParamsData> storedParameters{parameters.table, parameters.warning, storedParamsFromRow};
const TableReader<EntityData> entities{QStringLiteral("entitydata"), QStringLiteral("Reading EntityData from local DB"),
                                       entityFromRow};
const TableReader<VaskEntityData> storedEntities{entities.table, entities.warning, storedEntityFromRow};
const TableReader<EntityValueData> entityValues{QStringLiteral("entityvaluedata"),
                                                QStringLiteral("Reading EntityValueData from local DB"),
                                                entityValueFromRow};
const TableReader<VaskEntityValueData> storedEntityValues{entityValues.table, entityValues.warning,
                                                          storedEntityValueFromRow};
const TableReader<AttachmentEntityData> attachments{QStringLiteral("attachmententitydata"),
                                                    QStringLiteral("Reading AttachmentEntityData from local DB"),
                                                    attachmentFromRow};

// One entity per component: a later row replaces an earlier one.
template<typename Entity>
QMap<int, Entity> byComponent(const QList<Entity> &rows)
{
    // Later means later in the order the rows were read. For component 7 with entity 1, component
    // 3 with entity 2 and component 7 with entity 3, the map holds 3 with entity 2 and 7 with
    // entity 3. Its values come out by rising component id.
    QMap<int, Entity> map;
    for (const Entity &row : rows)
        map.insert(row.componentId, row);
    return map;
}

// Every value of a component, the one read last first.
template<typename Value>
QMultiMap<int, Value> allByComponent(const QList<Value> &rows)
{
    // QMultiMap puts a newly inserted value ahead of those with an equal key. Rows A and B of
    // component 7 followed by C of component 3 come out of values() as C, B, A: components rising,
    // and within one component the reverse of the read order.
    QMultiMap<int, Value> map;
    for (const Value &row : rows)
        map.insert(row.componentId, row);
    return map;
}

// The records of an ordinary execution, as rows that carry no server ids.
template<typename Record, typename ToStored>
auto withoutServerIds(const QList<Record> &records, ToStored toStored)
{
    // The element type is whatever toStored returns. The call inside decltype is never run, so an
    // empty list is fine although first() needs an element; the result is then an empty list too.
    QList<decltype(toStored(records.first()))> stored;
    stored.reserve(records.size());
    for (const Record &record : records)
        stored.append(toStored(record));
    return stored;
}

} // namespace

// The overload that writes the table; the one for plain records ends here as well, so both are
// stored through paramsRow.
bool ExecutionEntityTables::saveComponentParams(const QList<VaskComponentParamsData> &params, bool replace)
{
    return insertRecords(ExecutionTableStatements::componentparamsdata, replace, parameters.table, params, paramsRow,
                  QStringLiteral("Inserting componentparamsdata"));
}

bool ExecutionEntityTables::saveComponentParams(const QList<ComponentParamsData> &params, bool replace)
{
    // The widened list has the element type of the other overload, so this call goes there and not
    // back to itself. The three empty server ids become NULL in paramsRow.
    return saveComponentParams(withoutServerIds(params, [](const ComponentParamsData &one) {
                                   return VaskComponentParamsData(one, QString(), QString(), QString());
                               }),
                               replace);
}

bool ExecutionEntityTables::saveEntities(const QList<VaskEntityData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::entitydata, replace, entities.table, rows, entityRow,
                  QStringLiteral("Inserting entitydata"));
}

bool ExecutionEntityTables::saveEntities(const ReserveData &reserve, bool replace)
{
    // Takes only the entities out of the reserve and gives them an empty server id, which
    // entityRow stores as NULL.
    return saveEntities(withoutServerIds(reserve.entities,
                                         [](const EntityData &entity) { return VaskEntityData(entity, QString()); }),
                        replace);
}

bool ExecutionEntityTables::saveEntityValues(const QList<VaskEntityValueData> &values, bool replace)
{
    return insertRecords(ExecutionTableStatements::entityvaluedata, replace, entityValues.table, values, entityValueRow,
                  QStringLiteral("Inserting entityvaluedata"));
}

bool ExecutionEntityTables::saveEntityValues(const QList<EntityValueData> &values, bool replace)
{
    // A plain value has no code, text value or complex value, so these are passed empty. The row
    // then has NULL in the four complex columns and in sExecutionId.
    return saveEntityValues(withoutServerIds(values, [](const EntityValueData &value) {
                                return VaskEntityValueData(value, QString(), QString(), QString(), boost::none);
                            }),
                            replace);
}

bool ExecutionEntityTables::saveAttachmentEntities(const QList<AttachmentEntityData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::attachmententitydata, replace, attachments.table, rows, attachmentRow,
                  QStringLiteral("Inserting attachmententitydata"));
}

QList<ComponentParamsData> ExecutionEntityTables::getComponentParamsByExecution(int executionId) const
{
    // Filters by the local execution id alone, so rows with and without a server id are both
    // returned, in the plain shape that leaves the server ids out.
    return byExecution(parameters, executionId);
}

QList<ComponentParamsData> ExecutionEntityTables::getComponentParamsByExecutionAndComponent(int executionId,
                                                                                            int componentId) const
{
    return parameters.where(QStringLiteral("executionId=:executionId AND componentId=:componentId"),
                            binds({{"executionId", executionId}, {"componentId", componentId}}));
}

QList<ComponentParamsData> ExecutionEntityTables::getComponentParamsForComponents(int executionId,
                                                                                  const QList<int> &componentIds) const
{
    // The execution id is passed first because its mark stands first in the condition; the
    // component ids then fill the bracket left open at the end.
    return parameters.whereIn(QStringLiteral("executionId=? AND componentId IN ("), {executionId},
                              intsToVariants(componentIds));
}

QList<VaskComponentParamsData> ExecutionEntityTables::getComponentParamsByExecutionAndSId(int executionId,
                                                                                          const QString &sExecutionId) const
{
    // Needs both ids to match. Rows saved through the plain overload have NULL in sExecutionId and
    // are not found here, because NULL equals nothing in SQL.
    return byExecutionAndSId(storedParameters, executionId, sExecutionId);
}

QList<EntityData> ExecutionEntityTables::getEntitiesByExecution(int executionId) const
{
    // Going through the map does two things: it leaves one entity per component, the last one
    // read, and it orders the result by component id.
    return byComponent(byExecution(entities, executionId)).values();
}

QMap<int, EntityData> ExecutionEntityTables::getEntitiesForComponents(int executionId, const QList<int> &componentIds) const
{
    // Components without a stored entity are missing from the map, so callers should look a
    // component up with contains or value; operator[] on a map that is not const would insert a
    // default entity.
    return byComponent(
        entities.whereIn(QStringLiteral("executionId=? AND componentId IN ("), {executionId}, intsToVariants(componentIds)));
}

QMap<int, VaskEntityData> ExecutionEntityTables::getEntitiesBySIdForComponents(const QString &sExecutionId,
                                                                               const QList<int> &componentIds) const
{
    // Here the server's execution id stands in the condition instead of the local one, so the
    // leading positional value is a text. The stored reader is used, so the server id is in the
    // result.
    return byComponent(storedEntities.whereIn(QStringLiteral("sExecutionId=? AND componentId IN ("), {sExecutionId},
                                              intsToVariants(componentIds)));
}

QList<VaskEntityData> ExecutionEntityTables::getEntitiesByExecutionAndSId(int executionId, const QString &sExecutionId) const
{
    // Both ids must match, and then the same reduction as in getEntitiesByExecution leaves one
    // entity per component.
    return byComponent(byExecutionAndSId(storedEntities, executionId, sExecutionId)).values();
}

QList<EntityValueData> ExecutionEntityTables::getEntityValuesByExecution(int executionId) const
{
    // Unlike entities, all values of a component are kept. The list runs by rising component id,
    // and within a component it starts with the value read last, so it is not the order of their
    // position field.
    return allByComponent(byExecution(entityValues, executionId)).values();
}

QMultiMap<int, VaskEntityValueData> ExecutionEntityTables::getEntityValuesForComponents(int executionId,
                                                                                        const QList<int> &componentIds) const
{
    // Selects by the local execution id but reads the stored shape, so the code, the text value
    // and the complex value come along, which the plain EntityValueData reader would leave out.
    return allByComponent(storedEntityValues.whereIn(QStringLiteral("executionId=? AND componentId IN ("),
                                                     {executionId}, intsToVariants(componentIds)));
}

QMultiMap<int, VaskEntityValueData> ExecutionEntityTables::getEntityValuesBySIdForComponents(
    const QString &sExecutionId, const QList<int> &componentIds) const
{
    // The same grouping as getEntityValuesForComponents, with the rows chosen by the server's
    // execution id instead.
    return allByComponent(storedEntityValues.whereIn(QStringLiteral("sExecutionId=? AND componentId IN ("),
                                                     {sExecutionId}, intsToVariants(componentIds)));
}

QList<VaskEntityValueData> ExecutionEntityTables::getEntityValuesByExecutionAndSId(int executionId,
                                                                                   const QString &sExecutionId) const
{
    // Keeps all matching values, in the order allByComponent gives them; rows without a server id
    // do not match.
    return allByComponent(byExecutionAndSId(storedEntityValues, executionId, sExecutionId)).values();
}

QList<AttachmentEntityData> ExecutionEntityTables::getAttachmentEntitiesByExecution(int executionId) const
{
    // Attachments have a single record shape, so this same reader serves the server executions
    // too. The rows are returned as they were read, without grouping by component.
    return byExecution(attachments, executionId);
}

QList<AttachmentEntityData> ExecutionEntityTables::getAttachmentEntitiesByExecutionAndSId(int executionId,
                                                                                          const QString &sExecutionId) const
{
    return byExecutionAndSId(attachments, executionId, sExecutionId);
}

QList<AttachmentEntityData> ExecutionEntityTables::getAttachmentEntitiesByComponentAndValue(int executionId, int componentId,
                                                                                            const QVariant &entityValueId) const
{
    // The three conditions must hold together. An entityValueId that binds NULL finds nothing, not
    // even rows where the column is NULL, as = is not true for NULL.
    return attachments.where(
        QStringLiteral("executionId=:executionId AND componentId=:componentId AND entityValueId=:entityValueId"),
        binds({{"executionId", executionId}, {"componentId", componentId}, {"entityValueId", entityValueId}}));
}

QList<AttachmentEntityData> ExecutionEntityTables::getAttachmentEntitiesByValueAndComponent(int executionId, int componentId,
                                                                                            const QVariant &entityValueId) const
{
    // The conditions are those of getAttachmentEntitiesByComponentAndValue in another order, which
    // does not affect what AND selects. The same arguments therefore choose the same rows, and a
    // change to one condition belongs in both methods.
    return attachments.where(
        QStringLiteral("executionId=:executionId AND entityValueId=:entityValueId AND componentId=:componentId"),
        binds({{"executionId", executionId}, {"componentId", componentId}, {"entityValueId", entityValueId}}));
}
