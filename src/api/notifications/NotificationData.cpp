/*
 * Builds a notification from either of two JSON shapes and converts it into the item the model
 * uses. fromJson reads typed values for the history reply, while fromPushJson goes through
 * pushText and pushInt because a push holds only texts. Both paths limit the update time with
 * epochSeconds and end in the same positional constructor. notificationDataToItem then copies the
 * record, converts its dimensions and lets the item resolve its own flags.
 */
#include "NotificationData.h"

#include "common/utils/JsonUtils.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>

namespace {

// Both readers share these keys, so a renamed key changes the history reply and the push together.
const QLatin1String idKey("id");
const QLatin1String stageIdKey("stage_id");
const QLatin1String executionIdKey("execution_id");
const QLatin1String nameKey("name");
const QLatin1String titleKey("title");
const QLatin1String bodyKey("body");
const QLatin1String updatedAtKey("updated_at");
const QLatin1String actorIdKey("actor_id");
const QLatin1String groupNameKey("notification_group_name");
const QLatin1String appealIdKey("appeal_id");
const QLatin1String activityTypeKey("activity_type");
const QLatin1String noticeKeyKey("notice_key");
const QLatin1String submissionIdKey("submission_id");
const QLatin1String activityTypeIdKey("activity_type_id");
const QLatin1String coordKey("coord");
const QLatin1String dimensionsKey("dimensions");
const QLatin1String isNewKey("is_new");

/**
 * Epoch seconds truncated toward zero. Non-finite, negative and too large values give 0: the
 * server's clock never runs before the epoch, and such a number must not reach a cast.
 */
qint64 epochSeconds(const QJsonValue &value)
{
    // The type is spelled out because std::max cannot deduce one type from an int 0 and a qint64.
    // As an example, 12.9 gives 12 and -5 gives 0.
    return std::max<qint64>(0, jsonTruncatedInt64(value));
}

QString pushText(const QJsonObject &json, QLatin1String key, const QString &fallback = QString())
{
    // The fallback replaces a missing or non-text value only; an empty text that was really sent
    // stays empty.
    return json.value(key).toString(fallback);
}

int pushInt(const QJsonObject &json, QLatin1String key, const QString &fallback = QString())
{
    // The fallback is a text because it runs through the same parsing as a sent value. A text that
    // is no whole number gives 0, not the fallback: with the fallback "-1", an absent key gives -1
    // but "abc" gives 0.
    return pushText(json, key, fallback).toInt(nullptr, 10);
}

} // namespace

NotificationData::NotificationData(int id, int stageId, int executionId, const QString &name,
                                   const QString &title, const QString &body, qint64 updatedAt,
                                   int actorId, const QString &notificationGroupName,
                                   const QString &appealId, const QString &activityType,
                                   const QString &noticeKey, const QString &submissionId,
                                   int activityTypeId, const QList<double> &coord,
                                   const QList<ServerDimensionData> &dimensions, bool isNew)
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
{
}

NotificationData NotificationData::fromJson(const QJsonObject &json)
{
    QList<ServerDimensionData> dimensions;
    const QJsonArray dimensionArray = json.value(dimensionsKey).toArray();
    // An element that is no object is read as an empty one, so the list keeps the length and order
    // of the array.
    for (const QJsonValue &dimension : dimensionArray)
        dimensions.append(ServerDimensionData::fromJson(dimension.toObject()));

    // The ids that default to -1 keep "not sent" apart from a sent 0; the stage and actor ids
    // default to 0, the same as in a default-built record.
    return NotificationData(json.value(idKey).toInt(-1),
                            json.value(stageIdKey).toInt(0),
                            json.value(executionIdKey).toInt(-1),
                            json.value(nameKey).toString(),
                            json.value(titleKey).toString(),
                            json.value(bodyKey).toString(),
                            epochSeconds(json.value(updatedAtKey)),
                            json.value(actorIdKey).toInt(0),
                            json.value(groupNameKey).toString(),
                            json.value(appealIdKey).toString(),
                            json.value(activityTypeKey).toString(),
                            json.value(noticeKeyKey).toString(),
                            json.value(submissionIdKey).toString(),
                            json.value(activityTypeIdKey).toInt(-1),
                            jsonArrayToDoubleList(json.value(coordKey).toArray()),
                            dimensions,
                            json.value(isNewKey).toBool(false));
}

NotificationData NotificationData::fromPushJson(const QJsonObject &json)
{
    const QString minusOne = QStringLiteral("-1");
    const int id = pushInt(json, idKey, minusOne);
    int executionId = pushInt(json, executionIdKey, minusOne);
    // A push without an execution id borrows the notification's id: id "42" alone gives 42 for
    // both. If both are absent, both stay -1.
    if (executionId == -1)
        executionId = id;

    bool parsed = false;
    // Parsed as a double so that a fraction is accepted and cut off as in the history reply:
    // "1700000000.9" gives 1700000000. A missing or unreadable text leaves parsed false, and the
    // time becomes 0.
    const double updatedAt = pushText(json, updatedAtKey).toDouble(&parsed);

    return NotificationData(id,
                            pushInt(json, stageIdKey),
                            executionId,
                            pushText(json, nameKey),
                            pushText(json, titleKey),
                            pushText(json, bodyKey),
                            parsed ? epochSeconds(QJsonValue(updatedAt)) : 0,
                            pushInt(json, actorIdKey),
                            pushText(json, groupNameKey),
                            pushText(json, appealIdKey),
                            pushText(json, activityTypeKey),
                            pushText(json, noticeKeyKey),
                            pushText(json, submissionIdKey),
                            pushInt(json, activityTypeIdKey, minusOne),
                            QList<double>(),
                            QList<ServerDimensionData>(),
                            true);
}

NotificationItem notificationDataToItem(const NotificationData &data)
{
    QList<DimensionItem> dimensions;
    dimensions.reserve(data.dimensions.size());
    for (const ServerDimensionData &dimension : data.dimensions)
        dimensions.append(dimensionToItem(dimension));

    // The 0 and the four false values at the end are only starting values for the kind and the
    // flags.
    NotificationItem item(data.id, data.stageId, data.executionId, data.name, data.title,
                          data.body, data.updatedAt, data.actorId, data.notificationGroupName,
                          data.appealId, data.activityType, data.noticeKey, data.submissionId,
                          data.activityTypeId, data.coord, dimensions, data.isNew, 0, false,
                          false, false, false);
    // Runs after construction because it works from the data the constructor has just stored;
    // without it the item would leave with its starting values.
    item.resolveFlags();
    return item;
}
