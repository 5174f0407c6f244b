/*
 * Reads parameter entries whose project id is a text, by letting the common parser fill the shared
 * members and then adding the text beside them.
 */
#include "model/reply/vask/ServerVaskProjectComponentParams.h"

ServerVaskProjectComponentParams ServerVaskProjectComponentParams::fromJson(const QJsonObject &json)
{
    ServerProjectComponentParamsData entry = ServerProjectComponentParamsData::fromJson(json);
    // The common entry must not keep an integer for a project that is named by text.
    entry.projectId = 0;
    return ServerVaskProjectComponentParams(entry, json.value(QLatin1String("project_id")).toString());
}

QList<ServerVaskProjectComponentParams> vaskProjectComponentParamsFromJson(const QJsonArray &array)
{
    QList<ServerVaskProjectComponentParams> entries;
    entries.reserve(array.size());
    for (const QJsonValue &element : array)
        entries.append(ServerVaskProjectComponentParams::fromJson(element.toObject()));
    return entries;
}

VaskComponentParamsData makeComponentParamsData(const ServerVaskProjectComponentParams &entry)
{
    ComponentParamsData params = entry.toComponentParamsData();
    // Cleared here as well, because the public constructor accepts an entry with any integer
    // project id.
    params.executionId = 0;
    params.projectId = 0;
    return VaskComponentParamsData(params, QString(), QString(), entry.projectIdText);
}
