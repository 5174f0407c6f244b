#pragma once

#include "model/content/StageData.h"
#include "model/reply/ServerStageStatisticData.h"

#include <QJsonObject>
#include <QString>

/** One stage of the execution's project as the execution reply sends it. */
struct ServerStageData
{
    int id = 0;
    QString name;
    int issueTypeId = 0;
    ServerStageStatisticData statistic;

    ServerStageData() = default;
    ServerStageData(int id, const QString &name, int issueTypeId, const ServerStageStatisticData &statistic)
        : id(id)
        , name(name)
        , issueTypeId(issueTypeId)
        , statistic(statistic)
    {
    }

    static ServerStageData fromJson(const QJsonObject &json)
    {
        return ServerStageData(json.value(QLatin1String("id")).toInt(0), json.value(QLatin1String("name")).toString(),
                               json.value(QLatin1String("issue_type_id")).toInt(0),
                               ServerStageStatisticData::fromJson(json.value(QLatin1String("statistic")).toObject()));
    }

    bool operator==(const ServerStageData &other) const
    {
        return id == other.id && name == other.name && issueTypeId == other.issueTypeId
            && statistic == other.statistic;
    }
    bool operator!=(const ServerStageData &other) const { return !(*this == other); }
};

/** The stored stage: kind, state and platform empty, the deadline present and empty; no statistic. */
inline StageData toStageData(const ServerStageData &stage)
{
    return StageData(stage.id, stage.name, stage.issueTypeId, QString(), QString(), QString(), QString());
}
