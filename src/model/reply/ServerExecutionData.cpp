/*
 * Reads the execution header from JSON, compares headers and reduces them to the row that is
 * stored. The three nested lists are read by the list functions of their own record types and stay
 * in the header; the conversion copies just the scalar fields.
 */
#include "ServerExecutionData.h"

ServerExecutionData::ServerExecutionData(int id, int issueTaskId, int stageId, int projectId, int actorId,
                                         int firstChainId, int firstAnsweredChainId, bool isStale,
                                         const QVector<ServerAnsweredChainData> &answeredChains,
                                         const QList<ServerReadOnlyAnswerData> &readOnlyAnswers,
                                         const QVector<ServerSelectedChainData> &selectedChains)
    : id(id)
    , issueTaskId(issueTaskId)
    , stageId(stageId)
    , projectId(projectId)
    , actorId(actorId)
    , firstChainId(firstChainId)
    , firstAnsweredChainId(firstAnsweredChainId)
    , isStale(isStale)
    , answeredChains(answeredChains)
    , readOnlyAnswers(readOnlyAnswers)
    , selectedChains(selectedChains)
{
}

ServerExecutionData ServerExecutionData::fromJson(const QJsonObject &json)
{
    // The nested list keys are camel case here, unlike "read_only_answers" and "selected_chains"
    // at the top level of the reply, though the same two list readers serve both places. A number
    // field that is absent, sent as text or fractional becomes 0, so 0 can also mean that no
    // usable id was sent.
    return ServerExecutionData(
        json.value(QLatin1String("id")).toInt(0), json.value(QLatin1String("issue_task_id")).toInt(0),
        json.value(QLatin1String("stage_id")).toInt(0), json.value(QLatin1String("project_id")).toInt(0),
        json.value(QLatin1String("actor_id")).toInt(0), json.value(QLatin1String("firstChainId")).toInt(0),
        json.value(QLatin1String("firstAnsweredChainId")).toInt(0), json.value(QLatin1String("isStale")).toBool(false),
        ServerAnsweredChainData::listFromJson(json.value(QLatin1String("answeredChains")).toArray()),
        readOnlyAnswersFromJson(json.value(QLatin1String("readOnlyAnswers")).toArray()),
        selectedChainsFromJson(json.value(QLatin1String("selectedChains")).toArray()));
}

ExecutionData toExecutionData(const ServerExecutionData &execution)
{
    // Fields are assigned by name, so a scalar added to the header reaches the stored row only
    // once a line for it is added here.
    ExecutionData data;
    data.id = execution.id;
    data.issueTaskId = execution.issueTaskId;
    data.stageId = execution.stageId;
    data.projectId = execution.projectId;
    data.actorId = execution.actorId;
    data.firstChainId = execution.firstChainId;
    data.firstAnsweredChainId = execution.firstAnsweredChainId;
    data.isStale = execution.isStale;
    return data;
}

// Covers the lists as well, so two headers can differ here and still give the same stored row.
bool ServerExecutionData::operator==(const ServerExecutionData &other) const
{
    return id == other.id && issueTaskId == other.issueTaskId && stageId == other.stageId && projectId == other.projectId && actorId == other.actorId && firstChainId == other.firstChainId && firstAnsweredChainId == other.firstAnsweredChainId && isStale == other.isStale && answeredChains == other.answeredChains && readOnlyAnswers == other.readOnlyAnswers && selectedChains == other.selectedChains;
}
