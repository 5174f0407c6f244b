/*
 * Reads a component's parameters together with their attachment links and flattens them into one
 * wide row for storage. The nested validation, properties and produced chain blocks are spread
 * over single columns, while the warning, confirm and address blocks are turned back into JSON.
 * Along the way, settings that can come from two places are reduced to one value.
 */
#include "ServerProjectComponentParamsData.h"

ServerProjectComponentParamsData::ServerProjectComponentParamsData(
    int id, int questionComponentId, int projectId, const ServerComponentParamsData &params,
    const QList<ServerEntityValueAttachmentsData> &attachments, int executionId, int questionId, int selectedChainId)
    : id(id)
    , questionComponentId(questionComponentId)
    , projectId(projectId)
    , params(params)
    , attachments(attachments)
    , executionId(executionId)
    , questionId(questionId)
    , selectedChainId(selectedChainId)
{
}

ServerProjectComponentParamsData ServerProjectComponentParamsData::fromJson(const QJsonObject &json)
{
    // Without an "attachments" array the loop has nothing to do and the list stays empty. An
    // element that is no object still adds a link, with value id 0 and no attachment ids.
    const QJsonArray attachmentArray = json.value(QLatin1String("attachments")).toArray();
    QList<ServerEntityValueAttachmentsData> attachments;
    attachments.reserve(attachmentArray.size());
    for (const QJsonValue &element : attachmentArray)
        attachments.append(ServerEntityValueAttachmentsData::fromJson(element.toObject()));

    return ServerProjectComponentParamsData(
        json.value(QLatin1String("id")).toInt(0), json.value(QLatin1String("question_component_id")).toInt(0),
        json.value(QLatin1String("project_id")).toInt(0),
        ServerComponentParamsData::fromJson(json.value(QLatin1String("params")).toObject()), attachments,
        json.value(QLatin1String("execution_id")).toInt(0), json.value(QLatin1String("question_id")).toInt(0),
        json.value(QLatin1String("selected_chain_id")).toInt(0));
}

// The record's own id, questionId and selectedChainId are not passed on; the row is tied to its
// component by executionId, questionComponentId and projectId.
ComponentParamsData ServerProjectComponentParamsData::toComponentParamsData() const
{
    const ServerValidationData &validation = params.validation;
    const ComponentPropertiesData &properties = params.properties;

    // Only the produced chain's own "fix_size" counts, never the top-level one of the parameters.
    boost::optional<int> producedChainId;
    bool fixedSize = false;
    // With no produced chain the id stays unset rather than 0 and fixedSize stays false. If the
    // parameters say true at the top level but the produced chain says false, the row gets false.
    if (params.producedChain) {
        producedChainId = params.producedChain->questionChainId;
        fixedSize = params.producedChain->fixSize;
    }

    // "sourse_gallery" of the properties, when sent, overrides the parameters' "source_gallery".
    const bool isSourceGallery = properties.sourseGallery.value_or(params.sourceGallery);

    // The arguments are matched by position alone, so their order has to follow the
    // ComponentParamsData constructor; swapping two neighbours of the same type would still
    // compile and fill the wrong columns. An unset signRequired is stored as false, so the row no
    // longer tells "not sent" from "sent as false".
    return ComponentParamsData(executionId, questionComponentId, projectId, validation.type, validation.value,
                               validation.componentValue, producedChainId, params.inputType,
                               validation.validationErrorText, fixedSize, params.locationManualInput,
                               params.collection, params.dateFilters, properties.hintText, properties.placeholder,
                               params.hasInputDimension, params.inputDimensionValue, isSourceGallery, params.viewType,
                               params.warning.toJson(), params.confirm.toJson(), params.address.toJson(),
                               params.uin.kbk, params.uin.urn, params.signRequired.value_or(false),
                               properties.noConfirm, properties.autostart, properties.distanceFilter,
                               properties.forceSend, params.documentFile, properties.colorSettings);
}

bool ServerProjectComponentParamsData::operator==(const ServerProjectComponentParamsData &other) const
{
    return id == other.id && questionComponentId == other.questionComponentId && projectId == other.projectId && params == other.params && attachments == other.attachments && executionId == other.executionId && questionId == other.questionId && selectedChainId == other.selectedChainId;
}
