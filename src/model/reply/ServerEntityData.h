/*
 * Holds a named list of values as plain data: it is read from one JSON object, with the value list
 * handed to entityValuesFromJson, and compared field by field.
 */
#pragma once

#include "model/reply/ServerEntityValueData.h"

#include <QJsonObject>
#include <QList>
#include <QString>

/** A named catalogue of values that list components offer, as the execution reply sends it. */
struct ServerEntityData
{
    int id = 0;
    QString entityName;
    QList<ServerEntityValueData> values;
    int executionId = 0;

    ServerEntityData() = default;
    ServerEntityData(int id, const QString &entityName, const QList<ServerEntityValueData> &values, int executionId)
        : id(id)
        , entityName(entityName)
        , values(values)
        , executionId(executionId)
    {
    }

    static ServerEntityData fromJson(const QJsonObject &json)
    {
        /* The execution id key is camel case while the name and value keys are snake case. Key
           lookup is exact, so a respelled key raises no error and just leaves 0, an empty text or
           an empty list. */
        return ServerEntityData(json.value(QLatin1String("id")).toInt(0),
                                json.value(QLatin1String("entity_name")).toString(),
                                entityValuesFromJson(json.value(QLatin1String("entity_values")).toArray()),
                                json.value(QLatin1String("executionId")).toInt(0));
    }

    bool operator==(const ServerEntityData &other) const
    {
        return id == other.id && entityName == other.entityName && values == other.values
            && executionId == other.executionId;
    }
    bool operator!=(const ServerEntityData &other) const { return !(*this == other); }
};
