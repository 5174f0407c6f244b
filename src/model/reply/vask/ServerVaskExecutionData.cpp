/*
 * Turns the "execution" object of a reply into a header record, and that record into the row to
 * store. fromJson reads the keys one by one, each with a fallback, and hands the values to the
 * constructor. makeVaskExecutionData then copies member by member, so a field added to the record
 * reaches the row only when a line is added there too.
 */
#include "model/reply/vask/ServerVaskExecutionData.h"

#include "common/utils/JsonUtils.h"

ServerVaskExecutionData::ServerVaskExecutionData(const QString &sId, const QVariant &info, bool backup,
                                                 const QString &status, const QString &createdAt,
                                                 const QString &sActorId, const ServerIssueTaskData &issueTask,
                                                 const QString &sProjectId, qint64 completedAt, bool rollbackable,
                                                 bool isCanCancel, int stageId, int issueTaskId)
    : sId(sId)
    , info(info)
    , backup(backup)
    , status(status)
    , createdAt(createdAt)
    , sActorId(sActorId)
    , issueTask(issueTask)
    , sProjectId(sProjectId)
    , completedAt(completedAt)
    , rollbackable(rollbackable)
    , isCanCancel(isCanCancel)
{
    // Both members belong to the base struct, so the initialiser list cannot name them; without
    // "this->" the parameters of the same names would be assigned to themselves.
    this->stageId = stageId;
    this->issueTaskId = issueTaskId;
}

ServerVaskExecutionData ServerVaskExecutionData::fromJson(const QJsonObject &json)
{
    const QString sId = json.value(QLatin1String("id")).toString();
    // A missing key gives an invalid variant, while a JSON null gives a valid one that holds a
    // null pointer.
    const QVariant info = json.value(QLatin1String("info")).toVariant();
    const bool backup = json.value(QLatin1String("backup")).toBool(false);
    const QString status = json.value(QLatin1String("status")).toString();
    const QString sActorId = json.value(QLatin1String("actor_id")).toString();
    const QString createdAt = json.value(QLatin1String("created_at")).toString();
    const ServerIssueTaskData issueTask =
        ServerIssueTaskData::fromJson(json.value(QLatin1String("issue_task")).toObject());
    const QString sProjectId = json.value(QLatin1String("project_id")).toString();
    // Read as 64 bits: a value such as 1700000000000 is above the int limit of 2147483647, and
    // toInt would return its default instead.
    const qint64 completedAt = jsonInt64Value(json, QStringLiteral("completed_at"));
    const bool rollbackable = json.value(QLatin1String("rollbackable")).toBool(false);
    const bool isCanCancel = json.value(QLatin1String("is_can_cancel")).toBool(false);
    // toInt does not convert texts or fractions: 7 gives 7, but "7" and 7.5 both give 0, the same
    // as a missing key.
    const int stageId = json.value(QLatin1String("stage_id")).toInt(0);
    const int issueTaskId = json.value(QLatin1String("issue_task_id")).toInt(0);
    return ServerVaskExecutionData(sId, info, backup, status, createdAt, sActorId, issueTask, sProjectId,
                                   completedAt, rollbackable, isCanCancel, stageId, issueTaskId);
}

bool ServerVaskExecutionData::operator==(const ServerVaskExecutionData &other) const
{
    // Members kept in the base are left to its own operator. "info" and the issue task count here
    // though the row drops them, so two unequal replies can give equal rows.
    return ServerExecutionData::operator==(other) && sId == other.sId && info == other.info
        && backup == other.backup && status == other.status && createdAt == other.createdAt
        && sActorId == other.sActorId && issueTask == other.issueTask && sProjectId == other.sProjectId
        && completedAt == other.completedAt && rollbackable == other.rollbackable
        && isCanCancel == other.isCanCancel;
}

ExecutionData makeVaskExecutionData(const ServerVaskExecutionData &execution)
{
    ExecutionData data;
    data.id = execution.id;
    data.issueTaskId = execution.issueTaskId;
    data.stageId = execution.stageId;
    // fromJson sets neither of these two integers, so for a parsed reply they carry the base
    // defaults; the text ids below tell the project and actor.
    data.projectId = execution.projectId;
    data.actorId = execution.actorId;
    data.sId = execution.sId;
    data.backup = execution.backup;
    data.status = execution.status;
    data.createdAt = execution.createdAt;
    data.sActorId = execution.sActorId;
    data.sProjectId = execution.sProjectId;
    data.completedAt = execution.completedAt;
    data.rollbackable = execution.rollbackable;
    data.isCanCancel = execution.isCanCancel;
    return data;
}
