// The Graphviz writer's edge iterator trips a false uninitialised-value warning inside Boost.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "TaskStateGraph.h"

#include "business/task_progress/graph/ChainManagerVertex.h"
#include "business/task_progress/graph/ComponentVertex.h"

#include <boost/graph/graphviz.hpp>
#include <boost/property_map/function_property_map.hpp>

#include <algorithm>
#include <iostream>

namespace {

bool countsForQuestion(const SimpleVertex &child)
{
    const auto *component = dynamic_cast<const ComponentVertex *>(&child);
    return component && component->required;
}

bool countsForChain(const SimpleVertex &)
{
    return true;
}

// Produced chains hang below the task but add nothing to its counts, so a task can be done while
// one of them is not.
bool countsForTask(const SimpleVertex &child)
{
    return child.kind != VertexKind::ProducedChain;
}

bool isComponentKind(VertexKind kind)
{
    return kind == VertexKind::Component || kind == VertexKind::ChainManagerComponent;
}

void reportMissing(const char *text)
{
    std::cerr << text << std::endl;
}

} // namespace

// --- dump attributes ---

std::string TaskStateGraph::VertexProperties::nodeId() const
{
    // The kind is part of the id because keys may repeat between levels: a task (7, 0) and a
    // question (7, 0) would otherwise be drawn as one node.
    return std::to_string(key.first) + ' ' + std::to_string(key.second) + ' '
        + std::to_string(vertex ? int(vertex->kind) : int(VertexKind::Unknown));
}

std::string TaskStateGraph::VertexProperties::label() const
{
    const QString name = vertex ? vertex->name() : QString();
    return name.toStdString() + ' ' + std::to_string(key.first) + ", " + std::to_string(key.second);
}

std::string TaskStateGraph::VertexProperties::shape() const
{
    switch (vertex ? vertex->kind : VertexKind::Unknown) {
    case VertexKind::Task:
        return "folder";
    case VertexKind::Chain:
        return "octagon";
    case VertexKind::Question:
        return "diamond";
    case VertexKind::ChainManagerComponent:
        return "doublecircle";
    case VertexKind::ProducedChain:
        return "doubleoctagon";
    default:
        return "ellipse";
    }
}

std::string TaskStateGraph::VertexProperties::style() const
{
    if (!vertex)
        return "solid";
    if (vertex->kind == VertexKind::ChainManagerComponent || vertex->kind == VertexKind::ProducedChain)
        return "filled";
    if (vertex->kind == VertexKind::Component) {
        // The cast is unchecked: it relies on a vertex of kind Component being a ComponentVertex.
        const auto *component = static_cast<const ComponentVertex *>(vertex.get());
        if (component->required && component->readOnly)
            return "filled";
    }
    return "solid";
}

std::string TaskStateGraph::VertexProperties::state() const
{
    const VertexState current = vertex ? vertex->state : VertexState();
    return "doneCount = " + std::to_string(current.doneCount) + " totalCount = "
        + std::to_string(current.totalCount) + " answeredState = "
        + answeredStateText(current.answeredState).toStdString();
}

// --- graph ---

TaskStateGraph::TaskStateGraph()
{
    reset();
}

VertexState TaskStateGraph::stateFromChildren(const std::vector<VertexState> &children)
{
    int done = 0;
    int inProgress = 0;
    int toDo = 0;
    int required = 0;
    int requiredDone = 0;
    for (const VertexState &child : children) {
        if (child.answeredState == AnsweredState::Done)
            ++done;
        else if (child.answeredState == AnsweredState::InProgress)
            ++inProgress;
        else if (child.answeredState == AnsweredState::ToDo && child.requiredCount > 0)
            ++toDo;
        // A child adds one here however large its own requiredCount is, so the result counts
        // children, not the items below them.
        if (child.requiredCount != 0) {
            ++required;
            if (child.answeredState == AnsweredState::Done)
                ++requiredDone;
        }
    }
    VertexState result;
    result.doneCount = done;
    result.totalCount = toDo + inProgress + done;
    result.requiredCount = required;
    result.requiredDoneCount = requiredDone;
    if (done > 0) {
        // With nothing in progress or to do, required can still exceed requiredDone: a child in
        // state None with a requiredCount is counted only in required. Beside one required Done
        // child that gives 2 against 1, so the parent is InProgress, not Done.
        if (inProgress != 0 || toDo != 0)
            result.answeredState = AnsweredState::InProgress;
        else
            result.answeredState = required == requiredDone ? AnsweredState::Done : AnsweredState::InProgress;
    } else if (inProgress != 0) {
        result.answeredState = AnsweredState::InProgress;
    } else if (toDo != 0) {
        result.answeredState = AnsweredState::ToDo;
    } else {
        result.answeredState = AnsweredState::None;
    }
    return result;
}

