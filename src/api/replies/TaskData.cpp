/*
 * Turns the server's JSON for tasks into TaskData and then into the domain's TaskItem. fromJson
 * reads the flat keys first, then the nested conference objects, and last settles the values that
 * depend on others: the plan time and the task type. toTaskItem copies the settled result field by
 * field and decides nothing about the input again. A new field therefore has to be added to the
 * struct, to fromJson and to toTaskItem; left out of one of them, it silently keeps its default.
 */
#include "TaskData.h"

#include "common/constants/TaskKinds.h"
#include "common/utils/JsonUtils.h"

#include <QJsonValue>

namespace {

// A missing key or a value that is not an object gives an empty object, so lookups can be chained
// without checks: without "media_connection_data", every room field reads as empty text or 0.
QJsonObject objectAt(const QJsonObject &json, const char *key)
{
    return json.value(QLatin1String(key)).toObject();
}

// The room's numbers come as decimal texts; a JSON number or a bad text gives 0.
int intFromText(const QJsonValue &value)
{
    // Base 10 is fixed, so "0042" gives 42 and the leading zeros are lost; "12a" gives 0, not 12.
    return value.toString().toInt();
}

} // namespace

// Does not report failure: an empty object still gives a task, with ids 0 and empty texts. A
// caller that must tell a real task from an empty one has to look at the ids itself.
TaskData TaskData::fromJson(const QJsonObject &json)
{
    // A missing key comes back as an undefined value, which the Qt conversions below turn into
    // their default, just as they do for a value of the wrong type.
    const auto value = [&json](const char *key) { return json.value(QLatin1String(key)); };

    TaskData task;
    // toInt takes only a whole JSON number that fits an int; 7 gives 7, while 7.5 or "7" gives 0.
    task.executionId = value("execution_id").toInt(0);
    task.issueTaskId = value("issue_task_id").toInt(0);
    task.actorId = value("actor_id").toInt(0);
    task.coord = jsonArrayToDoubleList(value("coord").toArray());
    task.location = jsonArrayToDoubleLists(value("location").toArray());
    task.polygon = jsonArrayToDoubleLists(value("polygon").toArray());
    task.name = value("name").toString();
    task.address = value("address").toString();
    task.markerColor = value("marker_color").toString();
    task.markerImage = value("marker_image").toString();
    task.markerPriority = value("marker_priority").toInt(0);
    task.iconColor = value("marker_color").toString();
    // Only a JSON true counts; 1 and "true" both read as false.
    task.research = value("research").toBool(false);
    task.reservationTime = jsonTruncatedInt64(value("reserved_at"));
    task.completionTime = jsonTruncatedInt64(value("completed_at"));
    task.deathTime = jsonTruncatedInt64(value("death_time"));
    task.deathTimeType = DeathTimeType::fromJson(value("death_time_type"));
    task.startTime = jsonTruncatedInt64(value("start_time"));
    task.endTime = jsonTruncatedInt64(value("end_time"));
    task.instruction = value("instruction").toString();
    task.state = value("state").toInt(0);
    task.acceptanceData = ServerAcceptanceData::fromJson(value("data").toObject());
    task.position = value("position").toInt(0);
    task.isInProgress = value("isInProgress").toBool(false);
    // An element that is not an object is parsed as an empty one rather than skipped, so the list
    // keeps the array's length and order.
    for (const QJsonValue &element : value("dimensions").toArray())
        task.dimensions.append(ServerDimensionData::fromJson(element.toObject()));
    for (const QJsonValue &element : value("measures").toArray())
        task.measures.append(ServerMeasureData::fromJson(element.toObject()));
    task.plannedStartTime = jsonTruncatedInt64(value("planned_start_time"));
    task.plannedFinishTime = jsonTruncatedInt64(value("planned_finish_time"));
    task.planTime = jsonTruncatedInt64(value("plan_time"));
    task.canCancel = value("is_can_cancel").toBool(false);
    task.phone = value("phone").toString();

    // Only an explicit null leaves the distance unknown; a missing key counts as 0.
    const QJsonValue distance = value("distance");
    // 12.5 is stored as 12.5, but the text "12.5" becomes 0.0, because only JSON numbers are
    // taken.
    if (!distance.isNull())
        task.distance = distance.isDouble() ? distance.toDouble() : 0.0;

    // The default applies when the value is missing or not a text; an empty text from the server
    // is kept empty.
    task.cleaningType = value("cleaning_type").toString(CleaningWords::visible);
    task.backup = value("backup").toBool(false);

    const QJsonObject media = objectAt(json, "media_connection_data");
    const QJsonObject settings = objectAt(media, "settings");
    const QJsonObject room = objectAt(media, "room");
    const QJsonObject schedule = objectAt(media, "schedule");
    task.mediaServerUrl = settings.value(QLatin1String("media_server_url")).toString();
    task.roomCreated = room.value(QLatin1String("created")).toString();
    task.roomId = intFromText(room.value(QLatin1String("id")));
    task.roomName = room.value(QLatin1String("name")).toString();
    task.roomPin = intFromText(room.value(QLatin1String("pin")));
    task.roomUid = intFromText(room.value(QLatin1String("uid")));
    task.roomOrganization = room.value(QLatin1String("organization")).toString();
    // Has to be read before the plan time check below, which copies it: a plan time of 0 with a
    // start of 1700000000 ends as 1700000000. With both 0 the plan time stays 0.
    task.mediaSchedule = schedule.value(QLatin1String("start_time")).toInt(0);
    task.mediaConnectionType = value("media_connection_type").toString();
    task.vksMeetingRequest = VksMeetingRequest::fromJson(value("vks_meeting_request").toObject());

    // A conference task without its own plan time is planned at the conference start.
    if (task.planTime == 0)
        task.planTime = task.mediaSchedule;

    // A missing, empty or non-text "task_type" falls back to "kind": with only "kind" set to "a",
    // both taskType and kind end as "a".
    task.taskType = value("task_type").toString();
    if (task.taskType.isEmpty())
        task.taskType = value("kind").toString();
    task.kind = value("kind").toString();
    return task;
}

