/*
 * Reads a link between two chains and turns it into its stored form. The condition arrives under
 * two separate keys, as an object and as a text. Both are kept and compared, but the stored link
 * is built from the object.
 */
#include "ServerChainToChainData.h"

#include <QJsonDocument>

ServerChainToChainData::ServerChainToChainData(int id, int currentChainId, int nextChainId,
                                               const QJsonObject &condition, const QString &conditionString,
                                               int position, int executionId)
    : id(id)
    , currentChainId(currentChainId)
    , nextChainId(nextChainId)
    , condition(condition)
    , conditionString(conditionString)
    , position(position)
    , executionId(executionId)
{
}

ServerChainToChainData ServerChainToChainData::fromJson(const QJsonObject &json)
{
    return ServerChainToChainData(json.value(QLatin1String("id")).toInt(0),
                                  json.value(QLatin1String("current_chain_id")).toInt(0),
                                  json.value(QLatin1String("next_chain_id")).toInt(0),
                                  json.value(QLatin1String("condition")).toObject(),
                                  json.value(QLatin1String("conditionString")).toString(),
                                  json.value(QLatin1String("position")).toInt(0),
                                  json.value(QLatin1String("executionId")).toInt(0));
}

ChainToChainData ServerChainToChainData::toChainToChainData() const
{
    // QJsonObject keeps its keys sorted, so the text can differ from what was sent: {"b": 2, "a":
    // 1} is stored as {"a":1,"b":2}. conditionString is not used here.
    const QString compact = QString::fromUtf8(QJsonDocument(condition).toJson(QJsonDocument::Compact));
    return ChainToChainData(id, currentChainId, nextChainId, compact, position, executionId, QString());
}

bool ServerChainToChainData::operator==(const ServerChainToChainData &other) const
{
    // Because conditionString counts as well, two links can be unequal and still give the same
    // stored link.
    return id == other.id && currentChainId == other.currentChainId && nextChainId == other.nextChainId
        && condition == other.condition && conditionString == other.conditionString
        && position == other.position && executionId == other.executionId;
}
