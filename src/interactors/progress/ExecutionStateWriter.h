#pragma once

#include "business/task_progress/progress/ChainWalk.h"
#include "model/content/answers/AnsweredChainData.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/reply/progress/ServerSelectedChainData.h"
#include "vks/messages/state/ExecutionStateMessage.h"

#include <QList>
#include <QVariant>
#include <QVector>

class LocalStorage;

/**
 * Writes answered chains into the progress that the video-conference data channel carries, with the
 * answers read from storage, and counts the required components and those answered. The counts follow what
 * the page shows: a component its conditions hide is not counted, though its answer is kept in the progress.
 */
class ExecutionStateWriter
{
public:
    explicit ExecutionStateWriter(LocalStorage *storage);

    /** The "change-execution-state" message of the execution; first and second are set to the two counts. */
    ExecutionStateMessage changeExecutionStateMessage(int executionId, const QList<AnsweredChainData> &chains,
                                                      int &first, int &second);

    /** Chains without stored answered questions are left out. */
    QVector<ServerSelectedChainData> progressChains(int executionId, const QList<AnsweredChainData> &chains);

    /** {"question_chains": [...]} of the chains the manager produced; null without a produced chain id. */
    QVariant chainManagerProgressValue(const AnsweredComponentData &component);

private:
    /**
     * The required components the inspector is shown, without a permission, and those of them answered; a
     * chain manager shown counts the components of its produced chains instead of itself.
     */
    struct RequiredAnswers
    {
        int required = 0;
        int answered = 0;
    };

    /** Counts into counted, when given, as it writes. */
    QVector<ServerSelectedChainData> progressChains(int executionId, const QList<AnsweredChainData> &chains,
                                                    RequiredAnswers *counted);
    QVariant chainManagerProgressValue(const AnsweredComponentData &component, RequiredAnswers *counted);

    LocalStorage *m_storage;
    ChainWalk m_walk;
};
