/*
 * Reads one entity value's attachment ids from JSON; a missing value id becomes 0, a missing list
 * an empty array.
 */
#include "ServerEntityValueAttachmentsData.h"

#include "common/utils/JsonUtils.h"

#include <QJsonArray>

ServerEntityValueAttachmentsData ServerEntityValueAttachmentsData::fromJson(const QJsonObject &json)
{
    return ServerEntityValueAttachmentsData(
        json.value(QLatin1String("entity_value_id")).toInt(0),
        jsonArrayToIntVector(json.value(QLatin1String("attachment_ids")).toArray()).toList());
}
