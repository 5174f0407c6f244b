#include "LocationsData.h"

#include <QJsonArray>
#include <QJsonValue>

LocationsData LocationsData::fromJson(const QJsonObject &json)
{
    const auto array = [&json](const char *key) { return json.value(QLatin1String(key)).toArray(); };

    LocationsData locations;
    locations.availableExecutions = ServerMarkerData::listFromJson(array("executions_available"));
    locations.assignedExecutions = ServerMarkerData::listFromJson(array("executions_assigned"));
    locations.assignedTests = TaskData::listFromJson(array("tests_assigned"));
    locations.availableTests = TaskData::listFromJson(array("tests_available"));
    locations.availableButtons = TaskData::listFromJson(array("buttons_available"));
    locations.assignedButtons = TaskData::listFromJson(array("buttons_assigned"));
    return locations;
}
