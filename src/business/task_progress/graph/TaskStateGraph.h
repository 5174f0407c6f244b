#pragma once

#include "business/task_progress/graph/ChainPath.h"
#include "business/task_progress/graph/QuestionPath.h"
#include "business/task_progress/graph/SimpleVertex.h"
#include "model/tasks/states/VertexKey.h"
#include "model/tasks/states/VertexState.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/optional.hpp>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

/**
 * The progress of the tasks as a tree: root, tasks, chains and produced chains, questions, components.
 * Leaves get their state from outside; every vertex above them is worked out from its children.
 * Failed lookups report on the standard error stream; operations whose target must exist throw
 * boost::bad_optional_access before changing anything.
 */
class TaskStateGraph
{
public:
    struct VertexProperties
    {
        VertexKey key;
        std::unique_ptr<SimpleVertex> vertex;

        // Attributes of the Graphviz dump.
        std::string nodeId() const;
        std::string label() const;
        std::string shape() const;
        std::string style() const;
        std::string state() const;
    };

    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, VertexProperties>;
    using Vertex = Graph::vertex_descriptor;
    using NewVertices = std::map<VertexKey, std::unique_ptr<SimpleVertex>>;
    using VertexMap = std::map<VertexKey, SimpleVertex *>;

    TaskStateGraph();

    /** The aggregation rule of a vertex over the states of its counted children. */
    static VertexState stateFromChildren(const std::vector<VertexState> &children);

    boost::optional<Vertex> findChild(Vertex parent, const VertexKey &key) const;
    boost::optional<Vertex> findTask(const VertexKey &key) const;
    boost::optional<Vertex> findChain(const ChainPath &path) const;
    boost::optional<Vertex> findQuestion(const QuestionPath &path) const;
    boost::optional<Vertex> findComponent(const QuestionPath &path, const VertexKey &key) const;

    SimpleVertex *taskVertex(int first, int second) const;
    SimpleVertex *chainVertex(const ChainPath &path) const;
    SimpleVertex *questionVertex(const QuestionPath &path) const;
    SimpleVertex *componentVertex(const QuestionPath &path, int first, int second) const;

    VertexMap taskVertices() const;
    VertexMap questionComponents(const QuestionPath &path) const;

    Vertex reset();
    void mergeChildren(Vertex parent, NewVertices vertices);
    void replaceTasks(NewVertices tasks);
    void setTaskChains(const VertexKey &task, NewVertices chains);
    void addTaskChildren(const VertexKey &task, NewVertices children);
    void setChainQuestions(const ChainPath &path, NewVertices questions);
    void mergeQuestionComponents(const QuestionPath &path, NewVertices components);
    void removeComponent(const QuestionPath &path, const VertexKey &key);
    void setComponentState(const QuestionPath &path, int componentId, int answeredPosition, AnsweredState state);
    void clearTask(int first, int second);

    void recomputeQuestion(const QuestionPath &path);
    void recomputeChain(const ChainPath &path);
    void recomputeTask(const VertexKey &task);

    void writeGraphviz(std::ostream &out) const;

    /** Number of vertices, the root included. */
    std::size_t vertexCount() const { return boost::num_vertices(m_graph); }

private:
    SimpleVertex *object(Vertex vertex) const { return m_graph[vertex].vertex.get(); }
    std::vector<Vertex> children(Vertex parent) const;
    VertexMap childMap(Vertex parent) const;
    /** Removes everything below the vertex; the vertex itself stays. */
    void removeSubtree(Vertex vertex);
    /** Removes the child with everything below it. */
    void removeChild(Vertex parent, Vertex child);
    /** Removes the children whose key is not in the map (produced chains too unless keepProduced). */
    void removeChildrenNotIn(Vertex parent, const NewVertices &keep, bool keepProduced);
    void recompute(Vertex vertex, bool (*counts)(const SimpleVertex &));

    Graph m_graph;
    Vertex m_root = 0;
};
