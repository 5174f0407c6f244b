#pragma once

#include "engine/answers/Answer.h"
#include "model/content/produced/ProducedChainItem.h"

#include <QList>

/** The chains a chain-manager component produced from its template chain. */
class ChainManagerAnswer : public Answer
{
public:
    ChainManagerAnswer() = default;
    ChainManagerAnswer(int producedChainId, const QList<ProducedChainItem> &producedChains);

    /** Valid when every checked chain is valid. */
    ValidationResult validate() const override;
    int typeId() const override { return ChainManager; }
    bool isEmpty() const override { return producedChains.isEmpty(); }

    /** The template chain; -1 when the stored answer names none. */
    int producedChainId = -1;
    QList<ProducedChainItem> producedChains;
};
