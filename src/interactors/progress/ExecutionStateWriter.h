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
 * answers read from storage, and counts the required components and those answered.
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

    /**
     * Adds every required component without a permission to first, and those with an answer to second
     * too; a chain manager counts the components of its produced chains instead of itself.
     */
    static void countRequiredAnswers(const QVector<ServerSelectedChainData> &chains, int &first, int &second);

private:
    static void countRequiredAnswers(const QVector<ServerSelectedChainData> &chains, int &first, int &second,
                                     int depth);

    LocalStorage *m_storage;
    ChainWalk m_walk;
};
