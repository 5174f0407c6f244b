/*
 * Wraps the answered chains found under "question_chains" of one JSON object. The list keeps its
 * order, and the order counts when two values are compared.
 */
#pragma once

#include "model/reply/progress/ServerAnsweredChainData.h"

#include <QJsonObject>
#include <QVector>

/** One element of an execution reply's "answers": a list of answered chains. */
struct ServerAnswersData
{
    QVector<ServerAnsweredChainData> questionChains;

    ServerAnswersData() = default;
    explicit ServerAnswersData(const QVector<ServerAnsweredChainData> &questionChains)
        : questionChains(questionChains)
    {
    }

    static ServerAnswersData fromJson(const QJsonObject &json)
    {
        /* A missing or non-array "question_chains" reaches listFromJson as an empty array, so that
           case needs no branch here. */
        return ServerAnswersData(
            ServerAnsweredChainData::listFromJson(json.value(QLatin1String("question_chains")).toArray()));
    }

    bool operator==(const ServerAnswersData &other) const { return questionChains == other.questionChains; }
    bool operator!=(const ServerAnswersData &other) const { return !(*this == other); }
};
