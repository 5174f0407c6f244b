#include "ExecutionDao.h"

#include "storage/dao/SqlTransaction.h"
#include "common/utils/JsonUtils.h"
#include "common/constants/DatabaseNames.h"
#include "common/utils/ListUtils.h"
#include "storage/dao/AnswerRows.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/JsonTextColumns.h"
#include "storage/dao/RowValues.h"
#include "storage/database/ExecutionTableStatements.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using namespace DaoQueries;
using namespace RowValues;

namespace {

// The header of an execution without a server id is stored under this one.
const QString noServerId = QStringLiteral("-");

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

QVariantMap byExecutionBinds(int executionId)
{
    return binds({{"executionId", executionId}});
}

QVariantMap byExecutionAndSIdBinds(int executionId, const QString &sExecutionId)
{
    return binds({{"executionId", executionId}, {"sExecutionId", sExecutionId}});
}

QString readingFailure(const QString &head, const QVariant &value)
{
    return head + QLatin1Char(' ') + value.toString() + QStringLiteral(" from local DB");
}

// --- Header and structure rows ---

QVariantMap executionRow(const ExecutionData &execution)
{
    return binds({
        {"id", execution.id},
        {"issueTaskId", execution.issueTaskId},
        {"stageId", execution.stageId},
        {"projectId", execution.projectId},
        {"actorId", execution.actorId},
        {"firstChainId", execution.firstChainId},
        {"firstAnsweredChainId", execution.firstAnsweredChainId},
        {"isStale", execution.isStale},
        {"isReadyToSend", execution.isReadyToSend},
        {"backup", execution.backup},
        {"sId", execution.sId.isEmpty() ? noServerId : execution.sId},
        {"status", execution.status},
        {"createdAt", execution.createdAt},
        {"sActorId", execution.sActorId},
        {"sProjectId", execution.sProjectId},
        {"completedAt", execution.completedAt},
        {"rollbackable", execution.rollbackable},
        {"isCanCancel", execution.isCanCancel},
        {"standardEntityId", execution.standardEntityId},
        {"isReadyToSendAt", optionalOrNull(execution.isReadyToSendAt, QVariant::LongLong)},
    });
}

ExecutionData executionFromRow(const QSqlQuery &query)
{
    return ExecutionData(intOf(query, "id"), intOf(query, "issueTaskId"), intOf(query, "stageId"),
                         intOf(query, "projectId"), intOf(query, "actorId"), intOf(query, "firstChainId"),
                         intOf(query, "firstAnsweredChainId"), boolOf(query, "isStale"),
                         boolOf(query, "isReadyToSend"), textOf(query, "sId"), boolOf(query, "backup"),
                         textOf(query, "status"), textOf(query, "createdAt"), textOf(query, "sActorId"),
                         textOf(query, "sProjectId"), int64Of(query, "completedAt"), boolOf(query, "rollbackable"),
                         boolOf(query, "isCanCancel"), intOf(query, "standardEntityId"),
                         optionalOf<qint64>(query, "isReadyToSendAt"));
}

QVariantMap stageRow(const StageData &stage)
{
    return binds({
        {"id", stage.id},
        {"name", stage.name},
        {"issueTypeId", stage.issueTypeId},
        {"kind", stage.kind},
        {"state", stage.state},
        {"deadline", optionalOrNull(stage.deadline, QVariant::String)},
        {"platform", stage.platform},
    });
}

QVariantMap chainRow(const ChainData &chain)
{
    return binds({
        {"id", chain.id},
        {"name", chain.name},
        {"stageId", chain.stageId},
        {"position", chain.position},
        {"executionId", chain.executionId},
        {"viewType", chain.viewType},
        {"color", chain.color},
        {"shuffleType", chain.shuffleType.toString()},
        {"sExecutionId", textOrNull(chain.sExecutionId)},
    });
}

ChainData chainFromRow(const QSqlQuery &query)
{
    return ChainData(intOf(query, "id"), textOf(query, "name"), intOf(query, "stageId"), intOf(query, "position"),
                     intOf(query, "executionId"), textOf(query, "viewType"), textOf(query, "color"),
                     ShuffleType::fromString(textOf(query, "shuffleType")), textOf(query, "sExecutionId"));
}

QVariantMap chainToChainRow(const ChainToChainData &link)
{
    return binds({
        {"id", link.id},
        {"currentChainId", link.currentChainId},
        {"nextChainId", link.nextChainId},
        {"conditionString", link.conditionString},
        {"position", link.position},
        {"executionId", link.executionId},
        {"sExecutionId", textOrNull(link.sExecutionId)},
    });
}

ChainToChainData chainToChainFromRow(const QSqlQuery &query)
{
    return ChainToChainData(intOf(query, "id"), intOf(query, "currentChainId"), intOf(query, "nextChainId"),
                            textOf(query, "conditionString"), intOf(query, "position"), intOf(query, "executionId"),
                            textOf(query, "sExecutionId"));
}

QVariantMap questionRow(const QuestionData &question)
{
    return binds({
        {"id", question.id},
        {"title", question.title},
        {"description", question.description},
        {"position", question.position},
        {"chainId", question.chainId},
        {"stageId", question.stageId},
        {"executionId", question.executionId},
        {"questionChainId", question.questionChainId},
        {"name", optionalOrNull(question.name, QVariant::String)},
        {"sExecutionId", textOrNull(question.sExecutionId)},
    });
}

QuestionData questionFromRow(const QSqlQuery &query)
{
    return QuestionData(intOf(query, "id"), textOf(query, "title"), textOf(query, "description"),
                        intOf(query, "position"), intOf(query, "chainId"), intOf(query, "stageId"),
                        intOf(query, "executionId"), intOf(query, "questionChainId"),
                        optionalOf<QString>(query, "name"), textOf(query, "sExecutionId"));
}

QVariantMap componentRow(const ComponentData &component)
{
    const bool hasPoint = component.coordinates.size() > 1;
    return binds({
        {"id", component.id},
        {"componentType", component.componentType.toString()},
        {"position", component.position},
        {"header", component.header},
        {"isRequired", component.isRequired},
        {"isVisible", component.isVisible},
        {"isNeedGeo", component.isNeedGeo},
        {"permission", component.permission.toString()},
        {"chainId", component.chainId},
        {"stageId", component.stageId},
        {"questionId", component.questionId},
        {"executionId", component.executionId},
        {"coordX", hasPoint ? QVariant(component.coordinates.at(0)) : QVariant(QVariant::Double)},
        {"coordY", hasPoint ? QVariant(component.coordinates.at(1)) : QVariant(QVariant::Double)},
        {"notificationLabelPosition",
         component.notificationLabelPosition >= 0 ? QVariant(component.notificationLabelPosition)
                                                  : QVariant(QVariant::Int)},
        {"code", joinByComma(component.code)},
        {"sExecutionId", textOrNull(component.sExecutionId)},
    });
}

ComponentData componentFromRow(const QSqlQuery &query)
{
    const QVector<double> coordinates = {valueOf(query, "coordX").toDouble(), valueOf(query, "coordY").toDouble()};
    return ComponentData(intOf(query, "id"), ComponentType::fromString(textOf(query, "componentType")),
                         intOf(query, "position"), textOf(query, "header"), boolOf(query, "isRequired"),
                         boolOf(query, "isVisible"), boolOf(query, "isNeedGeo"),
                         ComponentPermission::fromString(textOf(query, "permission")), intOf(query, "chainId"),
                         intOf(query, "stageId"), intOf(query, "questionId"), intOf(query, "executionId"),
                         coordinates, intOf(query, "notificationLabelPosition"),
                         splitByComma(textOf(query, "code")), textOf(query, "sExecutionId"));
}

QVariantMap conditionRow(const ComponentConditionData &condition)
{
    return binds({
        {"id", condition.id},
        {"executionId", condition.executionId},
        {"questionComponentId", condition.questionComponentId},
        {"conditionString", condition.conditionString},
        {"settingsString", condition.settingsString},
        {"type", condition.type},
        {"color", condition.color},
        {"image", condition.image},
        {"imageCode", condition.imageCode},
        {"sExecutionId", textOrNull(condition.sExecutionId)},
    });
}

ComponentConditionData conditionFromRow(const QSqlQuery &query)
{
    return ComponentConditionData(intOf(query, "id"), intOf(query, "executionId"),
                                  intOf(query, "questionComponentId"), textOf(query, "conditionString"),
                                  textOf(query, "settingsString"), textOf(query, "type"), textOf(query, "color"),
                                  textOf(query, "image"), textOf(query, "imageCode"),
                                  textOf(query, "sExecutionId"));
}

// --- Parameters, entities, entity values, attachments ---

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
    if (params.printSettings) {
        row[QStringLiteral("documentFormats")] = params.printSettings->formats;
        row[QStringLiteral("printForms")] = params.printSettings->printForms;
        row[QStringLiteral("withPrintForm")] = params.printSettings->withPrintForm;
    }
    if (params.colorSettings) {
        QJsonArray settings;
        for (const ServerConditionalSettingData &setting : *params.colorSettings)
            settings.append(setting.toJson());
        row[QStringLiteral("colorSettings")] = compactJson(settings);
    }
    return row;
}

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
    params.producedChainId = optionalOf<int>(query, "producedChainId");
    params.inputType = textOf(query, "inputType");
    params.errorMessage = textOf(query, "errorMessage");
    params.fixedSize = boolOf(query, "fixedSize");
    params.isLocationManualInput = boolOf(query, "isLocationManualInput");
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
    if (!valueOf(query, "withPrintForm").isNull()) {
        params.printSettings = PrintFormsParams(textOf(query, "documentFormats"), textOf(query, "printForms"),
                                                boolOf(query, "withPrintForm"));
    }
    const QString colorText = textOf(query, "colorSettings");
    const QJsonArray colors = colorText.isEmpty() ? QJsonArray() : jsonArrayFromString(colorText);
    if (!colors.isEmpty())
        params.colorSettings = componentConditionsFromJson(colors);
    return params;
}

VaskComponentParamsData storedParamsFromRow(const QSqlQuery &query)
{
    return VaskComponentParamsData(paramsFromRow(query), textOf(query, "sExecutionId"), textOf(query, "sActorId"),
                                   textOf(query, "sProjectId"));
}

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
    const QJsonObject object = jsonObjectOf(query, "valueObject");
    if (!object.isEmpty())
        return ServerComplexEntityValueData::fromJson(object);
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
    });
}

AttachmentEntityData attachmentFromRow(const QSqlQuery &query)
{
    return AttachmentEntityData(valueOf(query, "id"), textOf(query, "url"), intOf(query, "executionId"),
                                intOf(query, "componentId"), intOf(query, "entityValueId"),
                                textOf(query, "sExecutionId"));
}

// --- Labels and grouping ---

QVariantMap labelRow(const LabelData &label)
{
    return binds({
        {"executionId", label.executionId},
        {"chainId", label.chainId},
        {"position", label.position},
        {"questionComponentId", label.questionComponentId},
        {"type", label.type},
        {"prefix", label.prefix},
        {"postfix", label.postfix},
        {"sExecutionId", textOrNull(label.sExecutionId)},
    });
}

