/*
 * Builds notifications, derives their flags and tells which kind of card a push belongs to. The
 * constructor stores the flags it is given without checking them against the dimensions or the
 * group word. resolveFlags() overwrites them from those sources, so it must run after the
 * dimensions and the group name are set. The two kind checks read only ids and keys and do not
 * depend on it.
 */
#include "NotificationItem.h"

#include "common/constants/AccountKeys.h"

NotificationItem::NotificationItem(int id, int stageId, int executionId, const QString &name,
                                   const QString &title, const QString &body, qint64 updatedAt,
                                   int actorId, const QString &notificationGroupName,
                                   const QString &appealId, const QString &activityType,
                                   const QString &noticeKey, const QString &submissionId,
                                   int activityTypeId, const QList<double> &coord,
                                   const QList<DimensionItem> &dimensions, bool isNew,
                                   int activityKind, bool isCreateVcs, bool isRescheduling,
                                   bool isRemember, bool isVks)
    : id(id)
    , stageId(stageId)
    , executionId(executionId)
    , name(name)
    , title(title)
    , body(body)
    , updatedAt(updatedAt)
    , actorId(actorId)
    , notificationGroupName(notificationGroupName)
    , appealId(appealId)
    , activityType(activityType)
    , noticeKey(noticeKey)
    , submissionId(submissionId)
    , activityTypeId(activityTypeId)
    , coord(coord)
    , dimensions(dimensions)
    , isNew(isNew)
    , activityKind(activityKind)
    , isCreateVcs(isCreateVcs)
    , isRescheduling(isRescheduling)
    , isRemember(isRemember)
    , isVks(isVks)
{
}

// Works only from the dimensions and the group name, so repeated calls give the same result; isNew
// is left alone.
void NotificationItem::resolveFlags()
{
    // Reset first, so that values from an earlier call do not survive when no dimension matches.
    activityKind = 0;
    isVks = false;
    // Every match overwrites the one before. A later activity kind with an unlisted word therefore
    // sets 0 again, and a later conference value other than the yes word clears the flag.
    for (const DimensionItem &dimension : qAsConst(dimensions)) {
        if (dimension.entityName == NotificationWords::activityKindDimension)
            activityKind = NotificationWords::activityKindNumbers.value(dimension.entityValueName, 0);
        else if (dimension.entityName == NotificationWords::conferenceDimension)
            isVks = dimension.entityValueName.compare(NotificationWords::yes, Qt::CaseInsensitive) == 0;
    }

    // The whole word must match here, while the two checks below accept their word anywhere in the
    // group name.
    isCreateVcs = notificationGroupName == QLatin1String("create_vcs");
    // The order gives priority, so at most one flag is set: a name holding both "rescheduling" and
    // "remember" counts as rescheduling only.
    isRescheduling = !isCreateVcs && notificationGroupName.contains(QLatin1String("rescheduling"));
    isRemember = !isCreateVcs && !isRescheduling
        && notificationGroupName.contains(QLatin1String("remember"));
}

// Only -1 means that no activity type was given, so 0 passes when there is an appeal id.
bool NotificationItem::isActivityNotification() const
{
    return !appealId.isEmpty() && activityTypeId != -1;
}

// Both texts are needed. The check does not exclude isActivityNotification(), so a caller that
// tests both decides which goes first.
bool NotificationItem::isNoticeNotification() const
{
    return !noticeKey.isEmpty() && !submissionId.isEmpty();
}

// Covers the derived flags too, so an item compared before resolveFlags() may differ from the same
// item afterwards. Coordinates and dimensions must match in order.
bool NotificationItem::operator==(const NotificationItem &other) const
{
    return id == other.id && stageId == other.stageId && executionId == other.executionId
        && name == other.name && title == other.title && body == other.body
        && updatedAt == other.updatedAt && actorId == other.actorId
        && notificationGroupName == other.notificationGroupName && appealId == other.appealId
        && activityType == other.activityType && noticeKey == other.noticeKey
        && submissionId == other.submissionId && activityTypeId == other.activityTypeId
        && coord == other.coord && dimensions == other.dimensions && isNew == other.isNew
        && activityKind == other.activityKind && isCreateVcs == other.isCreateVcs
        && isRescheduling == other.isRescheduling && isRemember == other.isRemember
        && isVks == other.isVks;
}
