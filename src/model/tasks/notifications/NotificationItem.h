#pragma once

#include "model/tasks/DimensionItem.h"

#include <QList>
#include <QString>

/** One entry of the notification history, or one push message. */
struct NotificationItem
{
    int id = 0;
    int stageId = 0;
    int executionId = 0;
    QString name;
    QString title;
    QString body;
    qint64 updatedAt = 0; // seconds since the epoch
    int actorId = 0;
    QString notificationGroupName;
    QString appealId;
    QString activityType;
    QString noticeKey;
    QString submissionId;
    int activityTypeId = -1; // -1 when the server sends none
    QList<double> coord;
    QList<DimensionItem> dimensions;
    bool isNew = false;
    int activityKind = 0; // 1 "КНМ", 2 "ПМ", 3 "ОС", else 0
    bool isCreateVcs = false;
    bool isRescheduling = false;
    bool isRemember = false;
    bool isVks = false;

    NotificationItem() = default;
    NotificationItem(int id, int stageId, int executionId, const QString &name,
                     const QString &title, const QString &body, qint64 updatedAt, int actorId,
                     const QString &notificationGroupName, const QString &appealId,
                     const QString &activityType, const QString &noticeKey,
                     const QString &submissionId, int activityTypeId, const QList<double> &coord,
                     const QList<DimensionItem> &dimensions, bool isNew, int activityKind,
                     bool isCreateVcs, bool isRescheduling, bool isRemember, bool isVks);

    /**
     * Works out the activity kind and the conference flag from the dimensions, and the event flags
     * from the group word; the last matching dimension of each kind decides.
     */
    void resolveFlags();

    /** A push of this kind opens the activity card. */
    bool isActivityNotification() const;
    /** A push of this kind opens the notice submission. */
    bool isNoticeNotification() const;

    bool operator==(const NotificationItem &other) const;
    bool operator!=(const NotificationItem &other) const { return !(*this == other); }
};
