/*
 * Converts notifications between their working form and the flat form kept in storage. On the way
 * in, the coordinate list is split into two numbers and the dimensions become rows tied to the
 * notification id; on the way out both are rebuilt. The flags travel as plain values in both
 * directions and are not worked out again here, so resolveFlags() has to run on an item before it
 * is converted if its flags are to be current.
 */
#include "NotificationDbItem.h"

// The coordinates come before the texts in the parameters but after them among the fields. Many
// neighbouring parameters share a type, so swapped arguments would still compile; keep the order
// in step with toNotificationDbItem().
NotificationDbItem::NotificationDbItem(int notificationId, int stageId, int executionId, double coordX, double coordY,
                                       const QString &name, const QString &title, const QString &body,
                                       qint64 updatedAt, int actorId, const QString &groupName,
                                       const QString &appealId, const QString &activityType,
                                       const QString &noticeKey, const QString &submissionId, int activityTypeId,
                                       bool isUnseen, int type, bool isEventAssigment, bool isEventTimeChange,
                                       bool isEventReminder, bool isVks, const QList<DimensionItem> &dimensions)
    : notificationId(notificationId)
    , stageId(stageId)
    , executionId(executionId)
    , name(name)
    , title(title)
    , body(body)
    , updatedAt(updatedAt)
    , actorId(actorId)
    , groupName(groupName)
    , appealId(appealId)
    , activityType(activityType)
    , noticeKey(noticeKey)
    , submissionId(submissionId)
    , activityTypeId(activityTypeId)
    , coordX(coordX)
    , coordY(coordY)
    , isUnseen(isUnseen)
    , type(type)
    , isEventAssigment(isEventAssigment)
    , isEventTimeChange(isEventTimeChange)
    , isEventReminder(isEventReminder)
    , isVks(isVks)
    , dimensions(toDimensionDbItems(dimensions, notificationId))
{
}

// Coordinates are compared exactly, without a tolerance, and the dimension rows must match in
// order. A new field has to be added here too, or changes to it go unnoticed.
bool NotificationDbItem::operator==(const NotificationDbItem &other) const
{
    return notificationId == other.notificationId && stageId == other.stageId && executionId == other.executionId
        && name == other.name && title == other.title && body == other.body && updatedAt == other.updatedAt
        && actorId == other.actorId && groupName == other.groupName && appealId == other.appealId
        && activityType == other.activityType && noticeKey == other.noticeKey && submissionId == other.submissionId
        && activityTypeId == other.activityTypeId && coordX == other.coordX && coordY == other.coordY
        && isUnseen == other.isUnseen && type == other.type && isEventAssigment == other.isEventAssigment
        && isEventTimeChange == other.isEventTimeChange && isEventReminder == other.isEventReminder
        && isVks == other.isVks && dimensions == other.dimensions;
}

NotificationDbItem toNotificationDbItem(const NotificationItem &item)
{
    // Both numbers are needed: a list with one entry is stored as 0.0, 0.0, and entries after the
    // second are dropped. The check also keeps at() within the list.
    const bool hasPosition = item.coord.size() >= 2;
    // Several fields change name on the way: isNew fills isUnseen, activityKind fills type, and
    // isCreateVcs, isRescheduling and isRemember fill the assignment, time change and reminder
    // flags, in that order.
    return NotificationDbItem(item.id, item.stageId, item.executionId, hasPosition ? item.coord.at(0) : 0.0,
                              hasPosition ? item.coord.at(1) : 0.0, item.name, item.title, item.body, item.updatedAt,
                              item.actorId, item.notificationGroupName, item.appealId, item.activityType,
                              item.noticeKey, item.submissionId, item.activityTypeId, item.isNew, item.activityKind,
                              item.isCreateVcs, item.isRescheduling, item.isRemember, item.isVks, item.dimensions);
}

// Reverses the renaming done by toNotificationDbItem(). An item that had no coordinates returns
// with {0.0, 0.0}, so it does not compare equal to the one that was stored.
NotificationItem toNotificationItem(const NotificationDbItem &row)
{
    QList<DimensionItem> dimensions;
    dimensions.reserve(row.dimensions.size());
    for (const DimensionDbItem &dimension : row.dimensions)
        dimensions.append(toDimensionItem(dimension));
    return NotificationItem(row.notificationId, row.stageId, row.executionId, row.name, row.title, row.body,
                            row.updatedAt, row.actorId, row.groupName, row.appealId, row.activityType, row.noticeKey,
                            row.submissionId, row.activityTypeId, {row.coordX, row.coordY}, dimensions, row.isUnseen,
                            row.type, row.isEventAssigment, row.isEventTimeChange, row.isEventReminder, row.isVks);
}
