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

bool ServerProjectComponentParamsData::operator==(const ServerProjectComponentParamsData &other) const
{
    return id == other.id && questionComponentId == other.questionComponentId && projectId == other.projectId && params == other.params && attachments == other.attachments && executionId == other.executionId && questionId == other.questionId && selectedChainId == other.selectedChainId;
}
