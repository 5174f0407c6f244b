#include "ServerAnsweredChainData.h"

#include "common/utils/JsonUtils.h"

ServerAnsweredChainData::ServerAnsweredChainData(int uid, const ServerChainData &chain, bool isChosen,
                                                 const QVector<int> &nextAnsweredChainIds,
                                                 const QVector<ServerAnsweredQuestionData> &questions)
    : uid(uid)
    , chain(chain)
    , isChosen(isChosen)
    , nextAnsweredChainIds(nextAnsweredChainIds)
    , questions(questions)
{
}

ServerAnsweredChainData ServerAnsweredChainData::fromJson(const QJsonObject &json)
{
    return ServerAnsweredChainData(
        json.value(QLatin1String("uid")).toInt(0),
        ServerChainData::fromJson(json.value(QLatin1String("chain")).toObject()),
        json.value(QLatin1String("isChosen")).toBool(false),
        jsonArrayToIntVector(json.value(QLatin1String("nextAnsweredChainIds")).toArray()),
        ServerAnsweredQuestionData::listFromJson(json.value(QLatin1String("questions")).toArray()));
}

QVector<ServerAnsweredChainData> ServerAnsweredChainData::listFromJson(const QJsonArray &array)
{
    QVector<ServerAnsweredChainData> chains;
    chains.reserve(array.size());
    for (const QJsonValue &element : array)
        chains.append(fromJson(element.toObject()));
    return chains;
}

bool ServerAnsweredChainData::operator==(const ServerAnsweredChainData &other) const
{
    return uid == other.uid && chain == other.chain && isChosen == other.isChosen && nextAnsweredChainIds == other.nextAnsweredChainIds && questions == other.questions;
}
