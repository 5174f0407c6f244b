#pragma once

#include "model/content/UpdatedFieldsData.h"

#include <QJsonObject>
#include <QString>

/** Reservation values of a vask execution: the actor as a text, the times as whole seconds. */
struct ServerVaskUpdatedFieldsData
{
    QString actorId;
    qint64 startTime = 0;
    qint64 reserveTime = 0;

    ServerVaskUpdatedFieldsData() = default;
    ServerVaskUpdatedFieldsData(const QString &actorId, qint64 startTime, qint64 reserveTime)
        : actorId(actorId)
        , startTime(startTime)
        , reserveTime(reserveTime)
    {
    }

    /** The times may come as numbers or as texts of digits; anything else gives 0. */
    static ServerVaskUpdatedFieldsData fromJson(const QJsonObject &json);

    bool operator==(const ServerVaskUpdatedFieldsData &other) const
    {
        return actorId == other.actorId && startTime == other.startTime && reserveTime == other.reserveTime;
    }
    bool operator!=(const ServerVaskUpdatedFieldsData &other) const { return !(*this == other); }
};

/** The stored row, not yet stamped: execution id 0 and no server execution id. */
inline UpdatedFieldsData makeUpdatedFieldsData(const ServerVaskUpdatedFieldsData &fields)
{
    return UpdatedFieldsData(fields.actorId, fields.startTime, fields.reserveTime, QString(), 0);
}
