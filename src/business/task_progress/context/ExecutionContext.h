#pragma once

#include "business/task_progress/graph/ComponentPath.h"
#include "model/content/answers/ChainProgressItem.h"

#include <boost/optional.hpp>

#include <QList>
#include <QString>

/**
 * Where the inspector stands in the open execution: which execution, from which task source, its
 * answered chains, the chain and question on screen and the chain-manager components entered.
 */
struct ExecutionContext
{
    QList<ChainProgressItem> chains;
    /** Paths of the chain-manager components entered, innermost last. */
    QList<ComponentPath> chainManagerStack;
    /** List type of the opened task, such as "executed". */
    QString taskType;
    boost::optional<int> executionId;
    /** Set when a platform activity or a notice submission is open. */
    boost::optional<QString> sExecutionId;
    /** The notice key of an open notice submission. */
    boost::optional<QString> extraId;
    /** "OUR_TASKS", "VASK_ACTIVITIES" or "NOTICES". */
    QString taskSource;
    int chainIndex = 0;
    int questionIndex = 0;
};