// Gives one task per array element in the same order, so indexes match the reply. An element that
// is not an object becomes a task with ids 0, and an empty array gives an empty list.
QVector<TaskData> TaskData::listFromJson(const QJsonArray &array)
{
    QVector<TaskData> tasks;
    tasks.reserve(array.size());
    for (const QJsonValue &element : array)
        tasks.append(fromJson(element.toObject()));
    return tasks;
}

// Expects a task whose fallbacks fromJson has already settled. What the server does not supply
// (marker id, downloaded flag, standard entity) is set to fixed values here.
TaskItem toTaskItem(const TaskData &task)
{
    TaskItem item;
    item.executionId = task.executionId;
    item.issueTaskId = task.issueTaskId;
    item.actorId = task.actorId;
    item.coord = task.coord;
    item.location = task.location;
    item.polygon = task.polygon;
    item.name = task.name;
    item.address = task.address;
    item.markerColor = task.markerColor;
    item.markerImage = task.markerImage;
    item.markerPriority = task.markerPriority;
    item.markerId = 0;
    item.iconColor = task.iconColor;
    item.research = task.research;
    item.reservationTime = task.reservationTime;
    item.completionTime = task.completionTime;
    item.deathTime = task.deathTime;
    item.deathTimeType = task.deathTimeType;
    item.startTime = task.startTime;
    item.endTime = task.endTime;
    item.instruction = task.instruction;
    item.state = task.state;
    item.acceptanceData = task.acceptanceData;
    item.position = task.position;
    item.isInProgress = task.isInProgress;
    // Appending relies on the item being freshly made, with its lists still empty; order and count
    // follow the server's.
    for (const ServerDimensionData &dimension : task.dimensions)
        item.dimensions.append(dimensionToItem(dimension));
    for (const ServerMeasureData &measure : task.measures)
        item.measures.append(measureToItem(measure));
    // Set even when 0: a task without planned times is "planned at 0", which isPlanned rejects.
    item.plannedStartTime = task.plannedStartTime;
    item.plannedFinishTime = task.plannedFinishTime;
    // May already hold the conference start, so it does not prove that the server sent a plan
    // time.
    item.planTime = task.planTime;
    item.phone = task.phone;
    item.canCancel = task.canCancel;
    // The optional itself is passed on, not its value, so an unknown distance does not turn into 0
    // here.
    item.distance = task.distance;
    item.cleaningType = task.cleaningType;
    item.backup = task.backup;
    item.mediaServerUrl = task.mediaServerUrl;
    item.roomCreated = task.roomCreated;
    item.roomId = task.roomId;
    item.roomName = task.roomName;
    item.roomPin = task.roomPin;
    item.roomUid = task.roomUid;
    item.roomOrganization = task.roomOrganization;
    item.mediaSchedule = task.mediaSchedule;
    item.mediaConnectionType = task.mediaConnectionType;
    item.vksMeetingRequest = task.vksMeetingRequest;
    item.taskType = task.taskType;
    item.kind = task.kind;
    item.isDownloadedWithServer = false;
    // Only the task cache knows a standard entity; a server task carries none.
    item.standardEntityId = 0;
    return item;
}