LabelData labelFromRow(const QSqlQuery &query)
{
    return LabelData(intOf(query, "executionId"), intOf(query, "chainId"), intOf(query, "position"),
                     intOf(query, "questionComponentId"), textOf(query, "type"), textOf(query, "prefix"),
                     textOf(query, "postfix"), textOf(query, "sExecutionId"));
}

QVariantMap groupByRow(const GroupByData &groupBy)
{
    return binds({
        {"executionId", groupBy.executionId},
        {"chainId", groupBy.chainId},
        {"questionComponentId", groupBy.questionComponentId},
        {"prefix", groupBy.prefix},
        {"postfix", groupBy.postfix},
        {"sExecutionId", textOrNull(groupBy.sExecutionId)},
    });
}

GroupByData groupByFromRow(const QSqlQuery &query)
{
    return GroupByData(intOf(query, "executionId"), intOf(query, "chainId"), intOf(query, "questionComponentId"),
                       textOf(query, "prefix"), textOf(query, "postfix"), textOf(query, "sExecutionId"));
}

QVariantMap notificationLabelRow(const NotificationLabelData &label)
{
    return binds({
        {"executionId", label.executionId},
        {"chainId", label.chainId},
        {"position", label.position},
        {"questionComponentId", label.questionComponentId},
        {"type", label.type},
        {"prefix", label.prefix},
        {"postfix", label.postfix},
        {"fillType", label.fillType},
        {"fillValue", label.fillValue},
        {"sExecutionId", textOrNull(label.sExecutionId)},
    });
}

NotificationLabelData notificationLabelFromRow(const QSqlQuery &query)
{
    NotificationLabelData label;
    label.executionId = intOf(query, "executionId");
    label.chainId = intOf(query, "chainId");
    label.position = intOf(query, "position");
    label.questionComponentId = intOf(query, "questionComponentId");
    label.type = textOf(query, "type");
    label.prefix = textOf(query, "prefix");
    label.postfix = textOf(query, "postfix");
    label.fillType = textOf(query, "fillType");
    label.fillValue = textOf(query, "fillValue");
    label.sExecutionId = textOf(query, "sExecutionId");
    return label;
}

// --- Selections, read-only answers, prefilled components, updated fields ---

QString intListText(const QList<int> &values)
{
    return jsonArrayToText(intVectorToJsonArray(values.toVector()));
}

QList<int> intListOf(const QSqlQuery &query, const char *column)
{
    return jsonArrayToIntVector(textToJsonArray(textOf(query, column))).toList();
}

QVariantMap selectedChainRow(const SelectedChainData &chain)
{
    return binds({
        {"id", chain.id},
        {"selectedChainId", chain.selectedChainId},
        {"position", chain.position},
        {"executionId", chain.executionId},
        {"name", chain.name},
        {"sExecutionId", textOrNull(chain.sExecutionId)},
    });
}

SelectedChainData selectedChainFromRow(const QSqlQuery &query)
{
    return SelectedChainData(intOf(query, "id"), intOf(query, "selectedChainId"), intOf(query, "position"),
                             intOf(query, "executionId"), textOf(query, "name"), textOf(query, "sExecutionId"));
}

QVariantMap selectedQuestionRow(const SelectedQuestionData &question)
{
    return binds({
        {"id", question.id},
        {"selectedChainId", question.selectedChainId},
        {"executionId", question.executionId},
        {"position", question.position},
        {"title", question.title},
        {"sExecutionId", textOrNull(question.sExecutionId)},
    });
}

SelectedQuestionData selectedQuestionFromRow(const QSqlQuery &query)
{
    return SelectedQuestionData(intOf(query, "id"), intOf(query, "selectedChainId"), intOf(query, "executionId"),
                                intOf(query, "position"), textOf(query, "title"), textOf(query, "sExecutionId"));
}

QVariantMap selectedComponentRow(const SelectedComponentData &component)
{
    QVariantMap row = binds({
        {"id", component.id},
        {"value", component.value},
        {"type", component.type.toString()},
        {"permission", ComponentPermission(component.permission).toString()},
        {"selectedValueString", component.selectedValueString},
        {"galleryAnswer", intListText(component.galleryAnswer)},
        {"selectedChainId", component.selectedChainId},
        {"selectedQuestionId", component.selectedQuestionId},
        {"executionId", component.executionId},
        {"position", component.position},
        {"answerStatus", component.answerStatus},
        {"sExecutionId", textOrNull(component.sExecutionId)},
    });
    AnswerRows::insertAnswerGeo(row, component.geoValue);
    return row;
}

SelectedComponentData selectedComponentFromRow(const QSqlQuery &query)
{
    const AnswerGeoData geo = AnswerRows::answerGeoOf(query);
    return SelectedComponentData(intOf(query, "id"), textOf(query, "value"),
                                 ComponentType::fromString(textOf(query, "type")),
                                 ComponentPermission::fromString(textOf(query, "permission")).value(),
                                 textOf(query, "selectedValueString"), intListOf(query, "galleryAnswer"),
                                 intOf(query, "selectedChainId"), intOf(query, "selectedQuestionId"),
                                 intOf(query, "executionId"), intOf(query, "position"), textOf(query, "answerStatus"),
                                 geo, textOf(query, "sExecutionId"));
}

QVariantMap readOnlyAnswerRow(const ReadOnlyAnswerData &answer)
{
    return binds({
        {"value", jsonValueToString(answer.value)},
        {"valueString", answer.valueString},
        {"galleryAnswer", intListText(answer.galleryAnswer)},
        {"componentId", answer.componentId},
        {"executionId", answer.executionId},
        {"sExecutionId", textOrNull(answer.sExecutionId)},
        {"answerStatus", answer.answerStatus},
    });
}

ReadOnlyAnswerData readOnlyAnswerFromRow(const QSqlQuery &query)
{
    return ReadOnlyAnswerData(QJsonValue(textOf(query, "value")), textOf(query, "valueString"),
                              intListOf(query, "galleryAnswer"), intOf(query, "componentId"),
                              intOf(query, "executionId"), textOf(query, "sExecutionId"),
                              textOf(query, "answerStatus"));
}

QVariantMap prefilledRow(const PrefilledComponentData &prefilled)
{
    return binds({
        {"executionId", prefilled.executionId},
        {"sExecutionId", prefilled.sExecutionId},
        {"questionComponentId", prefilled.questionComponentId},
        {"value", prefilled.value},
    });
}

PrefilledComponentData prefilledFromRow(const QSqlQuery &query)
{
    PrefilledComponentData prefilled;
    prefilled.executionId = intOf(query, "executionId");
    prefilled.sExecutionId = textOf(query, "sExecutionId");
    prefilled.questionComponentId = intOf(query, "questionComponentId");
    prefilled.value = textOf(query, "value");
    return prefilled;
}

QVariantMap updatedFieldsRow(const UpdatedFieldsData &fields)
{
    return binds({
        {"executionId", fields.executionId},
        {"sExecutionId", fields.sExecutionId},
        {"actorId", fields.actorId},
        {"startTime", fields.startTime},
        {"reserveTime", fields.reserveTime},
    });
}

UpdatedFieldsData updatedFieldsFromRow(const QSqlQuery &query)
{
    UpdatedFieldsData fields;
    fields.executionId = intOf(query, "executionId");
    fields.sExecutionId = textOf(query, "sExecutionId");
    fields.actorId = textOf(query, "actorId");
    fields.startTime = int64Of(query, "startTime");
    fields.reserveTime = int64Of(query, "reserveTime");
    return fields;
}

} // namespace


namespace {

template<typename Record>
QList<Record> byExecution(const TableReader<Record> &reader, int executionId)
{
    return reader.where(QStringLiteral("executionId=:executionId"), byExecutionBinds(executionId));
}

template<typename Record>
QList<Record> byExecutionAndSId(const TableReader<Record> &reader, int executionId, const QString &sExecutionId)
{
    return reader.where(QStringLiteral("executionId=:executionId AND sExecutionId=:sExecutionId"),
                        binds({{"executionId", executionId}, {"sExecutionId", sExecutionId}}));
}

template<typename Record>
QList<Record> byExecutionAndChain(const TableReader<Record> &reader, int executionId, int chainId)
{
    return reader.where(QStringLiteral("executionId=:executionId AND chainId=:chainId"),
                        binds({{"executionId", executionId}, {"chainId", chainId}}));
}

template<typename Record>
QList<Record> bySIdAndChain(const TableReader<Record> &reader, const QString &sExecutionId, int chainId)
{
    return reader.where(QStringLiteral("sExecutionId=:sExecutionId AND chainId=:chainId"),
                        binds({{"sExecutionId", sExecutionId}, {"chainId", chainId}}));
}

const QString readingLabel = QStringLiteral("Reading label from local DB");

const TableReader<ExecutionData> executions{QStringLiteral("executiondata"),
                                            QStringLiteral("Reading ExecutionData from local DB"), executionFromRow};
const TableReader<ChainData> chains{QStringLiteral("chaindata"), QStringLiteral("Reading ChainData from local DB"),
                                    chainFromRow};
const TableReader<ChainToChainData> chainLinks{QStringLiteral("chaintochaindata"),
                                               QStringLiteral("Reading ChainToChainData from local DB"),
                                               chainToChainFromRow};
const TableReader<QuestionData> questions{QStringLiteral("questiondata"),
                                          QStringLiteral("Reading QuestionData from local DB"), questionFromRow};
const TableReader<ComponentData> components{QStringLiteral("componentdata"),
                                            QStringLiteral("Reading ComponentData from local DB"), componentFromRow};
const TableReader<ComponentConditionData> conditions{QStringLiteral("componentconditiondata"),
                                                     QStringLiteral("Reading ComponentConditionData from local DB"),
                                                     conditionFromRow};
const TableReader<ComponentParamsData> parameters{QStringLiteral("componentparamsdata"),
                                                  QStringLiteral("Reading ComponentParamsData from local DB"),
                                                  paramsFromRow};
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
const TableReader<LabelData> labels{QStringLiteral("labeldata"), readingLabel, labelFromRow};
const TableReader<GroupByData> groupBys{QStringLiteral("groupbydata"), readingLabel, groupByFromRow};
const TableReader<NotificationLabelData> notificationLabels{QStringLiteral("notificationLabeldata"),
                                                            QStringLiteral("Reading notificationLabel from local DB"),
                                                            notificationLabelFromRow};
const TableReader<SelectedChainData> selectedChains{QStringLiteral("selectedchaindata"),
                                                    QStringLiteral("Reading SelectedChainData from local DB"),
                                                    selectedChainFromRow};
const TableReader<SelectedQuestionData> selectedQuestions{QStringLiteral("selectedquestiondata"),
                                                          QStringLiteral("Reading SelectedQuestionData from local DB"),
                                                          selectedQuestionFromRow};
const TableReader<SelectedComponentData> selectedComponents{
    QStringLiteral("selectedcomponentdata"), QStringLiteral("Reading SelectedComponentData from local DB"),
    selectedComponentFromRow};
const TableReader<ReadOnlyAnswerData> readOnlyAnswers{QStringLiteral("readonlyanswerdata"),
                                                      QStringLiteral("Reading ReadOnlyAnswerData from local DB"),
                                                      readOnlyAnswerFromRow};
const TableReader<PrefilledComponentData> prefilledComponents{
    QStringLiteral("prefilledcomponentdata"), QStringLiteral("Reading PrefilledComponentData from local DB"),
    prefilledFromRow};
const TableReader<UpdatedFieldsData> updatedFields{QStringLiteral("updatedfieldsdata"),
                                                   QStringLiteral("Reading UpdatedFieldsData from local DB"),
                                                   updatedFieldsFromRow};

// One entity per component: a later row replaces an earlier one.
template<typename Entity>
QMap<int, Entity> byComponent(const QList<Entity> &rows)
{
    QMap<int, Entity> map;
    for (const Entity &row : rows)
        map.insert(row.componentId, row);
    return map;
}

// Every value of a component, the one read last first.
template<typename Value>
QMultiMap<int, Value> allByComponent(const QList<Value> &rows)
{
    QMultiMap<int, Value> map;
    for (const Value &row : rows)
        map.insert(row.componentId, row);
    return map;
}

QMap<int, ComponentPermission> permissionsWhere(const QString &head, const QVariantList &fixed,
                                                const QList<int> &componentIds)
{
    QMap<int, ComponentPermission> permissions;
    selectIn(head, fixed, intsToVariants(componentIds), QStringLiteral("Reading ComponentData.permission from local DB"),
             [&](const QSqlQuery &query) {
                 permissions.insert(intOf(query, "id"), ComponentPermission::fromString(textOf(query, "permission")));
             });
    return permissions;
}

} // namespace

