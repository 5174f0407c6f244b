/*
 * Keeps a tree of progress states for tasks, chains, questions and components in step with the
 * stored answers. Task vertices start from stored counts; the build methods then hang chains and
 * questions below them, and buildComponents turns each visible answer row into a leaf. A chain
 * manager's row leads into buildManagerChains, which attaches the chains it produces to the task
 * and fills them through buildComponents again, before the manager's own state is read from them.
 * The member m_walk, shared by these nested calls, holds the chains being built and ends loops and
 * excessive depth. Parents must be in the graph before their children are added. saveStates writes
 * changed task counts back to the store.
 */
#include "TaskStateManager.h"

#include "business/task_progress/graph/ChainManagerVertex.h"
#include "business/task_progress/graph/ComponentVertex.h"
#include "business/task_progress/graph/ITaskStateProgress.h"
#include "business/task_progress/graph/ITrackSubscriptions.h"
#include "business/task_progress/graph/ProducedChainVertex.h"
#include "common/utils/ListUtils.h"
#include "model/tasks/documents/SignRequestItem.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/TaskRepository.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <boost/optional/bad_optional_access.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>

namespace {

// Chain managers whose produced chains hold chain managers again are followed this deep at most.
constexpr int maxChainManagerDepth = 64;

/** The chain a chain manager produces, from its numeric answer truncated toward zero. */
boost::optional<int> producedChainId(const AnsweredComponentData &component)
{
    // Without a stored number there is no chain to follow. Callers test for this, except
    // chainManagerState, which lets the missing value throw.
    if (!component.numericAnswer)
        return boost::none;
    // Truncation drops the fraction on either side of zero: 12.9 gives chain 12 and -3.7 gives -3.
    const double value = std::trunc(*component.numericAnswer);
    // Converting a double outside the range of int is undefined behaviour, so the range is tested
    // before the cast. NaN needs isfinite, because it compares false with both limits and would
    // pass them.
    if (!std::isfinite(value) || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return boost::none;
    return int(value);
}

QList<int> producedPositions(const AnsweredComponentData &component)
{
    return variantListToIntList(QVariantList(component.listAnswer.begin(), component.listAnswer.end()));
}

ComponentIdItem answerKey(const AnsweredComponentData &component, const QString &sExecutionId = QString())
{
    return ComponentIdItem(component.id, component.chainId, component.answeredPosition, component.questionId,
                           component.executionId, sExecutionId);
}

bool hasFullAddress(const QString &answer)
{
    const QJsonDocument document = QJsonDocument::fromJson(answer.toUtf8());
    // Text that is not JSON yields a null document, whose object() is empty, so this lookup finds
    // nothing and can run before isObject() is tested. An answer of {"full_address":""} counts as
    // unanswered.
    const QJsonValue address = document.object().value(QStringLiteral("full_address"));
    return document.isObject() && address.isString() && !address.toString().isEmpty();
}

/** A leaf counts once, as done when answered. */
VertexState leafState(const AnsweredComponentData &component, bool answered)
{
    return VertexState(answered ? 1 : 0, 1, component.isRequired ? 1 : 0, 0);
}

// Turns two kinds of failure into a warning: the unknown component type and the graph target that
// is not there. Other exceptions pass through. Calls are nested on purpose, so a failure gives up
// only the innermost operation and the loop around it goes on. A return inside the operation
// leaves just the lambda.
template <typename Operation>
void logFailures(Operation operation)
{
    try {
        operation();
    } catch (const std::invalid_argument &error) {
        qWarning().noquote() << error.what();
    } catch (const boost::bad_optional_access &error) {
        qWarning().noquote() << error.what();
    }
}

// The map's values are move-only, so it cannot be written as an initializer list, which would copy
// them; it is filled by moving instead.
TaskStateGraph::NewVertices single(const VertexKey &key, std::unique_ptr<SimpleVertex> vertex)
{
    TaskStateGraph::NewVertices vertices;
    vertices[key] = std::move(vertex);
    return vertices;
}

} // namespace

/** Puts a chain on the walk for as long as it lives, unless it already ends the walk. */
class TaskStateManager::WalkStep
{
public:
    WalkStep(QVector<VertexKey> &walk, const VertexKey &chain) : m_walk(walk)
    {
        // A step for the chain that already ends the walk adds nothing, so the length of the walk
        // counts chains and not calls. The flag then keeps the inner step from removing the entry
        // that belongs to the outer one.
        m_pushed = m_walk.isEmpty() || m_walk.last() != chain;
        if (m_pushed)
            m_walk.append(chain);
    }
    // Runs when an exception leaves the scope too, so a failed build leaves no chain behind that
    // later builds would take for an open one.
    ~WalkStep()
    {
        if (m_pushed)
            m_walk.removeLast();
    }
    // A copy would remove the same entry a second time.
    WalkStep(const WalkStep &) = delete;
    WalkStep &operator=(const WalkStep &) = delete;

private:
    // Refers to the owner's walk, which must outlive the step. Steps have to end in the reverse
    // order of their creation, because each removes whatever entry is last.
    QVector<VertexKey> &m_walk;
    bool m_pushed = false;
};

// The progress and track manager pointers may be null and are tested where they are used. The
// store and the storage are used without a test, the store already during construction.
TaskStateManager::TaskStateManager(TaskRepository *store, ITaskStateProgress *progress, LocalStorage *storage,
                                   const ITrackSubscriptions *trackManager)
    : m_store(store), m_progress(progress), m_storage(storage), m_trackManager(trackManager)
{
    initialise();
}

// Starts again from the task level alone: the states come from the stored counts, and chains,
// questions and components have to be built anew afterwards.
void TaskStateManager::initialise()
{
    m_graph.reset();
    TaskStateGraph::NewVertices tasks;
    const QMap<VertexKey, VertexState> states = m_store->getTaskStates();
    for (auto state = states.cbegin(); state != states.cend(); ++state)
        tasks[state.key()] = std::make_unique<SimpleVertex>(state.value(), VertexKind::Task);
    m_graph.replaceTasks(std::move(tasks));
}

void TaskStateManager::addTask(int first, int second)
{
    // The new task begins with a default state instead of one read from the store.
    m_graph.replaceTasks(single(VertexKey(first, second), std::make_unique<SimpleVertex>(VertexState(), VertexKind::Task)));
}

void TaskStateManager::buildChains(const VertexKey &task, const QList<ChainProgressItem> &items)
{
    logFailures([&] {
        TaskStateGraph::NewVertices chains;
        for (const ChainProgressItem &item : items)
            chains[VertexKey(item.id, item.answeredPosition)] = std::make_unique<SimpleVertex>(VertexState(), VertexKind::Chain);
        // The chains must stand before the loop below, because setChainQuestions finds each one by
        // its path. If this call throws, for instance because the task is not in the graph, the
        // questions are skipped as well.
        m_graph.setTaskChains(task, std::move(chains));
        for (const ChainProgressItem &item : items)
            buildChainQuestions(task, item);
    });
}

// Catches its own failures, so one chain that cannot take its questions does not stop the caller's
// loop over the others. Questions with the same id and position share one key, and the later one
// replaces the earlier.
void TaskStateManager::buildChainQuestions(const VertexKey &task, const ChainProgressItem &item)
{
    logFailures([&] {
        TaskStateGraph::NewVertices questions;
        for (const QuestionProgressItem &question : item.questions) {
            questions[VertexKey(question.questionId, question.answeredPosition)] =
                std::make_unique<SimpleVertex>(VertexState(), VertexKind::Question);
        }
        m_graph.setChainQuestions(ChainPath(task, VertexKey(item.id, item.answeredPosition)), std::move(questions));
    });
}

// Produced chains become children of the task, not of the component that produced them; the link
// back is the question path and component key stored in each vertex. That is why chainManagerState
// can look them up by task and chain like any other chain.
void TaskStateManager::buildProducedChains(const QuestionPath &path, int componentId, int answeredPosition,
                                           const QList<ChainProgressItem> &items)
{
    logFailures([&] {
        TaskStateGraph::NewVertices chains;
        for (const ChainProgressItem &item : items) {
            chains[VertexKey(item.id, item.answeredPosition)] = std::make_unique<ProducedChainVertex>(
                VertexState(), path, VertexKey(componentId, answeredPosition));
        }
        m_graph.addTaskChildren(path.task, std::move(chains));
        for (const ChainProgressItem &item : items)
            buildChainQuestions(path.task, item);
    });
}

// Entry point for a single question. Its chain goes on the walk first, so that a manager inside it
// cannot produce the same chain again. The nested calls use buildComponents directly, as their
// chain is already on the walk.
void TaskStateManager::buildQuestionComponents(const QuestionPath &path, const QList<AnsweredComponentData> &components)
{
    WalkStep step(m_walk, path.chain);
    logFailures([&] { buildComponents(path, components); });
}

// Works in three stages: each row is turned into a new vertex or removed, then vertices whose row
// has gone are removed, and the new vertices are merged in one call at the end.
void TaskStateManager::buildComponents(const QuestionPath &path, const QList<AnsweredComponentData> &components)
{
    // An empty list leaves the question's vertices as they are; it does not clear them.
    if (components.isEmpty())
        return;
    QList<int> componentIds;
    for (const AnsweredComponentData &component : components)
        componentIds.append(component.id);
    // Read once, when the first vertex is made or made again.
    boost::optional<QMap<int, ComponentPermission>> permissions;
    const auto isReadOnly = [&](int componentId) {
        if (!permissions)
            permissions = m_storage->getComponentPermissions(path.task.first, path.chain.first, path.question.first,
                                                             componentIds);
        return permissions->value(componentId).isValid();
    };
    // The states are copied before anything changes. The map from questionComponents holds plain
    // pointers into the graph, which the removals and nested builds below could leave dangling.
    std::map<VertexKey, VertexState> current;
    for (const auto &child : m_graph.questionComponents(path))
        current.emplace(child.first, child.second->state);

    TaskStateGraph::NewVertices vertices;
    std::set<VertexKey> listed;
    for (const AnsweredComponentData &component : components) {
        const VertexKey key(component.id, component.answeredPosition);
        // Every row is listed, even one that is hidden or skipped further down, so the final sweep
        // removes only vertices that have no row at all. A manager whose chain id is missing thus
        // keeps the vertex it had.
        listed.insert(key);
        const bool isManager = component.componentType.value() == ComponentType::ChainManager;
        AnsweredComponentData checked = component;
        // The vertex follows what the conditions say now, not the row as it was read: a condition of another
        // chain may have shown, hidden or required the component since (a produced chain's rows are checked
        // only here). A change that was not stored is logged, and the chain's next load checks and stores it
        // again.
        if (!isManager && m_progress
            && !m_progress->checkComponentConditions(checked, m_progress->componentConditions()).stored)
            qWarning() << "The state of component" << component.id << "rests on conditions not stored";
        // A hidden component is removed at once and never enters the new vertices, so the merge
        // cannot bring it back.
        if (!checked.isVisible) {
            m_graph.removeComponent(path, key);
            continue;
        }
        if (!isManager) {
            const bool readOnly = isReadOnly(component.id);
            // A vertex that stands already takes what its row says now: a condition checked since may have
            // dropped its value or changed whether it is required, with no page to tell. Work under way on
            // it (a recording, an upload, a text being typed) keeps it in progress until that work ends.
            const auto standing = current.find(key);
            const VertexState state = standing != current.end()
                    && standing->second.answeredState == AnsweredState::InProgress
                ? standing->second
                : componentAnswerState(checked);
            vertices[key] = std::make_unique<ComponentVertex>(state, checked.isRequired, readOnly);
            continue;
        }
        const boost::optional<int> chainId = producedChainId(component);
        if (!chainId) {
            qWarning() << "chain manager chain id is not saved";
            continue;
        }
        const QList<int> positions = producedPositions(component);
        // A manager that has a vertex but no positions keeps that vertex and its state. Only when
        // it has none yet is one made, with its state taken from the parameters.
        if (positions.isEmpty() && current.count(key))
            continue;
        // The produced chains come first, because chainManagerVertex reads their states from the
        // graph. The other way round, chains without a vertex yet would be counted as still open.
        buildManagerChains(path, component, *chainId, positions);
        vertices[key] = chainManagerVertex(component, *chainId, positions, isReadOnly(component.id));
    }
    // If the question had positions 1 and 2 of a component and the rows now name only position 1,
    // the vertex for position 2 is removed here.
    for (const auto &standing : current) {
        if (!listed.count(standing.first))
            m_graph.removeComponent(path, standing.first);
    }
    m_graph.mergeQuestionComponents(path, std::move(vertices));
}

// Call this after the produced chains are built, since the state depends on them. The flag for
// being required is also set when an optional manager has a list answer: not required with
// positions 1 and 2 gives true.
std::unique_ptr<SimpleVertex> TaskStateManager::chainManagerVertex(const AnsweredComponentData &component, int chainId,
                                                                   const QList<int> &positions, bool readOnly)
{
    return std::make_unique<ChainManagerVertex>(componentAnswerState(component), chainId,
                                                std::list<int>(positions.begin(), positions.end()),
                                                component.isRequired || !component.listAnswer.isEmpty(), readOnly);
}

void TaskStateManager::buildChainManagerChains(const QuestionPath &path, const AnsweredComponentData &component,
                                               int chainId, const QList<int> &positions)
{
    WalkStep step(m_walk, path.chain);
    logFailures([&] { buildManagerChains(path, component, chainId, positions); });
}

// Reads the answers of the produced chains, attaches chains and questions to the task, then fills
// each question through buildComponents, which may come back here for a nested manager. The chain
// holding the component must already be on the walk.
void TaskStateManager::buildManagerChains(const QuestionPath &path, const AnsweredComponentData &component,
                                          int chainId, const QList<int> &positions)
{
    if (!component.numericAnswer) {
        qWarning() << "chain manager chain id is not saved";
        return;
    }
    // Bounds the recursion even when every nested chain is different. The starting chain takes the
    // first entry, so at most 63 levels of produced chains are built below it.
    if (m_walk.size() >= maxChainManagerDepth) {
        qWarning() << "Chain managers nested deeper than" << maxChainManagerDepth << "levels are not followed";
        return;
    }
    // A produced chain already on the walk would build itself again without end.
    QList<int> open;
    for (int position : positions) {
        // With chains 5 at position 1 and 7 at position 2 on the walk, a manager producing chain 5
        // at positions 1 and 2 goes on with position 2 only. The walk holds just the ancestors, so
        // a chain met earlier in a sibling branch is not refused.
        if (m_walk.contains(VertexKey(chainId, position)))
            qWarning() << "Produced chain" << chainId << "at position" << position << "is already being built";
        else
            open.append(position);
    }
    if (!open.isEmpty()) {
        if (!m_progress) {
            qWarning() << "No open execution to group the chains produced by component" << component.id;
            return;
        }
        const int executionId = component.executionId;
        QList<AnsweredChainData> chains = m_storage->getAnsweredChains(executionId, chainId, open);
        // Puts the chains in order of position, while rows with the same position keep the order
        // in which the storage gave them.
        std::stable_sort(chains.begin(), chains.end(), [](const AnsweredChainData &a, const AnsweredChainData &b) {
            return a.answeredPosition < b.answeredPosition;
        });
        const QList<ChainProgressItem> items = m_progress->groupAnsweredChains(
            chains, m_storage->getAnsweredQuestionsAtPositions(executionId, chainId, open));
        // Has to run before the loop below, which merges components into questions that this call
        // creates.
        buildProducedChains(path, component.id, component.answeredPosition, items);
        for (const ChainProgressItem &item : items) {
            const VertexKey chain(item.id, item.answeredPosition);
            // Lives for one pass of the loop, so a chain is visible to the managers nested in it
            // but not to the chains beside it.
            WalkStep step(m_walk, chain);
            for (const QuestionProgressItem &question : item.questions) {
                QList<AnsweredComponentData> components = m_storage->getQuestionAnsweredComponents(
                    executionId, question.chainId, question.answeredPosition, question.questionId);
                std::stable_sort(components.begin(), components.end(),
                                 [](const AnsweredComponentData &a, const AnsweredComponentData &b) {
                                     return a.position < b.position;
                                 });
                const QuestionPath questionPath(VertexKey(executionId), chain,
                                                VertexKey(question.questionId, question.answeredPosition));
                // Caught for each question, so one that fails does not keep the remaining
                // questions and chains from being filled.
                logFailures([&] { buildComponents(questionPath, components); });
            }
        }
    }
    // Also reached when every position was already on the walk, and once for each nested manager.
    // saveStates skips unchanged counts, which keeps the repeated calls cheap in writes.
    saveStates();
}

// Works out one component's state from its answer again. Unlike buildComponents, it does not keep
// a standing InProgress state, so this is the way a component leaves that state once its work has
// ended.
void TaskStateManager::rebuildComponent(const QuestionPath &path, int componentId, int answeredPosition, bool readOnly)
{
    logFailures([&] {
        boost::optional<QList<AnsweredComponentData>> held;
        if (m_progress)
            held = m_progress->heldComponentAnswers(path.task.first, path.chain.first, path.chain.second, componentId);
        // Answers held by the progress take precedence over the storage. A held list that is empty
        // still counts as held: the method then stops below without asking the storage.
        const QList<AnsweredComponentData> rows =
            held ? *held
                 : m_storage->getAnsweredComponent(path.task.first, path.chain.first, path.chain.second, componentId);
        if (rows.isEmpty()) {
            qInfo() << "Can not find answered component.";
            return;
        }
        const AnsweredComponentData &row = rows.first();
        std::unique_ptr<SimpleVertex> vertex;
        if (row.componentType.value() == ComponentType::ChainManager) {
            const boost::optional<int> chainId = producedChainId(row);
            if (!chainId) {
                qWarning() << "chain manager chain id is not saved";
                return;
            }
            const QList<int> positions = producedPositions(row);
            // Same order as in buildComponents: the chains are built before the manager's state is
            // read from them.
            buildChainManagerChains(path, row, *chainId, positions);
            vertex = chainManagerVertex(row, *chainId, positions, readOnly);
        } else {
            vertex = std::make_unique<ComponentVertex>(componentAnswerState(row), row.isRequired, readOnly);
        }
        m_graph.mergeQuestionComponents(path, single(VertexKey(componentId, answeredPosition), std::move(vertex)));
    });
}

// AnsweredState::None means that the state is to be derived from the answer; any other value is
// set as given. The second member, the read-only flag, matters only for the rebuild.
void TaskStateManager::setComponentState(const QuestionPath &path, int componentId, int answeredPosition,
                                         const std::pair<AnsweredState, bool> &state)
{
    if (state.first != AnsweredState::None)
        m_graph.setComponentState(path, componentId, answeredPosition, state.first);
    else
        rebuildComponent(path, componentId, answeredPosition, state.second);
}

// A row whose state cannot be worked out gets a default state and a warning, so the other rows are
// still built. logFailures does not fit here because a value has to be returned.
VertexState TaskStateManager::componentAnswerState(const AnsweredComponentData &component)
{
    try {
        return answerState(component);
    } catch (const std::invalid_argument &error) {
        qWarning().noquote() << error.what();
    } catch (const boost::bad_optional_access &error) {
        qWarning().noquote() << error.what();
    }
    return VertexState();
}

VertexState TaskStateManager::answerState(const AnsweredComponentData &component)
{
    if (!component.isVisible)
        return VertexState();
    const int kind = component.componentType.value();
    switch (kind) {
    case ComponentType::ListSingleChoice:
    case ComponentType::ListMultipleChoice:
    case ComponentType::Photo:
    case ComponentType::Video:
    case ComponentType::Audio:
    case ComponentType::SingleChoicePhoto:
    case ComponentType::MultiChoicePhoto:
    case ComponentType::ExternalList:
    case ComponentType::ExternalCheckBox:
        return leafState(component, !component.listAnswer.isEmpty());
    case ComponentType::InputInt:
    case ComponentType::InputFloat:
    case ComponentType::Confirm:
        // Tests whether a number is stored, not what it is: an answer of 0 counts as answered.
        return leafState(component, bool(component.numericAnswer));
    case ComponentType::InputString:
    case ComponentType::Date:
    case ComponentType::DateTime:
    case ComponentType::Time:
    case ComponentType::QrCode:
    case ComponentType::Uin:
        return leafState(component, !component.stringAnswer.isEmpty());
    case ComponentType::Geo:
        return leafState(component, bool(component.checkInAnswer));
    case ComponentType::Polygon:
        return leafState(component, !m_storage->getAnsweredGeoPoints(answerKey(component)).isEmpty());
    case ComponentType::Address:
        return leafState(component, hasFullAddress(component.stringAnswer));
    case ComponentType::WriteTrack:
    case ComponentType::Track: {
        // Asked before the stored points, so a track being recorded stays in progress even when
        // some of its points are already stored.
        if (m_trackManager && m_trackManager->isSubscribed(answerKey(component)))
            return VertexState(AnsweredState::InProgress);
        const bool hasPoints = !m_storage->getAnsweredTrackPoints(answerKey(component)).isEmpty();
        // Only a required track without points is still to do. An optional one without points
        // falls through and counts as done.
        if (!hasPoints && component.isRequired)
            return VertexState(AnsweredState::ToDo);
        return VertexState(AnsweredState::Done);
    }
    case ComponentType::Document:
        return documentState(component, !component.listAnswer.isEmpty());
    case ComponentType::PaperTemplates:
        // The rendered documents, a JSON array: "[]" holds none.
        return documentState(component, !QJsonDocument::fromJson(component.stringAnswer.toUtf8()).array().isEmpty());
    case ComponentType::ChainManager:
        return chainManagerState(component);
    default:
        // Caught in componentAnswerState, which logs the number of the type and uses a default
        // state.
        throw std::invalid_argument(QStringLiteral("Unknown component type (%1)").arg(kind).toStdString());
    }
}

VertexState TaskStateManager::documentState(const AnsweredComponentData &component, bool filesAttached)
{
    const QList<ComponentParamsData> params =
        m_storage->getComponentParams(component.executionId, component.id);
    // Only the first parameter row decides whether a signature is needed. Without parameters the
    // document is judged by its files alone.
    if (params.isEmpty() || !params.first().isSignRequired)
        return leafState(component, filesAttached);
    // Signed only while every file the answer holds is named by a completed request.
    const SignRequestItem request = m_storage->componentSignRequest(ComponentIdItem(
        component.id, component.chainId, component.answeredPosition, component.questionId, component.executionId,
        component.sExecutionId));
    if (request.status == SignRequestItem::Completed)
        return leafState(component, filesAttached);
    // Files waiting for their signature are under way, not done.
    VertexState state = leafState(component, false);
    state.answeredState = filesAttached ? AnsweredState::InProgress : AnsweredState::ToDo;
    return state;
}

VertexState TaskStateManager::chainManagerState(const AnsweredComponentData &component)
{
    // Throws when there is no usable chain id, which componentAnswerState catches. Both places
    // that build a manager vertex have checked the id beforehand.
    const int chainId = producedChainId(component).value();
    const QList<int> positions = producedPositions(component);
    if (positions.isEmpty()) {
        // A manager without chains is done only when its chains are fixed: its parameters say so, whatever
        // question the progress has loaded while the graph is built.
        const QList<ComponentParamsData> params = m_storage->getComponentParams(component.executionId, component.id);
        if (params.isEmpty())
            return VertexState(0, 0, 0, 0);
        return VertexState(params.first().fixedSize ? AnsweredState::Done : AnsweredState::ToDo);
    }
    std::vector<VertexState> chains;
    int done = 0;
    int requiredSum = 0;
    int requiredDone = 0;
    // Take three positions: a done chain with 2 required, a chain to do with 1 required and one
    // without a vertex. All three states go into the list, while the counters end as 1 done of 3,
    // a required sum of 3 and 1 required done.
    for (int position : positions) {
        const SimpleVertex *chain =
            m_graph.chainVertex(ChainPath(VertexKey(component.executionId), VertexKey(chainId, position)));
        if (!chain) {
            // A produced chain without a vertex is still open.
            VertexState open(AnsweredState::ToDo);
            // This requirement exists only in the copy passed to stateFromChildren; the required
            // sum is left as it is.
            open.requiredCount = 1;
            chains.push_back(open);
            continue;
        }
        chains.push_back(chain->state);
        // A chain with no state stays out of the done and required counters, yet it is part of the
        // total, which is the number of positions.
        if (chain->state.answeredState == AnsweredState::None)
            continue;
        requiredSum += chain->state.requiredCount;
        if (chain->state.answeredState == AnsweredState::Done) {
            ++done;
            if (chain->state.requiredCount != 0)
                ++requiredDone;
        }
    }
    // The state follows the produced chains like any parent; the counters stay as the screens know them.
    VertexState state(done, positions.size(), requiredSum, requiredDone);
    state.answeredState = TaskStateGraph::stateFromChildren(chains).answeredState;
    return state;
}

void TaskStateManager::clearTask(int first, int second)
{
    m_graph.clearTask(first, second);
}

void TaskStateManager::saveStates()
{
    QMap<VertexKey, VertexState> states;
    for (const auto &task : m_graph.taskVertices())
        states.insert(task.first, task.second->state);
    // The table keeps one row per execution, from the last of its keys in map order. Only rows whose
    // counters differ from the stored ones are written: an unchanged count costs no write and no disk sync.
    const QMap<VertexKey, VertexState> stored = m_store->getTaskStates();
    QMap<VertexKey, VertexState> changed;
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        const auto next = std::next(it);
        // Keys of one execution stand next to each other in the map, so looking one ahead is
        // enough. For keys (7,0), (7,1) and (8,0), the first is skipped and the other two are
        // compared. This relies on keys being ordered by their first number.
        if (next != states.cend() && next.key().first == it.key().first)
            continue;
        const auto row = stored.constFind(VertexKey(it.key().first));
        // Only the done and total counts are compared. A change in the required counts or in the
        // answered state alone writes nothing.
        if (row == stored.cend() || row->doneCount != it->doneCount || row->totalCount != it->totalCount)
            changed.insert(it.key(), it.value());
    }
    // Counts not stored differ from the stored ones next time and are written then.
    if (!changed.isEmpty() && !m_store->saveTaskStates(changed))
        qWarning() << "Task state counts were not stored";
}

