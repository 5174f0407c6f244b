#pragma once

#include "model/content/attachments/ComponentIdItem.h"

#include <boost/optional.hpp>

#include <QPair>

class ExecutionContext;
class TaskProgress;
class TaskStateManager;

/**
 * Replays the stored answers of the loaded execution into the task state graph and the context's chain
 * list, and builds its answered chains again when something was stored since the last build.
 */
class AnswersReplay
{
public:
    AnswersReplay(TaskStateManager *taskStateManager, TaskProgress *taskProgress, ExecutionContext *context);

    /** What TaskProgressInteractor::restoreAnswers promises. */
    [[nodiscard]] bool restoreAnswers(int executionId);
    /**
     * What restoreAnswers does; with leaveLastQuestionLoaded false no question's components are read, for a
     * caller that loads its own question right after.
     */
    bool replayAnswers(int executionId, bool leaveLastQuestionLoaded);
    /**
     * Builds the loaded execution's answered chains and task graph again unless nothing was stored since
     * this last did it; false when they could not be stored.
     */
    [[nodiscard]] bool settleBuild(int executionId);
    /** What TaskProgressInteractor::reloadLoadedQuestion promises. */
    void reloadLoadedQuestion(const ComponentIdItem &key);
    /**
     * What TaskProgressInteractor::rebuildTaskGraph promises; with loadedIsCurrent the loaded question was
     * just loaded again, and is loaded once more only when the replay stored answers. True when the replay
     * stored answers (what a condition decided, or a dropped choice).
     */
    bool rebuildTaskGraph(const ComponentIdItem &key, bool loadedIsCurrent = false);

private:
    /**
     * One check of every chain instance in order, with the graph and the context's chain list built from it;
     * true when a check changed what storage held.
     */
    bool replayPass(int executionId, bool leaveLastQuestionLoaded);

    TaskStateManager *m_taskStateManager;
    TaskProgress *m_taskProgress;
    ExecutionContext *m_context;
    /** The execution whose build settleBuild made last, and the stored answers' revision right after. */
    boost::optional<QPair<int, quint64>> m_settledBuild;
};