// ---------------------------------------------------------------- header and structure

bool ExecutionDao::saveExecution(const ExecutionData &execution, bool replace)
{
    // Content received again must not take an execution out of the sending queue: only
    // updateExecutionReadyToSend changes the ready-to-send columns of a stored header.
    QStringList assignments;
    for (const QString &column : executionRow(ExecutionData()).keys()) {
        if (column != QLatin1String("id") && column != QLatin1String("sId") && column != QLatin1String("isReadyToSend")
            && column != QLatin1String("isReadyToSendAt"))
            assignments.append(column + QStringLiteral("=excluded.") + column);
    }
    return insertRecords(ExecutionTableStatements::executiondata, replace, QStringLiteral("executiondata"),
                  QList<ExecutionData>{execution}, executionRow, QStringLiteral("Inserting executiondata"),
                  QStringLiteral("ON CONFLICT(id, sId) DO UPDATE SET ") + assignments.join(QStringLiteral(", "))
                      + QStringLiteral(" ;"));
}

void ExecutionDao::updateExecutionReadyToSend(const ExecutionData &execution)
{
    change(QStringLiteral("UPDATE executiondata SET isReadyToSend=:isReadyToSend , "
                          "isReadyToSendAt=:isReadyToSendAt WHERE id=:id;"),
           binds({{"isReadyToSend", execution.isReadyToSend},
                  {"isReadyToSendAt", optionalOrNull(execution.isReadyToSendAt, QVariant::LongLong)},
                  {"id", execution.id}}),
           QStringLiteral("Update execution"), QStringLiteral("UPDATE:"));
}

bool ExecutionDao::saveStages(const QList<StageData> &stages, bool replace)
{
    return insertRecords(ExecutionTableStatements::stagedata, replace, QStringLiteral("stagedata"), stages, stageRow,
                  QStringLiteral("Inserting stagedata"));
}

bool ExecutionDao::saveChains(const QList<ChainData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::chaindata, replace, chains.table, rows, chainRow,
                  QStringLiteral("Inserting chaindata"));
}

bool ExecutionDao::saveChainToChains(const QList<ChainToChainData> &links, bool replace)
{
    return insertRecords(ExecutionTableStatements::chaintochaindata, replace, chainLinks.table, links, chainToChainRow,
                  QStringLiteral("Inserting ChainToChainData"));
}

bool ExecutionDao::saveQuestions(const QList<QuestionData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::questiondata, replace, questions.table, rows, questionRow,
                  QStringLiteral("Inserting questiondata"));
}

bool ExecutionDao::saveComponents(const QList<ComponentData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::componentdata, replace, components.table, rows, componentRow,
                  QStringLiteral("Inserting componentdata"));
}

bool ExecutionDao::saveComponentConditions(const QList<ComponentConditionData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::componentconditiondata, replace, conditions.table, rows, conditionRow,
                  QStringLiteral("Inserting componentconditiondata"));
}

QList<ExecutionData> ExecutionDao::getExecutionsById(int executionId) const
{
    return executions.where(QStringLiteral("id=:executionId"), binds({{"executionId", executionId}}));
}

QList<ExecutionData> ExecutionDao::getExecutionsBySIdAndStandardEntity(const QString &sExecutionId,
                                                                       int standardEntityId) const
{
    return executions.where(QStringLiteral("sId=:sExecutionId AND standardEntityId=:standardEntityId"),
                            binds({{"sExecutionId", sExecutionId}, {"standardEntityId", standardEntityId}}));
}

QList<ExecutionData> ExecutionDao::getExecutionsReadyToSend() const
{
    return executions.where(QStringLiteral("isReadyToSend=true"), {});
}

QList<ChainData> ExecutionDao::getChainsByIdAndStage(int chainId, int stageId) const
{
    return chains.where(QStringLiteral("id=:chainId AND stageId=:stageId"),
                        binds({{"chainId", chainId}, {"stageId", stageId}}));
}

QList<ChainData> ExecutionDao::getChainsByStage(int stageId) const
{
    return chains.where(QStringLiteral("stageId=:stageId"), binds({{"stageId", stageId}}));
}

QList<ChainData> ExecutionDao::getChainsByExecution(int executionId) const
{
    return byExecution(chains, executionId);
}

QList<ChainData> ExecutionDao::getChainsByExecutionAndId(int executionId, int chainId) const
{
    return chains.where(QStringLiteral("executionId=:executionId AND id=:chainId"),
                        binds({{"executionId", executionId}, {"chainId", chainId}}));
}

QList<ChainData> ExecutionDao::getChainsAtPositions(int executionId, int chainId, const QList<int> &positions) const
{
    return chains.whereIn(QStringLiteral("executionId=? AND id=? AND position IN ("), {executionId, chainId},
                          intsToVariants(positions));
}

QList<ChainData> ExecutionDao::getChainsByExecutionAndSId(int executionId, const QString &sExecutionId) const
{
    return byExecutionAndSId(chains, executionId, sExecutionId);
}

QList<ChainToChainData> ExecutionDao::getChainToChainsByCurrentChain(int chainId) const
{
    return chainLinks.where(QStringLiteral("currentChainId=:chainId"), binds({{"chainId", chainId}}));
}

QList<ChainToChainData> ExecutionDao::getChainToChainsByExecution(int executionId) const
{
    return byExecution(chainLinks, executionId);
}

QList<ChainToChainData> ExecutionDao::getChainToChainsByExecutionAndSId(int executionId,
                                                                        const QString &sExecutionId) const
{
    return byExecutionAndSId(chainLinks, executionId, sExecutionId);
}

QList<QuestionData> ExecutionDao::getQuestionsByExecution(int executionId) const
{
    return byExecution(questions, executionId);
}

QList<QuestionData> ExecutionDao::getQuestionsByChain(int executionId, int chainId) const
{
    return byExecutionAndChain(questions, executionId, chainId);
}

QList<QuestionData> ExecutionDao::getQuestionsBySIdAndChain(const QString &sExecutionId, int chainId) const
{
    return bySIdAndChain(questions, sExecutionId, chainId);
}

QList<QuestionData> ExecutionDao::getQuestionsByExecutionAndSId(int executionId, const QString &sExecutionId) const
{
    return byExecutionAndSId(questions, executionId, sExecutionId);
}

QList<ComponentData> ExecutionDao::getComponentsByChain(int chainId) const
{
    return components.where(QStringLiteral("chainId=:chainId"), binds({{"chainId", chainId}}), readingLabel);
}

QList<ComponentData> ExecutionDao::getComponentsByExecution(int executionId) const
{
    return byExecution(components, executionId);
}

QList<ComponentData> ExecutionDao::getComponentsByExecutionAndChain(int executionId, int chainId) const
{
    return byExecutionAndChain(components, executionId, chainId);
}

QList<ComponentData> ExecutionDao::getComponentsByExecutionChainAndId(int executionId, int chainId,
                                                                      int componentId) const
{
    return components.where(QStringLiteral("executionId=:executionId AND chainId=:chainId AND id=:componentId"),
                            binds({{"executionId", executionId}, {"chainId", chainId}, {"componentId", componentId}}));
}

QList<ComponentData> ExecutionDao::getComponentsByExecutionAndSId(int executionId, const QString &sExecutionId) const
{
    return byExecutionAndSId(components, executionId, sExecutionId);
}

bool ExecutionDao::getNotificationLabelPosition(int executionId, int chainId, int componentId, int &position) const
{
    bool found = false;
    select(QStringLiteral("SELECT notificationLabelPosition FROM componentdata WHERE executionId=:executionId AND "
                          "chainId=:chainId AND id=:componentId"),
           binds({{"executionId", executionId}, {"chainId", chainId}, {"componentId", componentId}}),
           components.warning, [&](const QSqlQuery &query) {
               if (!found)
                   position = query.value(0).toInt();
               found = true;
           });
    return found;
}

QMap<int, ComponentPermission> ExecutionDao::getComponentPermissions(int executionId, int chainId, int questionId,
                                                                     const QList<int> &componentIds) const
{
    return permissionsWhere(QStringLiteral("SELECT id, permission FROM componentdata WHERE executionId=? AND "
                                           "chainId=? AND questionId=? AND id IN ("),
                            {executionId, chainId, questionId}, componentIds);
}

QMap<int, ComponentPermission> ExecutionDao::getComponentPermissionsBySId(const QString &sExecutionId, int chainId,
                                                                          int questionId,
                                                                          const QList<int> &componentIds) const
{
    return permissionsWhere(QStringLiteral("SELECT id, permission FROM componentdata WHERE sExecutionId=? AND "
                                           "chainId=? AND questionId=? AND id IN ("),
                            {sExecutionId, chainId, questionId}, componentIds);
}

QList<ComponentConditionData> ExecutionDao::getComponentConditionsByExecution(int executionId) const
{
    return byExecution(conditions, executionId);
}

QList<ComponentConditionData> ExecutionDao::getComponentConditionsByExecutionAndSId(int executionId,
                                                                                    const QString &sExecutionId) const
{
    return byExecutionAndSId(conditions, executionId, sExecutionId);
}

// ---------------------------------------------------------------- parameters and entities

bool ExecutionDao::saveComponentParams(const QList<VaskComponentParamsData> &params, bool replace)
{
    return insertRecords(ExecutionTableStatements::componentparamsdata, replace, parameters.table, params, paramsRow,
                  QStringLiteral("Inserting componentparamsdata"));
}

bool ExecutionDao::saveComponentParams(const QList<ComponentParamsData> &params, bool replace)
{
    QList<VaskComponentParamsData> stored;
    stored.reserve(params.size());
    for (const ComponentParamsData &one : params)
        stored.append(VaskComponentParamsData(one, QString(), QString(), QString()));
    return saveComponentParams(stored, replace);
}

bool ExecutionDao::saveEntities(const QList<VaskEntityData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::entitydata, replace, entities.table, rows, entityRow,
                  QStringLiteral("Inserting entitydata"));
}

