#pragma once

#include "model/params/ServerGroupByData.h"
#include "model/params/ServerLabelData.h"

#include <QJsonObject>
#include <QList>

/** The chain that a chain-manager component produces, with its labels and grouping. */
struct ServerProducedChainData
{
    int questionChainId = 0;
    QList<ServerLabelData> labels;
    QList<ServerGroupByData> groupBy;
    bool fixSize = false;

    ServerProducedChainData() = default;
    ServerProducedChainData(int questionChainId, const QList<ServerLabelData> &labels,
                            const QList<ServerGroupByData> &groupBy, bool fixSize);

    /** An element that is not an object gives an entry of defaults; none is skipped. */
    static ServerProducedChainData fromJson(const QJsonObject &json);

    bool operator==(const ServerProducedChainData &other) const;
    bool operator!=(const ServerProducedChainData &other) const { return !(*this == other); }
};
