/*
 * Reads the platform's own stage values from the same flat object that the common stage parser
 * reads, and joins both into one record.
 */
#include "model/reply/vask/ServerVaskStageData.h"

ServerVaskStageData ServerVaskStageData::fromJson(const QJsonObject &json)
{
    const QString kind = json.value(QLatin1String("kind")).toString();
    const QString state = json.value(QLatin1String("state")).toString();
    boost::optional<QString> deadline;
    const QJsonValue deadlineValue = json.value(QLatin1String("deadline"));
    // Tested before toString, which would make a missing deadline a present, empty one.
    if (!deadlineValue.isUndefined())
        deadline = deadlineValue.toString();
    const QString platform = json.value(QLatin1String("platform")).toString();
    return ServerVaskStageData(ServerStageData::fromJson(json), kind, state, deadline, platform);
}