bool ExecutionDao::saveEntities(const ReserveData &reserve, bool replace)
{
    QList<VaskEntityData> stored;
    stored.reserve(reserve.entities.size());
    for (const EntityData &entity : reserve.entities)
        stored.append(VaskEntityData(entity, QString()));
    return saveEntities(stored, replace);
}

bool ExecutionDao::saveEntityValues(const QList<VaskEntityValueData> &values, bool replace)
{
    return insertRecords(ExecutionTableStatements::entityvaluedata, replace, entityValues.table, values, entityValueRow,
                  QStringLiteral("Inserting entityvaluedata"));
}

bool ExecutionDao::saveEntityValues(const QList<EntityValueData> &values, bool replace)
{
    QList<VaskEntityValueData> stored;
    stored.reserve(values.size());
    for (const EntityValueData &value : values)
        stored.append(VaskEntityValueData(value, QString(), QString(), QString(), boost::none));
    return saveEntityValues(stored, replace);
}

bool ExecutionDao::saveAttachmentEntities(const QList<AttachmentEntityData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::attachmententitydata, replace, attachments.table, rows, attachmentRow,
                  QStringLiteral("Inserting attachmententitydata"));
}

QList<ComponentParamsData> ExecutionDao::getComponentParamsByExecution(int executionId) const
{
    return byExecution(parameters, executionId);
}

QList<ComponentParamsData> ExecutionDao::getComponentParamsByExecutionAndComponent(int executionId,
                                                                                   int componentId) const
{
    return parameters.where(QStringLiteral("executionId=:executionId AND componentId=:componentId"),
                            binds({{"executionId", executionId}, {"componentId", componentId}}));
}

QList<ComponentParamsData> ExecutionDao::getComponentParamsForComponents(int executionId,
                                                                         const QList<int> &componentIds) const
{
    return parameters.whereIn(QStringLiteral("executionId=? AND componentId IN ("), {executionId},
                              intsToVariants(componentIds));
}

QList<VaskComponentParamsData> ExecutionDao::getComponentParamsByExecutionAndSId(int executionId,
                                                                                 const QString &sExecutionId) const
{
    return byExecutionAndSId(storedParameters, executionId, sExecutionId);
}

QList<EntityData> ExecutionDao::getEntitiesByExecution(int executionId) const
{
    return byComponent(byExecution(entities, executionId)).values();
}

QMap<int, EntityData> ExecutionDao::getEntitiesForComponents(int executionId, const QList<int> &componentIds) const
{
    return byComponent(
        entities.whereIn(QStringLiteral("executionId=? AND componentId IN ("), {executionId}, intsToVariants(componentIds)));
}

QMap<int, VaskEntityData> ExecutionDao::getEntitiesBySIdForComponents(const QString &sExecutionId,
                                                                      const QList<int> &componentIds) const
{
    return byComponent(storedEntities.whereIn(QStringLiteral("sExecutionId=? AND componentId IN ("), {sExecutionId},
                                              intsToVariants(componentIds)));
}

QList<VaskEntityData> ExecutionDao::getEntitiesByExecutionAndSId(int executionId, const QString &sExecutionId) const
{
    return byComponent(byExecutionAndSId(storedEntities, executionId, sExecutionId)).values();
}

QList<EntityValueData> ExecutionDao::getEntityValuesByExecution(int executionId) const
{
    return allByComponent(byExecution(entityValues, executionId)).values();
}

QMultiMap<int, VaskEntityValueData> ExecutionDao::getEntityValuesForComponents(int executionId,
                                                                               const QList<int> &componentIds) const
{
    return allByComponent(storedEntityValues.whereIn(QStringLiteral("executionId=? AND componentId IN ("),
                                                     {executionId}, intsToVariants(componentIds)));
}

QMultiMap<int, VaskEntityValueData> ExecutionDao::getEntityValuesBySIdForComponents(
    const QString &sExecutionId, const QList<int> &componentIds) const
{
    return allByComponent(storedEntityValues.whereIn(QStringLiteral("sExecutionId=? AND componentId IN ("),
                                                     {sExecutionId}, intsToVariants(componentIds)));
}

QList<VaskEntityValueData> ExecutionDao::getEntityValuesByExecutionAndSId(int executionId,
                                                                          const QString &sExecutionId) const
{
    return allByComponent(byExecutionAndSId(storedEntityValues, executionId, sExecutionId)).values();
}

QList<AttachmentEntityData> ExecutionDao::getAttachmentEntitiesByExecution(int executionId) const
{
    return byExecution(attachments, executionId);
}

QList<AttachmentEntityData> ExecutionDao::getAttachmentEntitiesByExecutionAndSId(int executionId,
                                                                                 const QString &sExecutionId) const
{
    return byExecutionAndSId(attachments, executionId, sExecutionId);
}

QList<AttachmentEntityData> ExecutionDao::getAttachmentEntitiesByComponentAndValue(int executionId, int componentId,
                                                                                   const QVariant &entityValueId) const
{
    return attachments.where(
        QStringLiteral("executionId=:executionId AND componentId=:componentId AND entityValueId=:entityValueId"),
        binds({{"executionId", executionId}, {"componentId", componentId}, {"entityValueId", entityValueId}}));
}

QList<AttachmentEntityData> ExecutionDao::getAttachmentEntitiesByValueAndComponent(int executionId, int componentId,
                                                                                   const QVariant &entityValueId) const
{
    return attachments.where(
        QStringLiteral("executionId=:executionId AND entityValueId=:entityValueId AND componentId=:componentId"),
        binds({{"executionId", executionId}, {"componentId", componentId}, {"entityValueId", entityValueId}}));
}

// ---------------------------------------------------------------- labels and grouping

bool ExecutionDao::saveLabels(const QList<LabelData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::labeldata, replace, labels.table, rows, labelRow,
                  QStringLiteral("Inserting labeldata"));
}

bool ExecutionDao::saveGroupBy(const QList<GroupByData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::groupbydata, replace, groupBys.table, rows, groupByRow,
                  QStringLiteral("Inserting groupbydata"));
}

bool ExecutionDao::saveNotificationLabels(const QList<NotificationLabelData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::notificationLabeldata, replace, notificationLabels.table, rows,
                  notificationLabelRow, QStringLiteral("Inserting notificationLabeldata"));
}

QList<LabelData> ExecutionDao::getLabelsByExecution(int executionId) const
{
    return labels.where(QStringLiteral("executionId=:executionId"), byExecutionBinds(executionId),
                        readingFailure(QStringLiteral("Reading label WHERE executionId="), executionId));
}

QList<LabelData> ExecutionDao::getLabelsByExecutionAndSId(int executionId, const QString &sExecutionId) const
{
    return labels.where(QStringLiteral("executionId=:executionId AND sExecutionId=:sExecutionId"),
                        byExecutionAndSIdBinds(executionId, sExecutionId),
                        readingFailure(QStringLiteral("Reading label WHERE executionId="), sExecutionId));
}

QList<LabelData> ExecutionDao::getLabelsByChain(int executionId, int chainId) const
{
    return byExecutionAndChain(labels, executionId, chainId);
}

QList<LabelData> ExecutionDao::getLabelsBySIdAndChain(const QString &sExecutionId, int chainId) const
{
    return bySIdAndChain(labels, sExecutionId, chainId);
}

QList<GroupByData> ExecutionDao::getGroupByByExecution(int executionId) const
{
    return groupBys.where(QStringLiteral("executionId=:executionId"), byExecutionBinds(executionId),
                          readingFailure(QStringLiteral("Reading label WHERE executionId="), executionId));
}

QList<GroupByData> ExecutionDao::getGroupByByExecutionAndSId(int executionId, const QString &sExecutionId) const
{
    return groupBys.where(QStringLiteral("executionId=:executionId AND sExecutionId=:sExecutionId"),
                          byExecutionAndSIdBinds(executionId, sExecutionId),
                          readingFailure(QStringLiteral("Reading groupby WHERE executionId="), sExecutionId));
}

QList<GroupByData> ExecutionDao::getGroupByByChain(int executionId, int chainId) const
{
    return byExecutionAndChain(groupBys, executionId, chainId);
}

QList<GroupByData> ExecutionDao::getGroupByBySIdAndChain(const QString &sExecutionId, int chainId) const
{
    return bySIdAndChain(groupBys, sExecutionId, chainId);
}

QList<NotificationLabelData> ExecutionDao::getNotificationLabelsByExecution(int executionId) const
{
    return notificationLabels.where(QStringLiteral("executionId=:executionId"), byExecutionBinds(executionId),
                                    readingFailure(QStringLiteral("Reading notificationLabel WHERE executionId="),
                                                   executionId));
}

QList<NotificationLabelData> ExecutionDao::getNotificationLabelsByExecutionAndSId(int executionId,
                                                                                  const QString &sExecutionId) const
{
    return notificationLabels.where(QStringLiteral("executionId=:executionId AND sExecutionId=:sExecutionId"),
                                    byExecutionAndSIdBinds(executionId, sExecutionId),
                                    readingFailure(QStringLiteral("Reading notificationLabel WHERE sExecutionId="),
                                                   sExecutionId));
}

QList<NotificationLabelData> ExecutionDao::getNotificationLabelsByPosition(int executionId, int chainId,
                                                                           int position) const
{
    return notificationLabels.where(QStringLiteral("executionId=:executionId AND chainId=:chainId AND position=:position"),
                                    binds({{"executionId", executionId}, {"chainId", chainId}, {"position", position}}));
}

// ---------------------------------------------------------------- selections and server-filled values

bool ExecutionDao::saveSelectedChains(const QList<SelectedChainData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::selectedchaindata, replace, selectedChains.table, rows, selectedChainRow,
                  QStringLiteral("Inserting selectedchaindata"),
                  QStringLiteral("ON CONFLICT(id, executionId, position) DO UPDATE SET "
                                 "selectedChainId=excluded.selectedChainId, name=excluded.name, "
                                 "sExecutionId=excluded.sExecutionId ;"));
}

bool ExecutionDao::saveSelectedQuestions(const QList<SelectedQuestionData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::selectedquestiondata, replace, selectedQuestions.table, rows,
                  selectedQuestionRow, QStringLiteral("Inserting selectedquestiondata"));
}

bool ExecutionDao::saveSelectedComponents(const QList<SelectedComponentData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::selectedcomponentdata, replace, selectedComponents.table, rows,
                  selectedComponentRow, QStringLiteral("Inserting selectedcomponentdata"));
}

bool ExecutionDao::saveReadOnlyAnswers(const QList<ReadOnlyAnswerData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::readonlyanswerdata, replace, readOnlyAnswers.table, rows,
                  readOnlyAnswerRow, QStringLiteral("Inserting readonlyanswerdata"));
}

void ExecutionDao::savePrefilledComponents(const QList<PrefilledComponentData> &rows, bool replace)
{
    insertRecords(ExecutionTableStatements::prefilledcomponentdata, replace, prefilledComponents.table, rows,
                  prefilledRow, QStringLiteral("Inserting prefilledcomponentdata"));
}

void ExecutionDao::saveUpdatedFields(const UpdatedFieldsData &fields, bool replace)
{
    insertRecords(ExecutionTableStatements::updatedfieldsdata, replace, updatedFields.table,
                  QList<UpdatedFieldsData>{fields}, updatedFieldsRow, QStringLiteral("Inserting updatedfieldsdata"));
}

