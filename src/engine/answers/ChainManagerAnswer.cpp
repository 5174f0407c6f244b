/*
 * Validates a chain-manager answer by requiring isValidOrUnchecked of each produced chain; an
 * empty list passes, and the result carries no message of its own.
 */
#include "engine/answers/ChainManagerAnswer.h"

#include <algorithm>

ChainManagerAnswer::ChainManagerAnswer(int producedChainId, const QList<ProducedChainItem> &producedChains)
    : producedChainId(producedChainId)
    , producedChains(producedChains)
{
}

ValidationResult ChainManagerAnswer::validate() const
{
    const bool ok = std::all_of(producedChains.begin(), producedChains.end(),
                                [](const ProducedChainItem &chain) { return chain.isValidOrUnchecked(); });
    return ValidationResult(ok, QString());
}
