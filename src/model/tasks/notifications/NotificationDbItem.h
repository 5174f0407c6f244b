/*
 * Declares the flat stored form of a notification and the two conversions that link it to
 * NotificationItem. A row carries single values plus a list of dimension rows, and some fields
 * have other names than their counterparts in the item.
 */
#pragma once

#include "model/tasks/DimensionDbItem.h"
#include "model/tasks/notifications/NotificationItem.h"

#include <QList>
#include <QString>

/** One stored notification (tables "notificationdbitem" and "pushnotificationdbitem"). */
struct NotificationDbItem
{
    int notificationId = 0;
    int stageId = 0;
    int executionId = 0;
    QString name;
    QString title;
    QString body;
    qint64 updatedAt = 0;
    int actorId = 0;
    QString groupName;
    QString appealId;
    QString activityType;
    QString noticeKey;
    QString submissionId;
    /* Starts at 0, unlike the item's -1; a row made from an item keeps the -1, which
       isActivityNotification() relies on after loading. */
    int activityTypeId = 0;
    /* First and second entry of the item's coordinate list; 0.0 in both also stands for an item
       without a position. */
    double coordX = 0.0;
    double coordY = 0.0;
    /* The item's isNew. */
    bool isUnseen = false;
    /* The item's activityKind number, not its activityType text. */
    int type = 0;
    /* The item's isCreateVcs; the next two hold isRescheduling and isRemember. resolveFlags() sets
       at most one of the three. */
    bool isEventAssigment = false;
    bool isEventTimeChange = false;
    bool isEventReminder = false;
    bool isVks = false;
    QList<DimensionDbItem> dimensions;

    NotificationDbItem() = default;
    /** The dimensions become rows owned by the notification id. */
    NotificationDbItem(int notificationId, int stageId, int executionId, double coordX, double coordY,
                       const QString &name, const QString &title, const QString &body, qint64 updatedAt, int actorId,
                       const QString &groupName, const QString &appealId, const QString &activityType,
                       const QString &noticeKey, const QString &submissionId, int activityTypeId, bool isUnseen,
                       int type, bool isEventAssigment, bool isEventTimeChange, bool isEventReminder, bool isVks,
                       const QList<DimensionItem> &dimensions);

    bool operator==(const NotificationDbItem &other) const;
    bool operator!=(const NotificationDbItem &other) const { return !(*this == other); }
};

/* Stores the item's flags as they stand and shortens its coordinates to two numbers. */
NotificationDbItem toNotificationDbItem(const NotificationItem &item);
/** The stored coordinates always come back as two numbers; the dimension rows become the item's dimensions. */
NotificationItem toNotificationItem(const NotificationDbItem &row);
