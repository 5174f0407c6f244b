/*
 * Reads a list selection from JSON; an absent "entity_ids" gives an empty list.
 */
#include "ServerListParamsData.h"

#include <QJsonArray>

ServerListParamsData ServerListParamsData::fromJson(const QJsonObject &json)
{
    return ServerListParamsData(json.value(QLatin1String("entity_id")).toInt(),
                                json.value(QLatin1String("entity_ids")).toArray().toVariantList());
}
