/*
 * A plain value type that ties an appeal's identifiers to its tasks, split by whether they are
 * done. It is filled in one step by fromJson() or the full constructor, and compared field by
 * field.
 */
#pragma once

#include "api/activities/ServerEventTaskData.h"

#include <QJsonObject>
#include <QList>
#include <QString>

/** The process that runs an appeal, with its completed and still active tasks. */
struct ServerSubserviceProcessData
{
    /* Empty stands alike for a missing key, a non-string value and an empty string. */
    QString subserviceId;
    QString subserviceGuid;
    QString processId;
    QString appealId;
    /* List order counts in operator==, so the same tasks in another order make two records differ. */
    QList<ServerEventTaskData> completed;
    QList<ServerEventTaskData> active;

    ServerSubserviceProcessData() = default;
    ServerSubserviceProcessData(const QString &subserviceId, const QString &subserviceGuid, const QString &processId,
                                const QString &appealId, const QList<ServerEventTaskData> &completed,
                                const QList<ServerEventTaskData> &active)
        : subserviceId(subserviceId)
        , subserviceGuid(subserviceGuid)
        , processId(processId)
        , appealId(appealId)
        , completed(completed)
        , active(active)
    {
    }

    static ServerSubserviceProcessData fromJson(const QJsonObject &json);

    /* A new field must be added here too, or records differing only in it compare equal. */
    bool operator==(const ServerSubserviceProcessData &other) const
    {
        return subserviceId == other.subserviceId && subserviceGuid == other.subserviceGuid
            && processId == other.processId && appealId == other.appealId && completed == other.completed
            && active == other.active;
    }
    bool operator!=(const ServerSubserviceProcessData &other) const { return !(*this == other); }
};
