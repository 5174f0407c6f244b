#pragma once

#include "api/answers/ServerAnswersRequest.h"
#include "business/task_progress/progress/ChainWalk.h"
#include "model/content/answers/AnsweredChainData.h"

#include <QList>
#include <QVariant>

class LocalStorage;
struct ComponentItem;

/**
 * Writes answered chains into the body of an answers request, with the answers read from storage. A
 * chain-manager answer nests the body of the chains it produced.
 */
class AnswersRequestWriter
{
public:
    explicit AnswersRequestWriter(LocalStorage *storage);

    /** Chains without stored answered questions are left out. */
    ServerAnswersRequest requestChains(int executionId, const QList<AnsweredChainData> &chains);

    /** The "answer" of one component, null when nothing is sent; also writes the item's type word. */
    QVariant answerValue(ComponentItem &item);

private:
    QVariant attachmentServerIds(const ComponentItem &item, const QList<int> &attachmentIds) const;
    QVariant producedChainsValue(const ComponentItem &item);

    LocalStorage *m_storage;
    ChainWalk m_walk;
};
