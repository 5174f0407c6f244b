/*
 * Reads one prefilled value and builds its row for storage.
 */
#include "ServerPrefilledComponentData.h"

#include "common/utils/JsonUtils.h"

ServerPrefilledComponentData ServerPrefilledComponentData::fromJson(const QJsonObject &json)
{
    return ServerPrefilledComponentData(json.value(QLatin1String("question_component_id")).toInt(0),
                                        jsonValueToString(json.value(QLatin1String("value"))));
}

PrefilledComponentData makePrefilledComponentData(const ServerPrefilledComponentData &prefilled)
{
    // The last two arguments are placeholders, an empty text and 0, as the reply entry carries
    // neither.
    return PrefilledComponentData(prefilled.questionComponentId, prefilled.value, QString(), 0);
}