QList<SelectedChainData> ExecutionDao::getSelectedChainsByExecution(int executionId) const
{
    return byExecution(selectedChains, executionId);
}

QList<SelectedChainData> ExecutionDao::getSelectedChainsByExecutionAndSId(int executionId,
                                                                          const QString &sExecutionId) const
{
    return selectedChains.where(QStringLiteral("executionId=:executionId AND sExecutionId=:sExecutionId ORDER BY position"),
                                byExecutionAndSIdBinds(executionId, sExecutionId));
}

QList<SelectedQuestionData> ExecutionDao::getSelectedQuestionsByExecution(int executionId) const
{
    return byExecution(selectedQuestions, executionId);
}

QList<SelectedQuestionData> ExecutionDao::getSelectedQuestionsByExecutionAndSId(int executionId,
                                                                                const QString &sExecutionId) const
{
    return byExecutionAndSId(selectedQuestions, executionId, sExecutionId);
}

QList<SelectedComponentData> ExecutionDao::getSelectedComponentsByExecution(int executionId) const
{
    return byExecution(selectedComponents, executionId);
}

QList<SelectedComponentData> ExecutionDao::getSelectedComponentsByExecutionAndSId(int executionId,
                                                                                  const QString &sExecutionId) const
{
    return byExecutionAndSId(selectedComponents, executionId, sExecutionId);
}

QList<ReadOnlyAnswerData> ExecutionDao::getReadOnlyAnswersByExecution(int executionId) const
{
    return byExecution(readOnlyAnswers, executionId);
}

QList<ReadOnlyAnswerData> ExecutionDao::getReadOnlyAnswersByExecutionAndSId(int executionId,
                                                                            const QString &sExecutionId) const
{
    return byExecutionAndSId(readOnlyAnswers, executionId, sExecutionId);
}

QList<PrefilledComponentData> ExecutionDao::getPrefilledComponentsByExecution(int executionId) const
{
    return byExecution(prefilledComponents, executionId);
}

QList<PrefilledComponentData> ExecutionDao::getPrefilledComponentsByExecutionAndSId(int executionId,
                                                                                    const QString &sExecutionId) const
{
    return byExecutionAndSId(prefilledComponents, executionId, sExecutionId);
}

QList<UpdatedFieldsData> ExecutionDao::getUpdatedFieldsByExecutionAndSId(int executionId,
                                                                         const QString &sExecutionId) const
{
    return byExecutionAndSId(updatedFields, executionId, sExecutionId);
}

// ---------------------------------------------------------------- answered chains, questions and components

namespace {

using namespace AnswerRows;

const QString readingAnsweredComponent = QStringLiteral("Reading AnsweredComponentData from local DB");

const TableReader<AnsweredChainData> answeredChains{
    QStringLiteral("answeredchaindata"), QStringLiteral("Reading AnsweredChainData from local DB"), answeredChainFromRow};
const TableReader<AnsweredQuestionData> answeredQuestions{QStringLiteral("answeredquestiondata"),
                                                          QStringLiteral("Reading AnsweredQuestionData from local DB"),
                                                          answeredQuestionFromRow};
const TableReader<AnsweredComponentData> answeredComponents{QStringLiteral("answeredcomponentdata"),
                                                            readingAnsweredComponent, answeredComponentFromRow};
const TableReader<AnsweredTrackPointData> trackPoints{DatabaseNames::answeredTrackPointTable, QString(),
                                                      trackPointFromRow};
const TableReader<AnsweredGeoPointData> geoPoints{QStringLiteral("answeredgeopointdata"),
                                                  QStringLiteral("Reading AnsweredGeoPointData from local DB"),
                                                  geoPointFromRow};
const TableReader<FileAttachmentData> fileAttachments{QStringLiteral("fileattachmentdata"),
                                                      QStringLiteral("Reading FileAttachmentData from local DB"),
                                                      fileAttachmentFromRow};
const TableReader<DocumentSignerDbItem> signers{QStringLiteral("documentsigners"),
                                                QStringLiteral("Reading documentsigners from local DB"), signerFromRow};
const TableReader<SignRequestDbItem> componentRequests{
    QStringLiteral("signrequests"), QStringLiteral("Reading signrequests from local DB"), componentSignRequestFromRow};
const TableReader<SignRequestDbItem> journalRequests{componentRequests.table, componentRequests.warning,
                                                     journalSignRequestFromRow};
// A failed read logs only the driver's text.
const TableReader<QuickInputItem> quickInputs{QStringLiteral("quickInputComponentData"), QString(), quickInputFromRow};

const QString singleChoiceTypeName = QStringLiteral("LIST_SINGLE_CHOICE");

// Reads by execution alone (or with a component id) list the rows in the table's own order, as they always
// did: the unary plus keeps the index by question out of them, which would list the rows by chain and question.
const QString ofExecution = QStringLiteral("+executionId=:executionId");

// The columns of an answered component row in the order its map lists them.
const QStringList &answeredComponentRowColumns()
{
    static const QStringList columns = answeredComponentRow(AnsweredComponentData()).keys();
    return columns;
}

// verb + " INTO answeredcomponentdata (...) VALUES (?, ...)" + tail: every row binds its values by position.
QString answeredComponentInsert(const QString &verb, const QString &tail)
{
    QStringList names;
    QStringList marks;
    for (const QString &column : answeredComponentRowColumns()) {
        names.append(QLatin1Char('`') + column + QLatin1Char('`'));
        marks.append(QStringLiteral("?"));
    }
    return verb + QStringLiteral(" INTO answeredcomponentdata (") + names.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')') + tail;
}

bool insertAnsweredComponents(const QList<AnsweredComponentData> &components, const QString &verb,
                              const QString &tail)
{
    return insertRowsByPosition(ExecutionTableStatements::answeredcomponentdata, answeredComponentInsert(verb, tail),
                                answeredComponentRowColumns(), components.size(),
                                [&](int index) { return answeredComponentRow(components.at(index)); },
                                QStringLiteral("Inserting answeredcomponentdata"));
}

QVariantMap componentKeyBinds(int executionId, int chainId, int answeredPosition)
{
    return binds({{"executionId", executionId}, {"chainId", chainId}, {"answeredPosition", answeredPosition}});
}

// Only single choices arrive as a value to set; the rows of other kinds keep their answers.
void applySingleChoiceAnswers(const QVector<SelectedComponentAnswerData> &answers, const QString &statement,
                              const QVariantMap &extraBinds)
{
    QSqlDatabase database = QSqlDatabase::database();
    database.transaction();
    for (const SelectedComponentAnswerData &answer : answers) {
        if (answer.componentType.toTypeName() != singleChoiceTypeName)
            continue;
        bool isNumber = false;
        const int value = answer.value.toInt(&isNumber);
        QVariantMap row = extraBinds;
        row.insert(QStringLiteral("listAnswer"), jsonArrayToText(isNumber ? QJsonArray{value} : QJsonArray()));
        row.insert(QStringLiteral("uuid"), answer.uuid);
        row.insert(QStringLiteral("id"), answer.id);
        row.insert(QStringLiteral("chainId"), answer.selectedChainId);
        row.insert(QStringLiteral("answeredPosition"), answer.selectedPosition);
        row.insert(QStringLiteral("questionId"), answer.selectedQuestionId);
        row.insert(QStringLiteral("executionId"), answer.executionId);
        if (!run(statement, row, QStringLiteral("Update answeredcomponentdata"), QStringLiteral("UPDATE:")))
            break;
    }
    database.commit();
}

} // namespace

bool ExecutionDao::saveAnsweredChains(const QList<AnsweredChainData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::answeredchaindata, replace, answeredChains.table, rows,
                         answeredChainRow, QStringLiteral("Inserting answeredchaindata"));
}

bool ExecutionDao::saveAnsweredQuestions(const QList<AnsweredQuestionData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::answeredquestiondata, replace, answeredQuestions.table, rows,
                         answeredQuestionRow, QStringLiteral("Inserting answeredquestiondata"));
}

void ExecutionDao::createAnsweredComponentTable()
{
    QSqlQuery query;
    query.exec(ExecutionTableStatements::answeredcomponentdata);
}

bool ExecutionDao::saveAnsweredComponents(const QList<AnsweredComponentData> &components, const QString &verb)
{
    return insertAnsweredComponents(components, verb, QString());
}

bool ExecutionDao::saveNewAnsweredComponents(const QList<AnsweredComponentData> &components)
{
    return saveAnsweredComponents(components, QStringLiteral("INSERT OR IGNORE"));
}

bool ExecutionDao::mergeAnsweredComponents(const QList<AnsweredComponentData> &components, const QString &verb)
{
    // The upsert's conflict clause, after the named body it was written for.
    static const QString upsert = DatabaseNames::answeredComponentUpsert.mid(DatabaseNames::answeredComponentBody.size());
    return insertAnsweredComponents(components, verb, upsert);
}

void ExecutionDao::updateAnsweredChainColor(int chainId, int answeredPosition, int executionId, const QString &color)
{
    change(QStringLiteral("UPDATE answeredchaindata SET color=:color WHERE id=:id AND answeredPosition=:answeredPosition "
                          "AND executionId=:executionId;"),
           binds({{"color", color}, {"id", chainId}, {"answeredPosition", answeredPosition},
                  {"executionId", executionId}}),
           QStringLiteral("Update answeredchaindata"), QStringLiteral("UPDATE:"));
}

void ExecutionDao::updateListAnswerByUuid(qint64 value, qint64 endTime, const QByteArray &uuid)
{
    change(QStringLiteral("UPDATE answeredcomponentdata SET listAnswer=:listAnswer , endTime=:endTime WHERE uuid=:uuid;"),
           binds({{"listAnswer", jsonArrayToText(QJsonArray{int(value)})},
                  {"endTime", endTime},
                  {"uuid", QString::fromUtf8(uuid)}}),
           QStringLiteral("Update answeredcomponentdata"), QStringLiteral("UPDATE:"));
}

void ExecutionDao::updateListAnswers(const QVector<SelectedComponentAnswerData> &answers)
{
    applySingleChoiceAnswers(answers,
                             QStringLiteral("UPDATE answeredcomponentdata SET listAnswer=:listAnswer , uuid=:uuid "
                                            "WHERE id=:id AND chainId=:chainId AND answeredPosition=:answeredPosition "
                                            "AND questionId=:questionId AND executionId=:executionId;"),
                             {});
}

void ExecutionDao::updateListAnswersBySId(const QVector<SelectedComponentAnswerData> &answers,
                                          const QString &sExecutionId)
{
    applySingleChoiceAnswers(answers,
                             QStringLiteral("UPDATE answeredcomponentdata SET listAnswer=:listAnswer , uuid=:uuid "
                                            "WHERE id=:id AND chainId=:chainId AND answeredPosition=:answeredPosition "
                                            "AND questionId=:questionId AND (sExecutionId=:sExecutionId OR "
                                            "executionId=:executionId)"),
                             binds({{"sExecutionId", textOrNull(sExecutionId)}}));
}

