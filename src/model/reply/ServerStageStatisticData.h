#pragma once

#include "model/params/ServerStateData.h"

#include <QJsonObject>
#include <QVector>

/** How a stage is coloured from the answer of one of its components. */
struct ServerStageStatisticData
{
    QVector<ServerStateData> states;
    int questionComponentId = 0;
    ServerStateData defaultState;

    ServerStageStatisticData() = default;
    ServerStageStatisticData(const QVector<ServerStateData> &states, int questionComponentId,
                             const ServerStateData &defaultState)
        : states(states)
        , questionComponentId(questionComponentId)
        , defaultState(defaultState)
    {
    }

    static ServerStageStatisticData fromJson(const QJsonObject &json);

    bool operator==(const ServerStageStatisticData &other) const
    {
        return states == other.states && questionComponentId == other.questionComponentId
            && defaultState == other.defaultState;
    }
    bool operator!=(const ServerStageStatisticData &other) const { return !(*this == other); }
};
