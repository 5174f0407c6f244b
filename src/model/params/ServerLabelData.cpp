/*
 * Reads one chain label from JSON and maps it to a row whose leading zeros hold the place of
 * values filled later; absent members read as empty or 0.
 */
#include "ServerLabelData.h"

ServerLabelData ServerLabelData::fromJson(const QJsonObject &json)
{
    return ServerLabelData(json.value(QLatin1String("type")).toString(),
                           json.value(QLatin1String("prefix")).toString(),
                           json.value(QLatin1String("postfix")).toString(),
                           json.value(QLatin1String("question_component_id")).toInt());
}

LabelData toLabelData(const ServerLabelData &label)
{
    return LabelData(0, 0, 0, label.questionComponentId, label.type, label.prefix, label.postfix,
                     QString());
}
