#pragma once

#include "model/content/ExecutionData.h"
#include "model/reply/ServerExecutionData.h"
#include "model/reply/vask/ServerIssueTaskData.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

/**
 * The header of a vask execution reply. The platform names the execution, its actor and its project
 * by texts; of the inherited members only the stage and issue task ids are read.
 */
struct ServerVaskExecutionData : ServerExecutionData
{
    QString sId;
    /** Free data of the platform, as sent; invalid when missing. */
    QVariant info;
    bool backup = false;
    QString status;
    QString createdAt;
    QString sActorId;
    ServerIssueTaskData issueTask;
    QString sProjectId;
    qint64 completedAt = 0;
    bool rollbackable = false;
    bool isCanCancel = false;

    ServerVaskExecutionData() = default;
    ServerVaskExecutionData(const QString &sId, const QVariant &info, bool backup, const QString &status,
                            const QString &createdAt, const QString &sActorId, const ServerIssueTaskData &issueTask,
                            const QString &sProjectId, qint64 completedAt, bool rollbackable, bool isCanCancel,
                            int stageId, int issueTaskId);

    static ServerVaskExecutionData fromJson(const QJsonObject &json);

    bool operator==(const ServerVaskExecutionData &other) const;
    bool operator!=(const ServerVaskExecutionData &other) const { return !(*this == other); }
};

/**
 * The stored header: the server ids, status, dates and flags. The local id stays 0 for the caller to
 * set; "info" and the issue task are not stored.
 */
ExecutionData makeVaskExecutionData(const ServerVaskExecutionData &execution);
