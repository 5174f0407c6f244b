#pragma once

#include "api/replies/ServerDimensionData.h"
#include "model/tasks/notifications/NotificationItem.h"

#include <QJsonObject>
#include <QList>
#include <QString>

/** One notification as the server sends it, in the history reply or as a push. */
struct NotificationData
{
    int id = -1;
    int stageId = 0;
    int executionId = -1;
    QString name;
    QString title;
    QString body;
    qint64 updatedAt = 0; // whole seconds since the epoch, never negative
    int actorId = 0;
    QString notificationGroupName;
    QString appealId;
    QString activityType;
    QString noticeKey;
    QString submissionId;
    int activityTypeId = -1;
    QList<double> coord;
    QList<ServerDimensionData> dimensions;
    bool isNew = false;

    NotificationData() = default;
    NotificationData(int id, int stageId, int executionId, const QString &name,
                     const QString &title, const QString &body, qint64 updatedAt, int actorId,
                     const QString &notificationGroupName, const QString &appealId,
                     const QString &activityType, const QString &noticeKey,
                     const QString &submissionId, int activityTypeId, const QList<double> &coord,
                     const QList<ServerDimensionData> &dimensions, bool isNew);

    /** An entry of the history reply: each key only from a JSON value of its own type. */
    static NotificationData fromJson(const QJsonObject &json);
    /**
     * The data of a push, where every value arrives as a text; values of other JSON types count as
     * missing. A push carries no coordinates or dimensions and is always new.
     */
    static NotificationData fromPushJson(const QJsonObject &json);
};

/** The history entry; the activity kind and the event flags are worked out from the data. */
NotificationItem notificationDataToItem(const NotificationData &data);
