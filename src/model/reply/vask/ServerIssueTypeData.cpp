/*
 * Reads an issue type from JSON, keeping a missing deadline apart from an empty one.
 */
#include "model/reply/vask/ServerIssueTypeData.h"

ServerIssueTypeData ServerIssueTypeData::fromJson(const QJsonObject &json)
{
    ServerIssueTypeData data;
    data.id = json.value(QLatin1String("id")).toInt(0);
    data.name = json.value(QLatin1String("name")).toString();
    const QJsonValue deadline = json.value(QLatin1String("deadline"));
    // toString() alone would give a null text for both a missing key and a JSON null; only the
    // missing key may leave the deadline absent.
    if (!deadline.isUndefined())
        data.deadline = deadline.toString();
    data.createdAt = json.value(QLatin1String("created_at")).toString();
    data.factTableId = json.value(QLatin1String("fact_table_id")).toInt(0);
    return data;
}