// The list is a copy of descriptors. They are indices, so after a removal a caller must fetch the
// list anew.
std::vector<TaskStateGraph::Vertex> TaskStateGraph::children(Vertex parent) const
{
    std::vector<Vertex> result;
    for (auto [edge, end] = boost::out_edges(parent, m_graph); edge != end; ++edge)
        result.push_back(boost::target(*edge, m_graph));
    return result;
}

// Compares keys, not kinds, and takes the first match, so a key must be unique below one parent:
// an ordinary and a produced chain of a task cannot share one.
boost::optional<TaskStateGraph::Vertex> TaskStateGraph::findChild(Vertex parent, const VertexKey &key) const
{
    for (Vertex child : children(parent)) {
        if (m_graph[child].key == key)
            return child;
    }
    return boost::none;
}

boost::optional<TaskStateGraph::Vertex> TaskStateGraph::findTask(const VertexKey &key) const
{
    return findChild(m_root, key);
}

// A missing task is reported on the error stream; a missing chain below an existing task just
// gives none.
boost::optional<TaskStateGraph::Vertex> TaskStateGraph::findChain(const ChainPath &path) const
{
    const auto task = findTask(path.task);
    if (!task) {
        reportMissing("TaskIter is none. Unreachable reached.");
        return boost::none;
    }
    return findChild(*task, path.chain);
}

boost::optional<TaskStateGraph::Vertex> TaskStateGraph::findQuestion(const QuestionPath &path) const
{
    const auto chain = findChain(path.chainPath());
    if (!chain) {
        reportMissing("ChainIter is none. Unreachable reached.");
        return boost::none;
    }
    return findChild(*chain, path.question);
}

boost::optional<TaskStateGraph::Vertex> TaskStateGraph::findComponent(const QuestionPath &path,
                                                                      const VertexKey &key) const
{
    const auto question = findQuestion(path);
    if (!question) {
        reportMissing("QuestionIter is none. Unreachable reached.");
        return boost::none;
    }
    return findChild(*question, key);
}

// Null when there is no such task. The object belongs to the graph; its address outlives
// renumbering, because vertices hold their objects by pointer, but not the removal of the task's
// vertex.
SimpleVertex *TaskStateGraph::taskVertex(int first, int second) const
{
    const auto task = findTask(VertexKey(first, second));
    return task ? object(*task) : nullptr;
}

SimpleVertex *TaskStateGraph::chainVertex(const ChainPath &path) const
{
    const auto chain = findChain(path);
    return chain ? object(*chain) : nullptr;
}

SimpleVertex *TaskStateGraph::questionVertex(const QuestionPath &path) const
{
    const auto question = findQuestion(path);
    return question ? object(*question) : nullptr;
}

SimpleVertex *TaskStateGraph::componentVertex(const QuestionPath &path, int first, int second) const
{
    const auto component = findComponent(path, VertexKey(first, second));
    return component ? object(*component) : nullptr;
}

TaskStateGraph::VertexMap TaskStateGraph::childMap(Vertex parent) const
{
    VertexMap result;
    for (Vertex child : children(parent))
        result[m_graph[child].key] = object(child);
    return result;
}

TaskStateGraph::VertexMap TaskStateGraph::taskVertices() const
{
    return childMap(m_root);
}

TaskStateGraph::VertexMap TaskStateGraph::questionComponents(const QuestionPath &path) const
{
    const auto question = findQuestion(path);
    return question ? childMap(*question) : VertexMap();
}

// Descriptors and object pointers taken earlier are dead after this. The root is added first and
// gets the lowest index, so no later removal can shift m_root.
TaskStateGraph::Vertex TaskStateGraph::reset()
{
    m_graph.clear();
    m_root = boost::add_vertex(m_graph);
    m_graph[m_root].key = VertexKey();
    m_graph[m_root].vertex = std::make_unique<SimpleVertex>(VertexState(), VertexKind::Root);
    return m_root;
}

