#pragma once

#include "business/task_progress/chains/ConditionsOutcome.h"
#include "business/task_progress/graph/ChainPath.h"
#include "business/task_progress/graph/QuestionPath.h"
#include "business/task_progress/graph/TaskStateGraph.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/answers/ChainProgressItem.h"
#include "model/structure/ComponentConditionData.h"
#include "model/tasks/states/VertexState.h"

#include <QList>
#include <QString>
#include <QVector>

#include <ostream>
#include <utility>

class ITaskStateProgress;
class LocalStorage;
class TaskRepository;
class ITrackSubscriptions;

/**
 * The only way into the task state graph: builds it from an execution's stored progress, works out
 * each component's state from its stored answer, keeps the task counters in the task state store and
 * answers the screens' questions about states and counters. Nothing it is given from stored or
 * server data makes it throw: such failures are logged and leave the graph as it was for that part.
 */
class TaskStateManager
{
public:
    TaskStateManager(TaskRepository *store, ITaskStateProgress *progress, LocalStorage *storage,
                     const ITrackSubscriptions *trackManager);

    /** The holder of the open execution, once it exists; null leaves conditions and items out. */
    void setProgress(ITaskStateProgress *progress) { m_progress = progress; }

    void initialise();
    void addTask(int first, int second);
    void buildChains(const VertexKey &task, const QList<ChainProgressItem> &items);
    void buildChainQuestions(const VertexKey &task, const ChainProgressItem &item);
    void buildProducedChains(const QuestionPath &path, int componentId, int answeredPosition,
                             const QList<ChainProgressItem> &items);
    void buildQuestionComponents(const QuestionPath &path, const QList<AnsweredComponentData> &components);
    void buildChainManagerChains(const QuestionPath &path, const AnsweredComponentData &component, int chainId,
                                 const QList<int> &positions);
    void rebuildComponent(const QuestionPath &path, int componentId, int answeredPosition, bool readOnly);
    void setComponentState(const QuestionPath &path, int componentId, int answeredPosition,
                           const std::pair<AnsweredState, bool> &state);
    /** State 3 with zero counters for an invisible component or a kind outside the table. */
    VertexState componentAnswerState(const AnsweredComponentData &component);
    void clearTask(int first, int second);
    void saveStates();

    VertexState taskState(int first, int second) const;
    VertexState chainState(const ChainPath &path) const;
    VertexState questionState(const QuestionPath &path) const;
    VertexState componentState(const QuestionPath &path, int componentId, int answeredPosition) const;
    /** Null when the component has no vertex. */
    QString componentStateText(const QuestionPath &path, int componentId, int answeredPosition) const;
    TaskStateGraph::VertexMap questionComponents(const QuestionPath &path) const;

    bool isVaskTask() const;
    QList<ComponentConditionData> componentConditions() const;
    /** Nothing changed and nothing to store without the progress holder. */
    ConditionsOutcome checkComponentConditions(AnsweredComponentData &component,
                                               const QList<ComponentConditionData> &conditions);
    void writeGraphviz(std::ostream &out) const;

private:
    /** The chains (id, position) being built from the outermost question down. */
    class WalkStep;

    void buildComponents(const QuestionPath &path, const QList<AnsweredComponentData> &components);
    void buildManagerChains(const QuestionPath &path, const AnsweredComponentData &component, int chainId,
                            const QList<int> &positions);
    VertexState answerState(const AnsweredComponentData &component);
    VertexState documentState(const AnsweredComponentData &component, bool filesAttached);
    VertexState chainManagerState(const AnsweredComponentData &component);
    std::unique_ptr<SimpleVertex> chainManagerVertex(const AnsweredComponentData &component, int chainId,
                                                     const QList<int> &positions, bool readOnly);

    TaskRepository *m_store;
    ITaskStateProgress *m_progress;
    LocalStorage *m_storage;
    const ITrackSubscriptions *m_trackManager;
    TaskStateGraph m_graph;
    QVector<VertexKey> m_walk;
};
