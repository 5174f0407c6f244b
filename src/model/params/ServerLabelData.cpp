#include "ServerLabelData.h"

ServerLabelData ServerLabelData::fromJson(const QJsonObject &json)
{
    return ServerLabelData(json.value(QLatin1String("type")).toString(),
                           json.value(QLatin1String("prefix")).toString(),
                           json.value(QLatin1String("postfix")).toString(),
                           json.value(QLatin1String("question_component_id")).toInt());
}
