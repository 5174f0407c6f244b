#pragma once

#include "model/reply/progress/ServerAnsweredQuestionData.h"
#include "model/reply/ServerChainData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVector>

/** One chain of progress recorded earlier for an execution, as its reply carries it. */
struct ServerAnsweredChainData
{
    int uid = 0;
    ServerChainData chain;
    bool isChosen = false;
    QVector<int> nextAnsweredChainIds;
    QVector<ServerAnsweredQuestionData> questions;

    ServerAnsweredChainData() = default;
    ServerAnsweredChainData(int uid, const ServerChainData &chain, bool isChosen,
                            const QVector<int> &nextAnsweredChainIds,
                            const QVector<ServerAnsweredQuestionData> &questions);

    static ServerAnsweredChainData fromJson(const QJsonObject &json);
    static QVector<ServerAnsweredChainData> listFromJson(const QJsonArray &array);

    bool operator==(const ServerAnsweredChainData &other) const;
    bool operator!=(const ServerAnsweredChainData &other) const { return !(*this == other); }
};
