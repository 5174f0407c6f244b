#pragma once

#include <QJsonObject>
#include <QVariantList>

/** The "list" or "list_gallery" selection of a component's parameters. */
struct ServerListParamsData
{
    int entityId = 0;
    /** Each id keeps its JSON type: numbers arrive as doubles, texts as strings. */
    QVariantList entityIds;

    ServerListParamsData() = default;
    ServerListParamsData(int entityId, const QVariantList &entityIds)
        : entityId(entityId)
        , entityIds(entityIds)
    {
    }

    static ServerListParamsData fromJson(const QJsonObject &json);

    bool operator==(const ServerListParamsData &other) const
    {
        return entityId == other.entityId && entityIds == other.entityIds;
    }
    bool operator!=(const ServerListParamsData &other) const { return !(*this == other); }
};
