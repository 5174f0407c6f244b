/*
 * Builds a produced chain from its JSON object, handing each label and grouping entry to the
 * reader of its own type. Both lists keep the order of their arrays, and a missing array leaves
 * its list empty.
 */
#include "ServerProducedChainData.h"

#include <QJsonArray>

ServerProducedChainData::ServerProducedChainData(int questionChainId,
                                                 const QList<ServerLabelData> &labels,
                                                 const QList<ServerGroupByData> &groupBy,
                                                 bool fixSize)
    : questionChainId(questionChainId)
    , labels(labels)
    , groupBy(groupBy)
    , fixSize(fixSize)
{
}

ServerProducedChainData ServerProducedChainData::fromJson(const QJsonObject &json)
{
    ServerProducedChainData chain;
    chain.questionChainId = json.value(QLatin1String("question_chain_id")).toInt();
    const QJsonArray labels = json.value(QLatin1String("labels")).toArray();
    for (const QJsonValue &label : labels)
        chain.labels.append(ServerLabelData::fromJson(label.toObject()));
    const QJsonArray groupBy = json.value(QLatin1String("group_by")).toArray();
    for (const QJsonValue &entry : groupBy)
        chain.groupBy.append(ServerGroupByData::fromJson(entry.toObject()));
    // Only a JSON boolean counts: true sets the flag, while 1 or "true" reads as false.
    chain.fixSize = json.value(QLatin1String("fix_size")).toBool();
    return chain;
}

// Lists compare element by element, so the same labels in another order make the chains unequal.
bool ServerProducedChainData::operator==(const ServerProducedChainData &other) const
{
    return questionChainId == other.questionChainId && labels == other.labels
        && groupBy == other.groupBy && fixSize == other.fixSize;
}
