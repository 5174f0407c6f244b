/*
 * Converts the state of the selected chains to a Qt variant map for sending and back from a Qt
 * JSON object. The chain lists, inside a state or alone, go through the same two conversions, so a
 * chain has one form under either key. The keys must stay the same in both directions; "isValid"
 * is written but not read back.
 */
#include "vks/messages/state/ExecutionState.h"

#include <QJsonArray>
#include <QVariantList>

namespace {

QVariantList chainMaps(const QVector<ServerSelectedChainData> &chains)
{
    QVariantList maps;
    maps.reserve(chains.size());
    for (const ServerSelectedChainData &chain : chains)
        maps.append(selectedChainToVariantMap(chain));
    return maps;
}

} // namespace

ExecutionState::ExecutionState(bool executionInitialized, int id,
                               const QVector<ServerSelectedChainData> &selectedChains, const QString &uuid)
    : executionInitialized(executionInitialized)
    , id(id)
    , uuid(uuid)
    , selectedChains(selectedChains)
{
}

QVariantMap ExecutionState::toVariantMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("executionInitialized"), executionInitialized);
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("isValid"), true);
    map.insert(QStringLiteral("uuid"), uuid);
    map.insert(QStringLiteral("selected_chains"), chainMaps(selectedChains));
    return map;
}

ExecutionState ExecutionState::fromJson(const QJsonObject &json)
{
    ExecutionState state;
    state.executionInitialized = json.value(QStringLiteral("executionInitialized")).toBool();
    // toInt() also gives 0 for a number with a fraction: 1.5 is read as 0, not 1.
    state.id = json.value(QStringLiteral("id")).toInt();
    state.uuid = json.value(QStringLiteral("uuid")).toString();
    state.selectedChains = selectedChainsFromJson(json.value(QStringLiteral("selected_chains")).toArray());
    return state;
}

QVariantMap questionChainsToVariantMap(const QVector<ServerSelectedChainData> &chains)
{
    // Without chains the key is still written, with an empty list.
    return {{QStringLiteral("question_chains"), chainMaps(chains)}};
}

QVector<ServerSelectedChainData> questionChainsFromJson(const QJsonObject &json)
{
    return selectedChainsFromJson(json.value(QStringLiteral("question_chains")).toArray());
}