// Updates the children whose key is already there and adds the others. Nothing is removed and no
// state is recomputed; that is left to the caller. A null entry is passed over.
void TaskStateGraph::mergeChildren(Vertex parent, NewVertices vertices)
{
    for (auto &[key, incoming] : vertices) {
        if (!incoming)
            continue;
        if (const auto existing = findChild(parent, key)) {
            // The child keeps its kind, its produced-chain data and its subtree; only state and flags move.
            SimpleVertex *child = object(*existing);
            child->state = incoming->state;
            if (isComponentKind(child->kind)) {
                auto *target = dynamic_cast<ComponentVertex *>(child);
                const auto *source = dynamic_cast<const ComponentVertex *>(incoming.get());
                if (target && source) {
                    target->required = source->required;
                    target->readOnly = source->readOnly;
                }
            }
            continue;
        }
        const Vertex child = boost::add_vertex(m_graph);
        m_graph[child].key = key;
        m_graph[child].vertex = std::move(incoming);
        boost::add_edge(parent, child, m_graph);
    }
}

// Takes away everything below the vertex but leaves the vertex itself and the edge that leads to
// it.
void TaskStateGraph::removeSubtree(Vertex vertex)
{
    // Gather the whole subtree first: removing a vertex renumbers every later one.
    std::vector<Vertex> doomed;
    std::vector<Vertex> pending = children(vertex);
    while (!pending.empty()) {
        const Vertex next = pending.back();
        pending.pop_back();
        doomed.push_back(next);
        const auto below = children(next);
        pending.insert(pending.end(), below.begin(), below.end());
    }
    // Boost expects a vertex to have no edges when it is removed. Each edge into the subtree
    // starts at this vertex or at another doomed one, so clearing the out-edges is enough.
    boost::clear_out_edges(vertex, m_graph);
    for (Vertex each : doomed)
        boost::clear_out_edges(each, m_graph);
    // From the highest index down, so that the indices still to remove stay valid.
    std::sort(doomed.begin(), doomed.end(), std::greater<Vertex>());
    // A vertex listed twice would be removed twice, the second time under an index that now names
    // another one. As for the order, 3, 5 and 7 go as 7, 5, 3; taking 3 first would turn 5 into 4.
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (Vertex each : doomed)
        boost::remove_vertex(each, m_graph);
}

void TaskStateGraph::removeChild(Vertex parent, Vertex child)
{
    // A vertex is always added after its parent and removals keep the order, so everything below the
    // child has a higher index and removing it leaves the child's and the parent's indices as they were.
    removeSubtree(child);
    boost::remove_edge(parent, child, m_graph);
    boost::remove_vertex(child, m_graph);
}

// Drops the children whose key is not in keep. With keepProduced set, produced chains stay even
// when keep does not name them.
void TaskStateGraph::removeChildrenNotIn(Vertex parent, const NewVertices &keep, bool keepProduced)
{
    // Removal renumbers the vertices after the removed ones, so each removal starts a fresh walk.
    bool removed = true;
    while (removed) {
        removed = false;
        for (Vertex child : children(parent)) {
            const SimpleVertex *childObject = object(child);
            if (keepProduced && childObject->kind == VertexKind::ProducedChain)
                continue;
            // A key with a null vertex also counts as kept; mergeChildren then passes it over and
            // the child stays unchanged.
            if (keep.count(m_graph[child].key))
                continue;
            removeChild(parent, child);
            removed = true;
            break;
        }
    }
}

// Empties the existing tasks, then merges the new ones in. The old task vertices stay, also those
// the new map does not name, with nothing below them.
void TaskStateGraph::replaceTasks(NewVertices tasks)
{
    // A later task may sit after an earlier task's subtree and move down when that goes: find each again.
    std::vector<SimpleVertex *> taskObjects;
    // Object addresses do not change when vertices are renumbered, so they identify the tasks
    // between removals.
    for (Vertex task : children(m_root))
        taskObjects.push_back(object(task));
    for (SimpleVertex *taskObject : taskObjects) {
        for (Vertex task : children(m_root)) {
            if (object(task) == taskObject) {
                removeSubtree(task);
                break;
            }
        }
    }
    mergeChildren(m_root, std::move(tasks));
}

