#pragma once

#include "business/task_progress/chains/ConditionsOutcome.h"
#include "engine/answers/ComponentItem.h"
#include "model/content/answers/AnsweredChainData.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/answers/AnsweredQuestionData.h"
#include "model/content/answers/ChainProgressItem.h"
#include "model/structure/ComponentConditionData.h"

#include <QList>

#include <boost/optional.hpp>

/**
 * What the task state manager asks of the holder of the open execution: its loaded component
 * conditions and component items, and the grouping of answered chains with their questions.
 */
class ITaskStateProgress
{
public:
    virtual ~ITaskStateProgress() = default;

    virtual bool hasVaskReserveData() const = 0;
    virtual QList<ComponentConditionData> componentConditions() const = 0;
    /** May change the component's visibility and requirement, and stores such a change. */
    virtual ConditionsOutcome checkComponentConditions(AnsweredComponentData &component,
                                                       const QList<ComponentConditionData> &conditions) = 0;
    virtual QList<ComponentItem> componentItems() const = 0;
    virtual QList<ChainProgressItem> groupAnsweredChains(const QList<AnsweredChainData> &chains,
                                                         const QList<AnsweredQuestionData> &questions) const = 0;
    /**
     * The stored rows of the component in the chain instance when the holder keeps them in memory exactly
     * as storage would read them; none when they are to be read from storage.
     */
    virtual boost::optional<QList<AnsweredComponentData>> heldComponentAnswers(int executionId, int chainId,
                                                                               int answeredPosition, int componentId)
    {
        Q_UNUSED(executionId)
        Q_UNUSED(chainId)
        Q_UNUSED(answeredPosition)
        Q_UNUSED(componentId)
        return boost::none;
    }
};