bool ExecutionDao::deleteAnsweredComponents(int executionId, const QString &sExecutionId, int chainId,
                                            int answeredPosition)
{
    QVariantMap key = componentKeyBinds(executionId, chainId, answeredPosition);
    key.insert(QStringLiteral("sExecutionId"), textOrNull(sExecutionId));
    const QString where =
        QStringLiteral(" WHERE (executionId=:executionId OR sExecutionId=:sExecutionId) AND chainId=:chainId AND "
                       "answeredPosition=:answeredPosition");
    const QString warning =
        QStringLiteral("Deleting answeredcomponentdata with: executionId = %1, sExecutionId = %2, chainId = %3, "
                       "answeredPosition = %4")
            .arg(executionId)
            .arg(sExecutionId)
            .arg(chainId)
            .arg(answeredPosition);

    // The polygon points go with their components, or stay with them when the delete is refused.
    QSqlDatabase database = QSqlDatabase::database();
    database.transaction();
    const bool ok = run(QStringLiteral("DELETE FROM answeredcomponentdata") + where, key, warning,
                        QStringLiteral("DELETE ERROR:"))
                    && run(QStringLiteral("DELETE FROM answeredgeopointdata") + where, key,
                           QStringLiteral("Deleting AnsweredGeoPointData"), QStringLiteral("DELETE ERROR:"));
    if (ok)
        database.commit();
    else
        database.rollback();
    return ok;
}

boost::optional<int> ExecutionDao::getMaxAnsweredPosition(int executionId) const
{
    boost::optional<int> position;
    select(QStringLiteral("SELECT max(answeredposition) as answeredposition FROM answeredchaindata WHERE "
                          "executionId=:executionId"),
           byExecutionBinds(executionId), QStringLiteral("Reading AnsweredChainData's max answeredPosition from local DB"),
           [&](const QSqlQuery &query) {
               if (!position)
                   position = intOf(query, "answeredposition");
           });
    return position;
}

bool ExecutionDao::getStringAnswer(QString &answer, int executionId, int chainId, int answeredPosition,
                                   int questionId, int componentId) const
{
    QVariantMap key = componentKeyBinds(executionId, chainId, answeredPosition);
    key.insert(QStringLiteral("questionId"), questionId);
    key.insert(QStringLiteral("componentId"), componentId);
    bool found = false;
    select(QStringLiteral("SELECT stringAnswer FROM answeredcomponentdata WHERE executionId=:executionId AND "
                          "chainId=:chainId AND answeredPosition=:answeredPosition AND questionId=:questionId AND "
                          "id=:componentId"),
           key, readingAnsweredComponent, [&](const QSqlQuery &query) {
               if (!found)
                   answer = textOf(query, "stringAnswer");
               found = true;
           });
    return found;
}

boost::optional<AnsweredComponentData> ExecutionDao::getAnsweredComponentByUuid(const QString &uuid) const
{
    const QList<AnsweredComponentData> rows = answeredComponents.where(QStringLiteral("uuid=:uuid"), binds({{"uuid", uuid}}));
    if (rows.isEmpty())
        return boost::none;
    return rows.first();
}

AnsweredQuestionData ExecutionDao::getAnsweredQuestion(int executionId, int chainId, int answeredPosition,
                                                       int questionId) const
{
    QVariantMap key = componentKeyBinds(executionId, chainId, answeredPosition);
    key.insert(QStringLiteral("questionId"), questionId);
    AnsweredQuestionData question;
    question.chainId = chainId;
    question.answeredPosition = answeredPosition;
    question.executionId = executionId;
    bool found = false;
    select(QStringLiteral("SELECT * FROM answeredquestiondata WHERE executionId=:executionId AND chainId=:chainId AND "
                          "answeredPosition=:answeredPosition AND id=:questionId"),
           key, answeredQuestions.warning, [&](const QSqlQuery &query) {
               if (found)
                   return;
               found = true;
               question.id = intOf(query, "id");
               question.title = textOf(query, "title");
               question.description = textOf(query, "description");
               question.validComponents = boolOf(query, "validComponents");
               question.position = intOf(query, "position");
           });
    return question;
}

QList<AnsweredChainData> ExecutionDao::getAnsweredChainsByExecution(int executionId) const
{
    return answeredChains.where(QStringLiteral("executionId=:executionId ORDER BY position"),
                                byExecutionBinds(executionId));
}

QList<AnsweredChainData> ExecutionDao::getAnsweredChainsByExecutionAndSId(int executionId,
                                                                          const QString &sExecutionId) const
{
    return byExecutionAndSId(answeredChains, executionId, sExecutionId);
}

QList<AnsweredChainData> ExecutionDao::getAnsweredChainsByExecutionAndId(int executionId, int chainId) const
{
    return answeredChains.where(QStringLiteral("executionId=:executionId AND id=:chainId"),
                                binds({{"executionId", executionId}, {"chainId", chainId}}));
}

QList<AnsweredChainData> ExecutionDao::getAnsweredChainsAtPositions(int executionId, int chainId,
                                                                    const QList<int> &answeredPositions) const
{
    QList<AnsweredChainData> chains = answeredChains.whereIn(
        QStringLiteral("executionId=? AND id=? AND answeredPosition IN ("), {executionId, chainId},
        intsToVariants(answeredPositions));
    // Across chunks too.
    std::stable_sort(chains.begin(), chains.end(), [](const AnsweredChainData &left, const AnsweredChainData &right) {
        return left.answeredPosition < right.answeredPosition;
    });
    return chains;
}

QList<AnsweredQuestionData> ExecutionDao::getAnsweredQuestionsAtPositions(int executionId, int chainId,
                                                                          const QList<int> &answeredPositions) const
{
    return answeredQuestions.whereIn(QStringLiteral("executionId=? AND chainId=? AND answeredPosition IN ("),
                                     {executionId, chainId}, intsToVariants(answeredPositions));
}

QList<AnsweredQuestionData> ExecutionDao::getAnsweredQuestionsByExecution(int executionId) const
{
    return byExecution(answeredQuestions, executionId);
}

QList<AnsweredQuestionData> ExecutionDao::getAnsweredQuestionsByExecutionAndSId(int executionId,
                                                                                const QString &sExecutionId) const
{
    return byExecutionAndSId(answeredQuestions, executionId, sExecutionId);
}

QList<AnsweredComponentData> ExecutionDao::getAnsweredComponentsByAnsweredChain(int executionId, int chainId,
                                                                                int answeredPosition) const
{
    // Found through the index by question, listed in the table's order as before.
    return answeredComponents.where(QStringLiteral("executionId=:executionId AND chainId=:chainId AND "
                                                   "answeredPosition=:answeredPosition ORDER BY rowid"),
                                    componentKeyBinds(executionId, chainId, answeredPosition));
}

QList<AnsweredComponentData> ExecutionDao::getAnsweredComponentsBySIdAndAnsweredChain(const QString &sExecutionId,
                                                                                      int chainId,
                                                                                      int answeredPosition) const
{
    return answeredComponents.where(
        QStringLiteral("sExecutionId=:sExecutionId AND chainId=:chainId AND answeredPosition=:answeredPosition"),
        binds({{"sExecutionId", sExecutionId}, {"chainId", chainId}, {"answeredPosition", answeredPosition}}));
}

QList<AnsweredComponentData> ExecutionDao::getAnsweredComponentsByQuestion(int executionId, int chainId,
                                                                           int answeredPosition, int questionId) const
{
    QVariantMap key = componentKeyBinds(executionId, chainId, answeredPosition);
    key.insert(QStringLiteral("questionId"), questionId);
    return answeredComponents.where(QStringLiteral("executionId=:executionId AND chainId=:chainId AND "
                                                   "answeredPosition=:answeredPosition AND questionId=:questionId "
                                                   "ORDER BY position"),
                                    key);
}

QList<AnsweredComponentData> ExecutionDao::getAnsweredComponentsByQuestionAndId(int executionId, int chainId,
                                                                                int answeredPosition, int questionId,
                                                                                int componentId) const
{
    QVariantMap key = componentKeyBinds(executionId, chainId, answeredPosition);
    key.insert(QStringLiteral("questionId"), questionId);
    key.insert(QStringLiteral("componentId"), componentId);
    return answeredComponents.where(QStringLiteral("executionId=:executionId AND chainId=:chainId AND "
                                                   "answeredPosition=:answeredPosition AND questionId=:questionId AND "
                                                   "id=:componentId"),
                                    key);
}

QList<AnsweredComponentData> ExecutionDao::getAnsweredComponentsByAnsweredChainAndId(int executionId, int chainId,
                                                                                     int answeredPosition,
                                                                                     int componentId) const
{
    QVariantMap key = componentKeyBinds(executionId, chainId, answeredPosition);
    key.insert(QStringLiteral("componentId"), componentId);
    return answeredComponents.where(QStringLiteral("executionId=:executionId AND chainId=:chainId AND "
                                                   "answeredPosition=:answeredPosition AND id=:componentId"),
                                    key);
}

QList<AnsweredComponentData> ExecutionDao::getAnsweredComponentsByExecutionAndChain(int executionId,
                                                                                    int chainId) const
{
    return answeredComponents.where(ofExecution + QStringLiteral(" AND chainId=:chainId ORDER BY position"),
                                    binds({{"executionId", executionId}, {"chainId", chainId}}));
}

QList<AnsweredComponentData> ExecutionDao::getAnsweredComponentsByExecution(int executionId) const
{
    return answeredComponents.where(ofExecution, byExecutionBinds(executionId));
}

QList<AnsweredComponentData> ExecutionDao::getAnsweredComponentsByExecutionAndSId(int executionId,
                                                                                  const QString &sExecutionId) const
{
    return answeredComponents.where(ofExecution + QStringLiteral(" AND sExecutionId=:sExecutionId"),
                                    byExecutionAndSIdBinds(executionId, sExecutionId));
}

QList<AnsweredComponentData> ExecutionDao::getAnsweredComponentsByExecutionAndId(int executionId,
                                                                                 int componentId) const
{
    return answeredComponents.where(ofExecution + QStringLiteral(" AND id=:componentId"),
                                    binds({{"executionId", executionId}, {"componentId", componentId}}));
}

QList<AnsweredComponentData> ExecutionDao::getAnsweredComponentsBySIdAndId(const QString &sExecutionId,
                                                                           int componentId) const
{
    return answeredComponents.where(QStringLiteral("sExecutionId=:sExecutionId AND id=:componentId"),
                                    binds({{"sExecutionId", sExecutionId}, {"componentId", componentId}}));
}

// ---------------------------------------------------------------- track and polygon points

namespace {

const QString pointsOfAnswer = QStringLiteral(
    "executionId=:executionId AND chainId=:chainId AND answeredPosition=:answeredPosition  AND componentId=:componentId");

QVariantMap pointKeyBinds(int executionId, int chainId, int answeredPosition, int componentId)
{
    QVariantMap key = componentKeyBinds(executionId, chainId, answeredPosition);
    key.insert(QStringLiteral("componentId"), componentId);
    return key;
}

} // namespace

bool ExecutionDao::saveAnsweredTrackPoints(const QList<AnsweredTrackPointData> &points, bool replace)
{
    return insertRecords(ExecutionTableStatements::answeredtrackpointdata, replace, trackPoints.table, points,
                         trackPointRow, QStringLiteral("Inserting AnsweredTrackPointData"));
}

