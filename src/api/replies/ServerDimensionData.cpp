/*
 * Reads one dimension from JSON and copies it unchanged into the model's item, for tasks and
 * notifications alike.
 */
#include "ServerDimensionData.h"

#include <QJsonValue>

ServerDimensionData ServerDimensionData::fromJson(const QJsonObject &json)
{
    ServerDimensionData dimension;
    // A missing id and a sent 0 look the same afterwards, here and for the other ids.
    dimension.id = json.value(QLatin1String("id")).toInt(0);
    dimension.entityId = json.value(QLatin1String("entity_id")).toInt(0);
    dimension.entityName = json.value(QLatin1String("entity_name")).toString();
    dimension.type = json.value(QLatin1String("type")).toString();
    dimension.entityValueId = json.value(QLatin1String("entity_value_id")).toInt(0);
    dimension.entityValueName = json.value(QLatin1String("entity_value_name")).toString();
    dimension.valueAttributeId = json.value(QLatin1String("value_attribute_id")).toInt(0);
    return dimension;
}

DimensionItem dimensionToItem(const ServerDimensionData &dimension)
{
    // The arguments go by position, and neighbouring ones share a type, so a new field must be
    // added at the same place in both types.
    return DimensionItem(dimension.id, dimension.entityId, dimension.entityName, dimension.type,
                         dimension.entityValueId, dimension.entityValueName,
                         dimension.valueAttributeId);
}
