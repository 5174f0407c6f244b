/*
 * Turns task objects into records, one at a time or as a whole array. Times are read as 64-bit
 * values, and the optional ones stay absent when their key is missing, so a task without
 * "completed_at" differs from one completed at 0.
 */
#include "ServerEventTaskData.h"

#include "common/utils/JsonRecordReaders.h"
#include "common/utils/JsonUtils.h"

#include <QJsonValue>

ServerEventTaskData ServerEventTaskData::fromJson(const QJsonObject &json)
{
    // The two closing false values are the device's flags. Equality includes them, so a freshly
    // read task differs from a copy on which the device has set one.
    return ServerEventTaskData(json.value(QLatin1String("id")).toString(),
                               json.value(QLatin1String("task_id")).toString(),
                               jsonInt64Value(json, QStringLiteral("created_at")),
                               jsonInt64UnlessMissing(json, QStringLiteral("completed_at")),
                               json.value(QLatin1String("execution_id")).toString(),
                               jsonTextUnlessMissing(json, QStringLiteral("performee")),
                               jsonInt64UnlessMissing(json, QStringLiteral("plan_time")),
                               json.value(QLatin1String("name")).toString(),
                               json.value(QLatin1String("type")).toString(),
                               jsonTextUnlessMissing(json, QStringLiteral("assignee")),
                               json.value(QLatin1String("download_available")).toBool(false), false, false);
}

// Gives ServerEventData a task reader without it needing the JSON record helpers itself.
QList<ServerEventTaskData> eventTasksFromJson(const QJsonArray &array)
{
    return jsonRecordList<ServerEventTaskData>(array);
}