// A task without a vertex yields a default state, which the caller cannot tell from a real vertex
// in that state. The three lookups below do the same.
VertexState TaskStateManager::taskState(int first, int second) const
{
    const SimpleVertex *vertex = m_graph.taskVertex(first, second);
    return vertex ? vertex->state : VertexState();
}

VertexState TaskStateManager::chainState(const ChainPath &path) const
{
    const SimpleVertex *vertex = m_graph.chainVertex(path);
    return vertex ? vertex->state : VertexState();
}

VertexState TaskStateManager::questionState(const QuestionPath &path) const
{
    const SimpleVertex *vertex = m_graph.questionVertex(path);
    return vertex ? vertex->state : VertexState();
}

VertexState TaskStateManager::componentState(const QuestionPath &path, int componentId, int answeredPosition) const
{
    const SimpleVertex *vertex = m_graph.componentVertex(path, componentId, answeredPosition);
    return vertex ? vertex->state : VertexState();
}

// Returns a null string when the component has no vertex.
QString TaskStateManager::componentStateText(const QuestionPath &path, int componentId, int answeredPosition) const
{
    const SimpleVertex *vertex = m_graph.componentVertex(path, componentId, answeredPosition);
    return vertex ? answeredStateText(vertex->state.answeredState) : QString();
}

// The pointers belong to the graph. Don't keep them across a call that builds, removes or resets
// vertices.
TaskStateGraph::VertexMap TaskStateManager::questionComponents(const QuestionPath &path) const
{
    return m_graph.questionComponents(path);
}

bool TaskStateManager::isVaskTask() const
{
    return m_progress && m_progress->hasVaskReserveData();
}

QList<ComponentConditionData> TaskStateManager::componentConditions() const
{
    return m_progress ? m_progress->componentConditions() : QList<ComponentConditionData>();
}

// The component is passed by reference because the check may change its visibility, value or
// requirement. Without a progress it is left untouched and a default outcome is returned;
// buildComponents tests for the progress itself and so does not depend on that default.
ConditionsOutcome TaskStateManager::checkComponentConditions(AnsweredComponentData &component,
                                                             const QList<ComponentConditionData> &conditions)
{
    if (!m_progress)
        return {};
    return m_progress->checkComponentConditions(component, conditions);
}

void TaskStateManager::writeGraphviz(std::ostream &out) const
{
    m_graph.writeGraphviz(out);
}