QList<AnsweredTrackPointData> ExecutionDao::getAnsweredTrackPoints(int executionId, int chainId, int answeredPosition,
                                                                   int componentId) const
{
    return trackPoints.where(pointsOfAnswer, pointKeyBinds(executionId, chainId, answeredPosition, componentId),
                             QStringLiteral("Reading AnsweredTrackPointData from local DB with executionId: %1")
                                 .arg(executionId));
}

void ExecutionDao::deleteAnsweredTrackPoints(int executionId, int chainId, int answeredPosition, int componentId)
{
    run(QStringLiteral("DELETE FROM ") + trackPoints.table + QStringLiteral(" WHERE ") + pointsOfAnswer,
        pointKeyBinds(executionId, chainId, answeredPosition, componentId),
        QStringLiteral("Deleting %1 with: executionId = %2, chainId = %3, answeredPosition = %4, componentId = %5")
            .arg(trackPoints.table)
            .arg(executionId)
            .arg(chainId)
            .arg(answeredPosition)
            .arg(componentId),
        QStringLiteral("DELETE ERROR:"));
}

bool ExecutionDao::saveQueuedNotice(int executionId, const QString &noticeKey, const QString &submissionId)
{
    QSqlQuery create;
    create.exec(ExecutionTableStatements::queuednoticedata);
    return change(QStringLiteral("INSERT OR REPLACE INTO queuednoticedata (executionId, noticeKey, submissionId) "
                                 "VALUES (:executionId, :noticeKey, :submissionId)"),
                  binds({{"executionId", executionId}, {"noticeKey", noticeKey}, {"submissionId", submissionId}}),
                  QStringLiteral("Saving the queued notice of execution %1").arg(executionId),
                  QStringLiteral("INSERT ERROR:"));
}

boost::optional<QPair<QString, QString>> ExecutionDao::queuedNotice(int executionId) const
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT noticeKey, submissionId FROM queuednoticedata WHERE executionId=:executionId"));
    query.bindValue(QStringLiteral(":executionId"), executionId);
    if (!query.exec() || !query.next())
        return boost::none;
    return qMakePair(query.value(0).toString(), query.value(1).toString());
}

bool ExecutionDao::saveAnsweredGeoPoints(const ComponentIdItem &key, const QList<AnsweredGeoPointData> &points)
{
    SqlTransaction transaction;
    QSqlQuery create;
    create.exec(ExecutionTableStatements::answeredgeopointdata);
    bool ok = run(QStringLiteral("DELETE FROM ") + geoPoints.table + QStringLiteral(" WHERE ") + pointsOfAnswer,
                  pointKeyBinds(key.executionId, key.chainId, key.answeredPosition, key.componentId),
                  QStringLiteral("Deleting AnsweredGeoPointData"), QStringLiteral("DELETE ERROR:"));
    for (int index = 0; ok && index < points.size(); ++index) {
        AnsweredGeoPointData point = points.at(index);
        point.executionId = key.executionId;
        point.chainId = key.chainId;
        point.answeredPosition = key.answeredPosition;
        point.questionId = key.questionId;
        point.componentId = key.componentId;
        const QVariantMap row = geoPointRow(point, key.sExecutionId);
        ok = run(insertStatement(false, geoPoints.table, row.keys()), row, QStringLiteral("Inserting AnsweredGeoPointData"),
                 QStringLiteral("INSERT INTO ERROR:"));
    }
    // A half-written set would be a different polygon: keep the old one instead.
    if (!ok) {
        transaction.rollback();
        return false;
    }
    return transaction.commit();
}

QList<AnsweredGeoPointData> ExecutionDao::getAnsweredGeoPoints(int executionId, int chainId, int answeredPosition,
                                                               int componentId) const
{
    return geoPoints.where(pointsOfAnswer, pointKeyBinds(executionId, chainId, answeredPosition, componentId));
}

// ---------------------------------------------------------------- file attachments

void ExecutionDao::saveFileAttachment(const FileAttachmentData &attachment, bool replace)
{
    insertRecords(ExecutionTableStatements::fileattachmentdata, replace, fileAttachments.table,
                  QList<FileAttachmentData>{attachment}, fileAttachmentRow, QStringLiteral("Inserting FileAttachmentData"));
}

int ExecutionDao::getLastFileAttachmentId() const
{
    int id = 0;
    select(QStringLiteral("SELECT id FROM fileattachmentdata ORDER BY id DESC LIMIT 1"), {},
           QStringLiteral("Reading max ExecutionDao Id from local DB"),
           [&](const QSqlQuery &query) { id = intOf(query, "id"); });
    return id;
}

QList<FileAttachmentData> ExecutionDao::getFileAttachmentsByExecution(int executionId) const
{
    return byExecution(fileAttachments, executionId);
}

QList<FileAttachmentData> ExecutionDao::getFileAttachmentsBySId(const QString &sExecutionId) const
{
    return fileAttachments.where(QStringLiteral("sExecutionId=:sExecutionId"), binds({{"sExecutionId", sExecutionId}}));
}

QList<FileAttachmentData> ExecutionDao::getFileAttachmentsByIds(int executionId, const QList<int> &ids) const
{
    return fileAttachments.whereIn(QStringLiteral("executionId=? AND id IN ("), {executionId}, intsToVariants(ids));
}

void ExecutionDao::deleteFileAttachment(const FileAttachmentData &attachment)
{
    run(QStringLiteral("DELETE FROM fileattachmentdata WHERE id=:id AND componentId=:componentId"),
        binds({{"id", attachment.id}, {"componentId", attachment.componentId}}),
        QStringLiteral("Deleting fileattachmentdata with id %1").arg(attachment.id), QStringLiteral("DELETE ERROR:"));
}

// ---------------------------------------------------------------- document signers and sign requests

namespace {

// The signers of the record's execution, or of its appeal. An empty appeal id binds NULL: as the
// text '' it would match every signer bound to an execution.
const QString signersOfRecord = QStringLiteral(
    "((executionId=:executionId AND coalesce(sExecutionId, '')=:sExecutionId) OR coalesce(appealId, '')=:appealId)");

QVariantMap signerOwnerBinds(const DocumentSignerDbItem &signer)
{
    return binds({{"executionId", signer.executionId},
                  {"sExecutionId", signerServerId(signer)},
                  {"appealId", textOrNull(signer.appealId)}});
}

} // namespace

void ExecutionDao::saveDocumentSigner(const DocumentSignerDbItem &signer, bool replace)
{
    insertRecords(ExecutionTableStatements::documentsigners, replace, signers.table, QList<DocumentSignerDbItem>{signer},
                  signerRow, QStringLiteral("Inserting into documentsigners"));
}

void ExecutionDao::updateDocumentSigner(const DocumentSignerDbItem &signer)
{
    QVariantMap values = signerOwnerBinds(signer);
    values.insert(QStringLiteral("searchStatus"), signer.searchStatus);
    values.insert(QStringLiteral("esiaOid"), signer.esiaOid);
    values.insert(QStringLiteral("signType"), signer.signType);
    values.insert(QStringLiteral("searchRequestId"), signer.searchRequestId);
    run(QStringLiteral("UPDATE documentsigners SET searchStatus=:searchStatus , esiaOid=:esiaOid , signType=:signType "
                       "WHERE ")
            + signersOfRecord + QStringLiteral(" AND searchRequestId=:searchRequestId"),
        values, QStringLiteral("Update documentsigners"), QStringLiteral("UPDATE:"));
}

void ExecutionDao::deleteDocumentSigner(const DocumentSignerDbItem &signer)
{
    QVariantMap values = signerOwnerBinds(signer);
    values.insert(QStringLiteral("docSeries"), signer.docSeries);
    values.insert(QStringLiteral("docNumber"), signer.docNumber);
    run(QStringLiteral("DELETE FROM documentsigners WHERE docSeries=:docSeries AND docNumber=:docNumber AND ")
            + signersOfRecord,
        values,
        QStringLiteral("Deleting documentsigners with: executionId = %1, sExecutionId = %2, appealId = %3, "
                       "docSeries = %4, docNumber = %5")
            .arg(signer.executionId)
            .arg(signer.sExecutionId, signer.appealId)
            .arg(signer.docSeries)
            .arg(signer.docNumber),
        QStringLiteral("DELETE ERROR:"));
}

QList<DocumentSignerDbItem> ExecutionDao::getDocumentSignersByExecution(int executionId,
                                                                        const QString &sExecutionId) const
{
    DocumentSignerDbItem owner;
    owner.sExecutionId = sExecutionId;
    return signers.where(QStringLiteral("executionId=:executionId AND coalesce(sExecutionId, '')=:sExecutionId"),
                         binds({{"executionId", executionId}, {"sExecutionId", signerServerId(owner)}}));
}

QList<DocumentSignerDbItem> ExecutionDao::getDocumentSignersByAppeal(const QString &appealId) const
{
    return signers.where(QStringLiteral("appealId=:appealId"), binds({{"appealId", appealId}}));
}

void ExecutionDao::saveSignRequest(const SignRequestDbItem &request, bool replace)
{
    insertRecords(ExecutionTableStatements::signrequests, replace, componentRequests.table,
                  QList<SignRequestDbItem>{request}, signRequestRow, QStringLiteral("Inserting into signrequests"));
}

void ExecutionDao::updateSignRequestStatus(int id, const QString &status)
{
    run(QStringLiteral("UPDATE signrequests SET status=:status WHERE id=:id;"), binds({{"status", status}, {"id", id}}),
        QStringLiteral("Update signrequests"), QStringLiteral("UPDATE:"));
}

QList<SignRequestDbItem> ExecutionDao::getSignRequestsByComponent(int executionId, int componentId, int chainId,
                                                                  int answeredPosition, int questionId) const
{
    QVariantMap key = pointKeyBinds(executionId, chainId, answeredPosition, componentId);
    key.insert(QStringLiteral("questionId"), questionId);
    return componentRequests.where(QStringLiteral("executionId=:executionId AND componentId=:componentId AND "
                                                  "chainId=:chainId AND answeredPosition=:answeredPosition AND "
                                                  "questionId=:questionId ORDER BY id DESC"),
                                   key);
}

QList<SignRequestDbItem> ExecutionDao::getSignRequestsByJournal(int journalId, const QString &appealId) const
{
    return journalRequests.where(QStringLiteral("journalId=:journalId AND coalesce(appealId, '')=:appealId ORDER BY id DESC"),
                                 binds({{"journalId", journalId}, {"appealId", appealId}}));
}

// ---------------------------------------------------------------- quick input texts

void ExecutionDao::saveQuickInput(const QString &appealId, const ComponentIdItem &key, const QString &text,
                                  bool replace)
{
    QSqlDatabase database = QSqlDatabase::database();
    database.transaction();
    QSqlQuery create(database);
    create.exec(ExecutionTableStatements::quickInputComponentData);
    dropOldestQuickInput(appealId, key, text);
    const QVariantMap row = binds({
        {"appealId", appealId},
        {"executionId", key.executionId},
        {"componentId", key.componentId},
        {"chainId", key.chainId},
        {"answeredPosition", key.answeredPosition},
        {"questionId", key.questionId},
        {"sExecutionId", key.sExecutionId},
        {"stringAnswer", text},
        {"answerTime", QDateTime::currentMSecsSinceEpoch() / 1000},
    });
    run(insertStatement(replace, quickInputs.table, row.keys()), row, QStringLiteral("Inserting quickInputComponentData"),
        QStringLiteral("INSERT INTO ERROR:"));
    database.commit();
}

