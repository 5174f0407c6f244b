/*
 * Reads an issue task together with its nested issue type from JSON and compares such tasks by
 * value.
 */
#pragma once

#include "model/reply/vask/ServerIssueTypeData.h"

#include <QJsonObject>
#include <QString>

/** The issue task a vask execution belongs to. */
struct ServerIssueTaskData
{
    int id = 0;
    QString createdAt;
    ServerIssueTypeData issueType;

    ServerIssueTaskData() = default;
    ServerIssueTaskData(int id, const QString &createdAt, const ServerIssueTypeData &issueType)
        : id(id)
        , createdAt(createdAt)
        , issueType(issueType)
    {
    }

    static ServerIssueTaskData fromJson(const QJsonObject &json)
    {
        /* A missing or non-object "issue_type" is read as an empty object, so the nested type is
           always there, then with id 0 and no deadline. */
        return ServerIssueTaskData(json.value(QLatin1String("id")).toInt(0),
                                   json.value(QLatin1String("created_at")).toString(),
                                   ServerIssueTypeData::fromJson(json.value(QLatin1String("issue_type")).toObject()));
    }

    bool operator==(const ServerIssueTaskData &other) const
    {
        /* Includes the nested type, so a changed deadline alone makes two tasks unequal. */
        return id == other.id && createdAt == other.createdAt && issueType == other.issueType;
    }
    bool operator!=(const ServerIssueTaskData &other) const { return !(*this == other); }
};
