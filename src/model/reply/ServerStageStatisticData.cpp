#include "ServerStageStatisticData.h"

#include <QJsonArray>

ServerStageStatisticData ServerStageStatisticData::fromJson(const QJsonObject &json)
{
    const QJsonArray stateArray = json.value(QLatin1String("states")).toArray();
    QVector<ServerStateData> states;
    states.reserve(stateArray.size());
    for (const QJsonValue &element : stateArray)
        states.append(ServerStateData::fromJson(element.toObject()));

    return ServerStageStatisticData(states, json.value(QLatin1String("question_component_id")).toInt(0),
                                    ServerStateData::fromJson(json.value(QLatin1String("default_state")).toObject()));
}
