#pragma once

#include "model/content/ApiTaskUpdateFieldsData.h"

#include <QJsonObject>
#include <QString>

/** Reservation values of a task as the execution reply sends them under "updated_fields". */
struct ServerUpdatedFieldsData
{
    int actorId = 0;
    QString startTime;   // text as sent
    QString reserveTime; // text as sent

    ServerUpdatedFieldsData() = default;
    ServerUpdatedFieldsData(int actorId, const QString &startTime, const QString &reserveTime)
        : actorId(actorId)
        , startTime(startTime)
        , reserveTime(reserveTime)
    {
    }

    static ServerUpdatedFieldsData fromJson(const QJsonObject &json)
    {
        return ServerUpdatedFieldsData(json.value(QLatin1String("actor_id")).toInt(0),
                                       json.value(QLatin1String("start_time")).toString(),
                                       json.value(QLatin1String("reserve_time")).toString());
    }

    bool operator==(const ServerUpdatedFieldsData &other) const
    {
        return actorId == other.actorId && startTime == other.startTime && reserveTime == other.reserveTime;
    }
    bool operator!=(const ServerUpdatedFieldsData &other) const { return !(*this == other); }
};

/** The reservation values as the execution's content keeps them, the times still texts. */
inline ApiTaskUpdateFieldsData toUpdatedFieldsData(const ServerUpdatedFieldsData &fields)
{
    return ApiTaskUpdateFieldsData(fields.actorId, fields.startTime, fields.reserveTime);
}
