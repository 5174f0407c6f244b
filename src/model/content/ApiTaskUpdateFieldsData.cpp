/*
 * Holds the reservation values read from a server object and compares them field by field.
 */
#include "ApiTaskUpdateFieldsData.h"

#include <QJsonValue>

ApiTaskUpdateFieldsData::ApiTaskUpdateFieldsData(int actorId, const QString &startTime,
                                                 const QString &reserveTime)
    : m_actorId(actorId), m_startTime(startTime), m_reserveTime(reserveTime)
{
}

ApiTaskUpdateFieldsData ApiTaskUpdateFieldsData::fromJson(const QJsonObject &json)
{
    // An actor id that is missing, sent as text or not a whole number becomes 0, the same as an
    // explicit 0. Missing times become empty texts, so an empty object gives a record equal to a
    // default one.
    return ApiTaskUpdateFieldsData(json.value(QLatin1String("actor_id")).toInt(0),
                                   json.value(QLatin1String("start_time")).toString(),
                                   json.value(QLatin1String("reserve_time")).toString());
}

bool ApiTaskUpdateFieldsData::operator==(const ApiTaskUpdateFieldsData &other) const
{
    return m_actorId == other.m_actorId && m_startTime == other.m_startTime
        && m_reserveTime == other.m_reserveTime;
}
