#include "ServerAnsweredComponentData.h"

#include "common/utils/JsonUtils.h"

ServerAnsweredComponentData::ServerAnsweredComponentData(int uid, qint64 startTime, qint64 endTime,
                                                         const ServerComponentData &component, double numericAnswer,
                                                         const QString &stringAnswer, const QVector<int> &listAnswer,
                                                         const CheckInAnswer &checkInAnswer)
    : uid(uid)
    , startTime(startTime)
    , endTime(endTime)
    , component(component)
    , numericAnswer(numericAnswer)
    , stringAnswer(stringAnswer)
    , listAnswer(listAnswer)
    , checkInAnswer(checkInAnswer)
{
}

ServerAnsweredComponentData ServerAnsweredComponentData::fromJson(const QJsonObject &json)
{
    return ServerAnsweredComponentData(
        json.value(QLatin1String("uid")).toInt(0), jsonTruncatedInt64(json.value(QLatin1String("startTime"))),
        jsonTruncatedInt64(json.value(QLatin1String("endTime"))),
        ServerComponentData::fromJson(json.value(QLatin1String("component")).toObject()),
        json.value(QLatin1String("numericAnswer")).toDouble(0), json.value(QLatin1String("stringAnswer")).toString(),
        jsonArrayToIntVector(json.value(QLatin1String("listAnswer")).toArray()),
        CheckInAnswer::fromJson(json.value(QLatin1String("checkInAnswer")).toObject()));
}

QVector<ServerAnsweredComponentData> ServerAnsweredComponentData::listFromJson(const QJsonArray &array)
{
    QVector<ServerAnsweredComponentData> components;
    components.reserve(array.size());
    for (const QJsonValue &element : array)
        components.append(fromJson(element.toObject()));
    return components;
}

bool ServerAnsweredComponentData::operator==(const ServerAnsweredComponentData &other) const
{
    return uid == other.uid && startTime == other.startTime && endTime == other.endTime && component == other.component && numericAnswer == other.numericAnswer && stringAnswer == other.stringAnswer && listAnswer == other.listAnswer && checkInAnswer == other.checkInAnswer;
}
