#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <boost/optional.hpp>

/**
 * One task of an activity event as the platform reports it. Optional members are absent only when
 * their key is missing (null makes them present); the device keeps that difference.
 */
struct ServerEventTaskData
{
    QString id;
    QString taskId;
    qint64 createdAt = 0;
    boost::optional<qint64> completedAt;
    QString executionId;
    boost::optional<QString> performee;
    boost::optional<qint64> planTime;
    QString name;
    QString type;
    boost::optional<QString> assignee;
    bool downloadAvailable = false;
    bool downloadedActivity = false; // the device's own flags, never read
    bool autocomplete = false;

    ServerEventTaskData() = default;
    ServerEventTaskData(const QString &id, const QString &taskId, qint64 createdAt,
                        const boost::optional<qint64> &completedAt, const QString &executionId,
                        const boost::optional<QString> &performee, const boost::optional<qint64> &planTime,
                        const QString &name, const QString &type, const boost::optional<QString> &assignee,
                        bool downloadAvailable, bool downloadedActivity, bool autocomplete)
        : id(id)
        , taskId(taskId)
        , createdAt(createdAt)
        , completedAt(completedAt)
        , executionId(executionId)
        , performee(performee)
        , planTime(planTime)
        , name(name)
        , type(type)
        , assignee(assignee)
        , downloadAvailable(downloadAvailable)
        , downloadedActivity(downloadedActivity)
        , autocomplete(autocomplete)
    {
    }

    static ServerEventTaskData fromJson(const QJsonObject &json);

    bool operator==(const ServerEventTaskData &other) const
    {
        return id == other.id && taskId == other.taskId && createdAt == other.createdAt
            && completedAt == other.completedAt && executionId == other.executionId
            && performee == other.performee && planTime == other.planTime && name == other.name
            && type == other.type && assignee == other.assignee && downloadAvailable == other.downloadAvailable
            && downloadedActivity == other.downloadedActivity && autocomplete == other.autocomplete;
    }
    bool operator!=(const ServerEventTaskData &other) const { return !(*this == other); }
};

/** One task per element, in order; a non-object element gives a task with all defaults. */
QList<ServerEventTaskData> eventTasksFromJson(const QJsonArray &array);
