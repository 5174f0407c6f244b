/*
 * Reads one dimension value from JSON; a code sent as a number leaves code empty yet survives in
 * raw.
 */
#include "VaskDimensionData.h"

#include <QJsonValue>

VaskDimensionData VaskDimensionData::fromJson(const QJsonObject &json)
{
    return VaskDimensionData(json.value(QLatin1String("code")).toString(),
                             json.value(QLatin1String("name")).toString(),
                             json.value(QLatin1String("vask_id")).toString(),
                             json.toVariantMap(), false);
}
