#pragma once

#include "model/structure/ChainToChainData.h"

#include <QJsonObject>
#include <QString>

/** A link from one question chain to the next as the server sends it inside a chain. */
struct ServerChainToChainData
{
    int id = 0;
    int currentChainId = 0;
    int nextChainId = 0;
    QJsonObject condition;
    QString conditionString;
    int position = 0;
    int executionId = 0;

    ServerChainToChainData() = default;
    ServerChainToChainData(int id, int currentChainId, int nextChainId, const QJsonObject &condition,
                           const QString &conditionString, int position, int executionId);

    static ServerChainToChainData fromJson(const QJsonObject &json);

    /** The stored link always holds the "condition" object as compact JSON ("{}" when empty). */
    ChainToChainData toChainToChainData() const;

    bool operator==(const ServerChainToChainData &other) const;
    bool operator!=(const ServerChainToChainData &other) const { return !(*this == other); }
};
