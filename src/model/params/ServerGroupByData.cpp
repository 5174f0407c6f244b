/*
 * Reads one grouping entry from JSON and turns it into a row, with absent texts read as empty and
 * an absent component id as 0.
 */
#include "ServerGroupByData.h"

ServerGroupByData ServerGroupByData::fromJson(const QJsonObject &json)
{
    return ServerGroupByData(json.value(QLatin1String("prefix")).toString(),
                             json.value(QLatin1String("postfix")).toString(),
                             json.value(QLatin1String("question_component_id")).toInt());
}

GroupByData ServerGroupByData::toGroupByData() const
{
    return GroupByData(0, 0, questionComponentId, prefix, postfix, QString());
}
