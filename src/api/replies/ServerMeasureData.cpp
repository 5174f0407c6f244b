/*
 * Reads one measure from JSON and copies it into the model's item; the layout follows that of a
 * dimension, but ends in the text agg instead of an attribute id.
 */
#include "ServerMeasureData.h"

#include <QJsonValue>

ServerMeasureData ServerMeasureData::fromJson(const QJsonObject &json)
{
    ServerMeasureData measure;
    // Absent or fractional ids become 0, absent texts become empty.
    measure.id = json.value(QLatin1String("id")).toInt(0);
    measure.entityId = json.value(QLatin1String("entity_id")).toInt(0);
    measure.entityName = json.value(QLatin1String("entity_name")).toString();
    measure.type = json.value(QLatin1String("type")).toString();
    measure.entityValueId = json.value(QLatin1String("entity_value_id")).toInt(0);
    measure.entityValueName = json.value(QLatin1String("entity_value_name")).toString();
    measure.agg = json.value(QLatin1String("agg")).toString();
    return measure;
}

MeasureItem measureToItem(const ServerMeasureData &measure)
{
    // Passed by position, so the order here must match the item's constructor.
    return MeasureItem(measure.id, measure.entityId, measure.entityName, measure.type,
                       measure.entityValueId, measure.entityValueName, measure.agg);
}