QList<QuickInputItem> ExecutionDao::getQuickInputs(const QString &appealId, const ComponentIdItem &key) const
{
    // Saves within one second share their time; the row written last is the newer one.
    return quickInputs.where(QStringLiteral("appealId=:appealId AND componentId=:componentId ORDER BY answerTime, rowid"),
                             binds({{"appealId", appealId}, {"componentId", key.componentId}}));
}

void ExecutionDao::deleteQuickInputsByAppeal(const QString &appealId)
{
    run(QStringLiteral("DELETE FROM quickInputComponentData WHERE appealId=:appealId"), binds({{"appealId", appealId}}),
        QStringLiteral("Deleting quickInputComponentData with: appealId = %1").arg(appealId),
        QStringLiteral("DELETE ERROR:"));
}

void ExecutionDao::deleteQuickInput(int executionId, int componentId, const QString &text)
{
    run(QStringLiteral("DELETE FROM quickInputComponentData WHERE executionId=:executionId AND "
                       "componentId=:componentId AND stringAnswer=:stringAnswer"),
        binds({{"executionId", executionId}, {"componentId", componentId}, {"stringAnswer", text}}),
        QStringLiteral("Deleting quickInputComponentData with: executionId = %1, id = %2, answer = %3")
            .arg(executionId)
            .arg(componentId)
            .arg(text),
        QStringLiteral("DELETE ERROR:"));
}

void ExecutionDao::dropOldestQuickInput(const QString &appealId, const ComponentIdItem &key, const QString &text)
{
    const QList<QuickInputItem> stored = getQuickInputs(appealId, key);
    if (stored.size() < 2)
        return;
    for (const QuickInputItem &item : stored) {
        if (item.stringAnswer == text)
            return;
    }
    const QuickInputItem &oldest = stored.first();
    deleteQuickInput(oldest.componentIdItem.executionId, oldest.componentIdItem.componentId, oldest.stringAnswer);
}

// ---------------------------------------------------------------- activity executions

namespace {

const QString processVariablesTable = QStringLiteral("processvariablesdata");
const QString transferVariablesTable = QStringLiteral("transfervariablesdata");

// The list words of the event identifiers, in the order the lists are written.
const QString documentsWord = QStringLiteral("vaskDocuments");
const QString entitiesWord = QStringLiteral("vaskEntities");
const QString xsdTabsWord = QStringLiteral("vaskXsdTabs");
const QString checkListsWord = QStringLiteral("vaskCheckLists");

} // namespace

bool ExecutionDao::isExecutionOfAnotherServerId(int executionId, const QString &sExecutionId) const
{
    const QString sId = sExecutionId.isEmpty() ? QStringLiteral("-") : sExecutionId;
    for (const ExecutionData &header : getExecutionsById(executionId)) {
        if (header.sId != sId)
            return true;
    }
    return false;
}

void ExecutionDao::saveVaskReserveData(const VaskReserveData &reserve)
{
    if (isExecutionOfAnotherServerId(reserve.executionId, reserve.sExecutionId)) {
        qWarning() << "Content of" << reserve.sExecutionId << "not saved: execution" << reserve.executionId
                   << "belongs to another server execution";
        return;
    }
    qInfo().noquote() << QStringLiteral("Saving VaskReserveData to DB with %1 chains").arg(reserve.chains.size());
    saveStages(reserve.stages, true);
    if (reserve.execution) {
        // Headers made from a reply carry no standard entity id; the content is looked up by it.
        ExecutionData header = *reserve.execution;
        header.standardEntityId = reserve.standardEntityId;
        saveExecution(header, true);
    }
    saveChains(reserve.chains, true);
    saveQuestions(reserve.questions, true);
    saveChainToChains(reserve.chainToChains, true);
    saveComponentConditions(reserve.componentConditions, true);
    saveComponents(reserve.components, true);
    saveComponentParams(reserve.componentParams, true);
    saveEntities(reserve.entities, true);
    saveEntityValues(reserve.entityValues, true);
    saveAttachmentEntities(reserve.attachments, true);
    saveSelectedChains(reserve.selectedChains, true);
    saveSelectedQuestions(reserve.selectedQuestions, true);
    saveSelectedComponents(reserve.selectedComponents, true);
    saveReadOnlyAnswers(reserve.readOnlyAnswers, true);
    saveLabels(reserve.labels, true);
    saveGroupBy(reserve.groupBys, true);
    saveNotificationLabels(reserve.notificationLabels, true);
    if (reserve.updatedFields)
        saveUpdatedFields(*reserve.updatedFields, true);
    else
        qWarning() << "VaskReserveData" << reserve.sExecutionId << "has no updated fields; none are saved";
    savePrefilledComponents(reserve.prefilledComponents, true);
    if (reserve.processVariables)
        saveProcessVariables(reserve.executionId, reserve.sExecutionId, *reserve.processVariables, true);
    if (reserve.transferVariables)
        saveTransferVariables(reserve.executionId, reserve.sExecutionId, *reserve.transferVariables, true);
}

void ExecutionDao::saveVariables(int executionId, const QString &sExecutionId,
                                 const QList<ServerVariableData> &variables, const QString &table, bool replace)
{
    QString create;
    if (table == processVariablesTable)
        create = ExecutionTableStatements::processvariablesdata;
    else if (table == transferVariablesTable)
        create = ExecutionTableStatements::transfervariablesdata;
    if (create.isEmpty()) {
        qWarning() << "No variables table" << table;
        return;
    }
    insertRecords(create, replace, table, variables,
                  [&](const ServerVariableData &variable) {
                      return QVariantMap{{QStringLiteral("executionId"), executionId},
                                         {QStringLiteral("sExecutionId"), sExecutionId},
                                         {QStringLiteral("name"), variable.name},
                                         {QStringLiteral("type"), variable.type}};
                  },
                  QStringLiteral("Inserting ") + table);
}

void ExecutionDao::saveProcessVariables(int executionId, const QString &sExecutionId,
                                        const QList<ServerVariableData> &variables, bool replace)
{
    saveVariables(executionId, sExecutionId, variables, processVariablesTable, replace);
}

void ExecutionDao::saveTransferVariables(int executionId, const QString &sExecutionId,
                                         const QList<ServerVariableData> &variables, bool replace)
{
    saveVariables(executionId, sExecutionId, variables, transferVariablesTable, replace);
}

void ExecutionDao::saveVaskReserveDataIds(const QString &eventId, const QString &eventExecutionId,
                                          const VaskEventTasksData &event)
{
    QList<QVariantMap> rows;
    const QList<QPair<QString, const QList<VaskReserveData> *>> lists = {
        {documentsWord, &event.documents},
        {entitiesWord, &event.entities},
        {xsdTabsWord, &event.xsdTabs},
        {checkListsWord, &event.checkLists},
    };
    for (const auto &list : lists) {
        for (const VaskReserveData &step : *list.second) {
            rows.append({{QStringLiteral("vaskReserveDataType"), list.first},
                         {QStringLiteral("vaskReserveDataId"), step.executionId},
                         {QStringLiteral("vaskReserveDataGuid"), step.sExecutionId},
                         {QStringLiteral("vaskReserveDataStandardEntityId"), step.standardEntityId},
                         {QStringLiteral("eventId"), eventId},
                         {QStringLiteral("executionId"), eventExecutionId}});
        }
    }
    const QVariantMap columns = rows.isEmpty() ? QVariantMap() : rows.first();
    insertRows(ExecutionTableStatements::vaskReserveDataIds,
               insertStatement(true, QStringLiteral("vaskReserveDataIds"), columns.keys()), rows.size(),
               [&](int index) { return rows.at(index); }, QStringLiteral("Inserting vaskReserveDataIds"));
}

void ExecutionDao::loadVaskReserveDataIds(const QString &eventId, const QString &eventExecutionId,
                                          VaskEventTasksData &event) const
{
    select(QStringLiteral("SELECT * FROM vaskReserveDataIds WHERE eventId=:eventId AND executionId=:executionId "
                          "ORDER BY id"),
           binds({{"eventId", eventId}, {"executionId", eventExecutionId}}), QString(), [&](const QSqlQuery &query) {
               VaskReserveData step;
               step.executionId = intOf(query, "vaskReserveDataId");
               step.sExecutionId = textOf(query, "vaskReserveDataGuid");
               step.standardEntityId = intOf(query, "vaskReserveDataStandardEntityId");
               const QString type = textOf(query, "vaskReserveDataType");
               if (type == documentsWord)
                   event.documents.append(step);
               else if (type == entitiesWord)
                   event.entities.append(step);
               else if (type == xsdTabsWord)
                   event.xsdTabs.append(step);
               else if (type == checkListsWord)
                   event.checkLists.append(step);
           });
}

QList<ServerVariableData> ExecutionDao::getVariables(int executionId, const QString &sExecutionId,
                                                     const QString &table) const
{
    // The table name goes into the statement: only the two variable tables may.
    if (table != QLatin1String("processvariablesdata") && table != QLatin1String("transfervariablesdata")) {
        qWarning().noquote() << "No variables table:" << table;
        return {};
    }
    return selectList<ServerVariableData>(
        QStringLiteral("SELECT * FROM ") + table
            + QStringLiteral(" WHERE executionId=:executionId AND sExecutionId=:sExecutionId"),
        byExecutionAndSIdBinds(executionId, sExecutionId), QStringLiteral("Reading Variables from local DB"),
        [](const QSqlQuery &query) {
            return ServerVariableData(textOf(query, "name"), textOf(query, "type"), ServerComponentParamsData());
        });
}

VaskReserveData ExecutionDao::loadVaskReserveData(int executionId, const QString &sExecutionId,
                                                  int standardEntityId) const
{
    qInfo().noquote() << "Loading VaskReserveData from DB";
    QList<ExecutionData> executions = getExecutionsBySIdAndStandardEntity(sExecutionId, standardEntityId);
    // Headers stored before they took the record's standard entity id carry 0.
    if (executions.isEmpty() && standardEntityId != 0)
        executions = getExecutionsBySIdAndStandardEntity(sExecutionId, 0);
    VaskReserveData reserve;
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
    if (!updated.isEmpty())
        reserve.updatedFields = updated.first();
    reserve.prefilledComponents = getPrefilledComponentsByExecutionAndSId(executionId, sExecutionId);
    const QList<ServerVariableData> process =
        getVariables(executionId, sExecutionId, QStringLiteral("processvariablesdata"));
    if (!process.isEmpty())
        reserve.processVariables = process;
    const QList<ServerVariableData> transfer =
        getVariables(executionId, sExecutionId, QStringLiteral("transfervariablesdata"));
    if (!transfer.isEmpty())
        reserve.transferVariables = transfer;
    qInfo().noquote() << QStringLiteral("Loaded VaskReserveData with %1 chains").arg(reserve.chains.size());

    reserve.executionId = reserve.execution->id;
    reserve.sExecutionId = reserve.execution->sId;
    reserve.standardEntityId = 0;
    reserve.docId = QString();
    return reserve;
}