// The task must exist, as value() throws otherwise. Chains already there keep their questions but
// take the given state; only the task is recomputed.
void TaskStateGraph::setTaskChains(const VertexKey &task, NewVertices chains)
{
    const Vertex taskVertex = findTask(task).value();
    // Must run before the merge, which takes the map over. taskVertex stays valid because removals
    // below it only touch higher indices.
    removeChildrenNotIn(taskVertex, chains, true);
    mergeChildren(taskVertex, std::move(chains));
    recomputeTask(task);
}

void TaskStateGraph::addTaskChildren(const VertexKey &task, NewVertices children)
{
    mergeChildren(findTask(task).value(), std::move(children));
    recomputeTask(task);
}

// Questions not named are removed with their components; those that stay keep theirs. The chain is
// then recomputed, and the task after it.
void TaskStateGraph::setChainQuestions(const ChainPath &path, NewVertices questions)
{
    const Vertex chain = findChain(path).value();
    removeChildrenNotIn(chain, questions, false);
    mergeChildren(chain, std::move(questions));
    recomputeChain(path);
}

void TaskStateGraph::mergeQuestionComponents(const QuestionPath &path, NewVertices components)
{
    mergeChildren(findQuestion(path).value(), std::move(components));
    recomputeQuestion(path);
}

// The states of the question, chain and task stay as they are until a later recompute. A path or
// key that is not found changes nothing.
void TaskStateGraph::removeComponent(const QuestionPath &path, const VertexKey &key)
{
    const auto question = findQuestion(path);
    if (!question)
        return;
    const auto component = findChild(*question, key);
    if (!component)
        return;
    removeChild(*question, *component);
}

void TaskStateGraph::setComponentState(const QuestionPath &path, int componentId, int answeredPosition,
                                       AnsweredState state)
{
    const auto component = findComponent(path, VertexKey(componentId, answeredPosition));
    if (!component)
        return;
    SimpleVertex *vertex = object(*component);
    if (vertex->state.answeredState == state)
        return;
    vertex->state.answeredState = state;
    recomputeQuestion(path);
}

// The task vertex stays; recomputed without children, it has state None and zero counts.
void TaskStateGraph::clearTask(int first, int second)
{
    const VertexKey key(first, second);
    const auto task = findTask(key);
    if (!task)
        return;
    removeSubtree(*task);
    recomputeTask(key);
}

// Reads the stored states of the direct children only, so a change must be recomputed from the
// bottom up: question, chain, then task. The counts function picks the children that matter at
// that level.
void TaskStateGraph::recompute(Vertex vertex, bool (*counts)(const SimpleVertex &))
{
    std::vector<VertexState> states;
    for (Vertex child : children(vertex)) {
        const SimpleVertex *childObject = object(child);
        if (counts(*childObject))
            states.push_back(childObject->state);
    }
    object(vertex)->state = stateFromChildren(states);
}

void TaskStateGraph::recomputeQuestion(const QuestionPath &path)
{
    if (const auto question = findQuestion(path))
        recompute(*question, countsForQuestion);
    recomputeChain(path.chainPath());
}

void TaskStateGraph::recomputeChain(const ChainPath &path)
{
    if (const auto chain = findChain(path))
        recompute(*chain, countsForChain);
    recomputeTask(path.task);
}

void TaskStateGraph::recomputeTask(const VertexKey &task)
{
    // Throws when the task is missing, and so does a recompute that climbs up to here from a
    // question or chain.
    recompute(findTask(task).value(), countsForTask);
}

void TaskStateGraph::writeGraphviz(std::ostream &out) const
{
    const Graph &graph = m_graph;
    // Wraps a text method of VertexProperties as a property map that calls it when a vertex is
    // written. read is captured by value because it is gone once attribute returns, while graph
    // refers to the member and lives on.
    auto attribute = [&graph](std::string (VertexProperties::*read)() const) {
        return boost::make_function_property_map<Vertex, std::string>(
            [&graph, read](Vertex vertex) { return (graph[vertex].*read)(); });
    };
    boost::dynamic_properties properties;
    properties.property("node_id", attribute(&VertexProperties::nodeId));
    properties.property("label", attribute(&VertexProperties::label));
    properties.property("shape", attribute(&VertexProperties::shape));
    properties.property("style", attribute(&VertexProperties::style));
    properties.property("state", attribute(&VertexProperties::state));
    boost::write_graphviz_dp(out, m_graph, properties, "node_id");
}
