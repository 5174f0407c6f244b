/*
 * Reads the reservation values; a missing time becomes 0 and so cannot be told from a sent 0.
 */
#include "model/reply/vask/ServerVaskUpdatedFieldsData.h"

#include "common/utils/JsonUtils.h"

ServerVaskUpdatedFieldsData ServerVaskUpdatedFieldsData::fromJson(const QJsonObject &json)
{
    return ServerVaskUpdatedFieldsData(json.value(QLatin1String("actor_id")).toString(),
                                       jsonInt64Value(json, QStringLiteral("start_time")),
                                       jsonInt64Value(json, QStringLiteral("reserve_time")));
}
