/*
 * Checks the rules by which a tree of task, chain, question and component vertices works out its
 * answered states. The tests build a small tree from the top down, because each level is addressed
 * by a path through its parents, then change one part and read the states above it. Counts start
 * at the components and are aggregated upward to the task. Other tests cover which subtrees
 * survive a replacement, what a lookup below an absent parent reports or throws, and the Graphviz
 * dump. Vertices are held by unique_ptr, so the helpers hand them over by move.
 */
#include "TestRegistry.h"

#include "business/task_progress/graph/ChainManagerVertex.h"
#include "business/task_progress/graph/ComponentVertex.h"
#include "business/task_progress/graph/ProducedChainVertex.h"
#include "business/task_progress/graph/TaskStateGraph.h"

#include <QTest>

#include <boost/optional/bad_optional_access.hpp>

#include <iostream>
#include <sstream>

// Columns of a data table can only hold types known to Qt's meta-type system, so addColumn and
// QFETCH depend on these declarations.
Q_DECLARE_METATYPE(VertexState)
Q_DECLARE_METATYPE(QList<VertexState>)

namespace {

// The two paths below are built from this key, so it must stay above them: objects at namespace
// scope in one source file are initialised in the order of their definition.
const VertexKey task7(7, 0);
const ChainPath chain1(task7, VertexKey(1, 0));
const QuestionPath question10(task7, VertexKey(1, 0), VertexKey(10, 0));

/** Takes what the graph writes on the standard error stream while it lives. */
class ErrorCapture
{
public:
    // Swapping the buffer makes std::cerr write into m_text, and rdbuf hands back the old buffer
    // to be restored later.
    ErrorCapture() : m_previous(std::cerr.rdbuf(m_text.rdbuf())) {}
    // Runs even when a failed QCOMPARE returns early from the test. Without it std::cerr would go
    // on writing to the buffer of m_text after that is destroyed.
    ~ErrorCapture() { std::cerr.rdbuf(m_previous); }
    std::string text() const { return m_text.str(); }

private:
    // Must be declared before m_previous, whose initialiser already uses this stream's buffer;
    // members are initialised in declaration order.
    std::ostringstream m_text;
    std::streambuf *m_previous;
};

std::unique_ptr<SimpleVertex> simple(VertexKind kind, const VertexState &state = VertexState())
{
    return std::make_unique<SimpleVertex>(state, kind);
}

std::unique_ptr<SimpleVertex> component(const VertexState &state, bool required, bool readOnly = false)
{
    return std::make_unique<ComponentVertex>(state, required, readOnly);
}

TaskStateGraph::NewVertices one(const VertexKey &key, std::unique_ptr<SimpleVertex> vertex)
{
    // Filled by assignment, since an initialiser list would have to copy its entries and a
    // unique_ptr cannot be copied.
    TaskStateGraph::NewVertices vertices;
    vertices[key] = std::move(vertex);
    return vertices;
}

/** Task 7 with chain (1, 0) holding question (10, 0). */
void buildTaskWithQuestion(TaskStateGraph &graph)
{
    graph.replaceTasks(one(task7, simple(VertexKind::Task)));
    graph.setTaskChains(task7, one(chain1.chain, simple(VertexKind::Chain)));
    graph.setChainQuestions(chain1, one(question10.question, simple(VertexKind::Question)));
}

// Returns the first number of each key in the map's iteration order and drops the position, so it
// suits siblings that differ in their first number.
std::vector<int> childKeys(const TaskStateGraph::VertexMap &children)
{
    std::vector<int> keys;
    for (const auto &entry : children)
        keys.push_back(entry.first.first);
    return keys;
}

} // namespace

// Qt Test runs each private slot as a test and feeds aggregatesChildren from the slot with the
// same name plus _data. No graph is shared between slots, so they do not depend on their order.
class TaskStateGraphTest : public QObject
{
    Q_OBJECT

private slots:
    void keysOrderByPositionFirst()
    {
        // The second number weighs more: (5, 1) comes before (1, 2) although 5 is greater than 1.
        // The first number decides only between equal positions.
        QVERIFY(VertexKey(5, 1) < VertexKey(1, 2));
        QVERIFY(VertexKey(1, 2) < VertexKey(3, 2));
        QVERIFY(!(VertexKey(3, 2) < VertexKey(1, 2)));
    }

    void aggregatesChildren_data()
    {
        QTest::addColumn<QList<VertexState>>("children");
        QTest::addColumn<VertexState>("expected");

        // Sets the state and the four counts one by one, so that a row spells out its full
        // expected result instead of relying on a state derived from counts.
        auto expected = [](AnsweredState state, int done, int total, int required, int requiredDone) {
            VertexState result(state);
            result.doneCount = done;
            result.totalCount = total;
            result.requiredCount = required;
            result.requiredDoneCount = requiredDone;
            return result;
        };
        QTest::newRow("no children") << QList<VertexState>() << VertexState();
        // The second child has state None and only requiredCount set. It raises the required
        // children to 2 but not the total, which stays 1. One of the two required children is
        // done, hence InProgress.
        QTest::newRow("a done child beside a required child in state none")
            << QList<VertexState>{VertexState(1, 1, 1, 0), expected(AnsweredState::None, 0, 0, 1, 0)}
            << expected(AnsweredState::InProgress, 1, 1, 2, 1);
        // An unfinished optional child is left out of every count, so the parent stays in None
        // with a total of 0.
        QTest::newRow("an optional child to do alone") << QList<VertexState>{VertexState(0, 1, 0, 0)}
                                                       << expected(AnsweredState::None, 0, 0, 0, 0);
        // A finished optional child does count: done and total are both 2, while the required
        // counts are 1 of 1.
        QTest::newRow("every required child done")
            << QList<VertexState>{VertexState(1, 1, 1, 0), VertexState(1, 1, 0, 0)}
            << expected(AnsweredState::Done, 2, 2, 1, 1);
        QTest::newRow("a required child to do beside a done one")
            << QList<VertexState>{VertexState(1, 1, 1, 0), VertexState(0, 1, 1, 0)}
            << expected(AnsweredState::InProgress, 1, 2, 2, 1);
        // The optional child still to do is skipped, so the total is 1 and not 2.
        QTest::newRow("only required children to do")
            << QList<VertexState>{VertexState(0, 1, 1, 0), VertexState(0, 1, 0, 0)}
            << expected(AnsweredState::ToDo, 0, 1, 1, 0);
    }

    void aggregatesChildren()
    {
        QFETCH(QList<VertexState>, children);
        QFETCH(VertexState, expected);
        QCOMPARE(TaskStateGraph::stateFromChildren(std::vector<VertexState>(children.begin(), children.end())),
                 expected);
    }

    void questionCountsOnlyRequiredComponents()
    {
        TaskStateGraph graph;
        buildTaskWithQuestion(graph);
        TaskStateGraph::NewVertices components;
        // This optional component is done, and stateFromChildren would count it, giving 1 of 2. A
        // question looks at its required components only, so the result is 0 of 1.
        components[VertexKey(100, 0)] = component(VertexState(1, 1, 0, 0), false);
        components[VertexKey(101, 0)] = component(VertexState(0, 1, 1, 0), true);
        graph.mergeQuestionComponents(question10, std::move(components));

        const VertexState question = graph.questionVertex(question10)->state;
        QCOMPARE(question.answeredState, AnsweredState::ToDo);
        QCOMPARE(question.doneCount, 0);
        QCOMPARE(question.totalCount, 1);
        // The chain and the task above are worked out again too.
        QCOMPARE(graph.chainVertex(chain1)->state.answeredState, AnsweredState::ToDo);
        QCOMPARE(graph.taskVertex(7, 0)->state.totalCount, 1);
    }

    void taskCountsIgnoreProducedChains()
    {
        TaskStateGraph graph;
        buildTaskWithQuestion(graph);
        graph.mergeQuestionComponents(question10, one(VertexKey(100, 0), component(VertexState(0, 1, 1, 0), true)));
        // The added chain is done. If it counted, the task would show 1 of 2; it stays at 0 of 1,
        // which comes from chain1 alone.
        graph.addTaskChildren(task7, one(VertexKey(2, 1), std::make_unique<ProducedChainVertex>(
                                                              VertexState(1, 1, 1, 0), question10, VertexKey(100, 0))));

        const VertexState task = graph.taskVertex(7, 0)->state;
        QCOMPARE(task.answeredState, AnsweredState::ToDo);
        QCOMPARE(task.doneCount, 0);
        QCOMPARE(task.totalCount, 1);
        QVERIFY(graph.chainVertex(ChainPath(task7, VertexKey(2, 1))));
    }

    void mergeOntoChainManagerKeepsItsChains()
    {
        TaskStateGraph graph;
        buildTaskWithQuestion(graph);
        const VertexKey key(100, 0);
        graph.mergeQuestionComponents(
            question10, one(key, std::make_unique<ChainManagerVertex>(VertexState(0, 1, 1, 0), 5, std::list<int>{1, 2},
                                                                      true, false)));
        // The same key is merged again with other values in every argument. State, required and
        // readOnly are taken from the new vertex, while chain id 5 and positions 1 and 2 stay from
        // the old one.
        graph.mergeQuestionComponents(
            question10, one(key, std::make_unique<ChainManagerVertex>(VertexState(1, 1, 1, 0), 9, std::list<int>{4},
                                                                      false, true)));

        // The cast also proves that the merged vertex is still a chain manager and not a plain
        // component.
        const auto *merged = dynamic_cast<ChainManagerVertex *>(graph.componentVertex(question10, 100, 0));
        QVERIFY(merged);
        QCOMPARE(merged->chainId, 5);
        QCOMPARE(merged->positions, (std::list<int>{1, 2}));
        QCOMPARE(merged->state, VertexState(1, 1, 1, 0));
        QCOMPARE(merged->required, false);
        QCOMPARE(merged->readOnly, true);
        QCOMPARE(graph.questionComponents(question10).size(), std::size_t(1));
    }

    void setChainQuestionsWithNothingEmptiesTheChain()
    {
        TaskStateGraph graph;
        buildTaskWithQuestion(graph);
        graph.mergeQuestionComponents(question10, one(VertexKey(100, 0), component(VertexState(1, 1, 1, 0), true)));
        // Confirms a finished chain first, so that the empty state below can only come from the
        // removal.
        QCOMPARE(graph.chainVertex(chain1)->state.answeredState, AnsweredState::Done);

        graph.setChainQuestions(chain1, {});
        QCOMPARE(graph.chainVertex(chain1)->state, VertexState());
        // What is left is the root, the task and the chain; the component went together with its
        // question.
        QCOMPARE(graph.vertexCount(), std::size_t(3));
    }

    void setTaskChainsRemovesEveryMissingChain()
    {
        TaskStateGraph graph;
        graph.replaceTasks(one(task7, simple(VertexKind::Task)));
        TaskStateGraph::NewVertices chains;
        for (int id = 1; id <= 4; ++id)
            chains[VertexKey(id, 0)] = simple(VertexKind::Chain);
        graph.setTaskChains(task7, std::move(chains));
        for (int id = 1; id <= 4; ++id) {
            graph.setChainQuestions(ChainPath(task7, VertexKey(id, 0)),
                                    one(VertexKey(10 * id, 0), simple(VertexKind::Question)));
        }

        // Chains 2 and 3 are absent from the new set and lie next to each other, so removing the
        // first must not make the graph skip the second.
        TaskStateGraph::NewVertices kept;
        kept[VertexKey(1, 0)] = simple(VertexKind::Chain);
        kept[VertexKey(4, 0)] = simple(VertexKind::Chain);
        graph.setTaskChains(task7, std::move(kept));

        QVERIFY(graph.chainVertex(ChainPath(task7, VertexKey(1, 0))));
        QVERIFY(graph.chainVertex(ChainPath(task7, VertexKey(4, 0))));
        QVERIFY(!graph.chainVertex(ChainPath(task7, VertexKey(2, 0))));
        QVERIFY(!graph.chainVertex(ChainPath(task7, VertexKey(3, 0))));
        // The questions of the kept chains survived the renumbering.
        QVERIFY(graph.questionVertex(QuestionPath(task7, VertexKey(4, 0), VertexKey(40, 0))));
        // Root, task, two chains and their two questions. Before the call there were 10 vertices,
        // with four chains and four questions.
        QCOMPARE(graph.vertexCount(), std::size_t(6));
    }

    void removeComponentKeepsItsSiblings()
    {
        TaskStateGraph graph;
        buildTaskWithQuestion(graph);
        TaskStateGraph::NewVertices components;
        for (int id = 100; id <= 102; ++id)
            components[VertexKey(id, 0)] = component(VertexState(0, 1, 1, 0), true);
        graph.mergeQuestionComponents(question10, std::move(components));

        graph.removeComponent(question10, VertexKey(100, 0));
        QCOMPARE(childKeys(graph.questionComponents(question10)), (std::vector<int>{101, 102}));
    }

    void replaceTasksDropsSubtreesButKeepsOtherTasks()
    {
        TaskStateGraph graph;
        TaskStateGraph::NewVertices tasks;
        // Task 9 appears in this first call only. The later calls pass task 7 alone, and task 9
        // must outlive them.
        tasks[task7] = simple(VertexKind::Task, VertexState(3, 5, 5, 0));
        tasks[VertexKey(9, 0)] = simple(VertexKind::Task, VertexState(0, 0, 0, 0));
        graph.replaceTasks(std::move(tasks));
        buildTaskWithQuestion(graph);
        graph.setTaskChains(VertexKey(9, 0), one(VertexKey(3, 0), simple(VertexKind::Chain, VertexState(1, 1, 1, 0))));
        const VertexState task9 = graph.taskVertex(9, 0)->state;
        QCOMPARE(task9.doneCount, 1);

        graph.replaceTasks(one(task7, simple(VertexKind::Task)));
        // Root and two tasks. Task 9 loses its chain too, although it is not in the new set, but
        // the state computed from that chain stays, as the last check shows.
        QCOMPARE(graph.vertexCount(), std::size_t(3));
        QCOMPARE(graph.taskVertex(7, 0)->state, VertexState());
        QCOMPARE(graph.taskVertex(9, 0)->state, task9);
    }

    void componentStateChangesRecomputeUpward()
    {
        TaskStateGraph graph;
        buildTaskWithQuestion(graph);
        graph.mergeQuestionComponents(question10, one(VertexKey(100, 0), component(VertexState(0, 1, 1, 0), true)));

        graph.setComponentState(question10, 100, 0, AnsweredState::Done);
        // Only the answered state of the component is changed, its counts stay as they were. The
        // parents go by that state, so the task is done all the same.
        QCOMPARE(graph.componentVertex(question10, 100, 0)->state.doneCount, 0);
        QCOMPARE(graph.taskVertex(7, 0)->state.answeredState, AnsweredState::Done);
        // Setting the same state twice must leave 1 done, because parents are worked out afresh
        // from their children and not incremented.
        graph.setComponentState(question10, 100, 0, AnsweredState::Done);
        QCOMPARE(graph.taskVertex(7, 0)->state.doneCount, 1);
    }

    void clearTaskLeavesAnEmptyTask()
    {
        TaskStateGraph graph;
        buildTaskWithQuestion(graph);
        graph.mergeQuestionComponents(question10, one(VertexKey(100, 0), component(VertexState(1, 1, 1, 0), true)));

        ErrorCapture errors;
        // An unknown task is ignored: the vertex count stays at 5 and nothing is written to the
        // error stream.
        graph.clearTask(8, 0);
        QCOMPARE(graph.vertexCount(), std::size_t(5));
        graph.clearTask(7, 0);
        QCOMPARE(graph.vertexCount(), std::size_t(2));
        QCOMPARE(graph.taskVertex(7, 0)->state, VertexState());
        QCOMPARE(errors.text(), std::string());
    }

    void missingTargetsReportOnStandardError()
    {
        TaskStateGraph graph;
        buildTaskWithQuestion(graph);
        {
            ErrorCapture errors;
            // Each absent level on the way down writes its own line: first the task, then the
            // chain that cannot be looked up without it.
            QVERIFY(!graph.findQuestion(QuestionPath(VertexKey(8, 0), chain1.chain, question10.question)));
            QCOMPARE(errors.text(),
                     std::string("TaskIter is none. Unreachable reached.\nChainIter is none. Unreachable reached.\n"));
        }
        {
            ErrorCapture errors;
            // Here the parent exists and only the last step finds nothing. That is an ordinary
            // answer and stays silent.
            QVERIFY(!graph.findComponent(question10, VertexKey(100, 0)));
            QVERIFY(!graph.findChain(ChainPath(task7, VertexKey(2, 0))));
            QCOMPARE(errors.text(), std::string());
        }
        // Unlike the lookups, calls that must work on a task throw when it is absent.
        QVERIFY_EXCEPTION_THROWN(graph.recomputeTask(VertexKey(8, 0)), boost::bad_optional_access);
        QVERIFY_EXCEPTION_THROWN(graph.addTaskChildren(VertexKey(8, 0), one(VertexKey(2, 1), simple(VertexKind::Chain))),
                                 boost::bad_optional_access);
        // The failed insertion leaves no stray vertex: root, task, chain and question remain.
        QCOMPARE(graph.vertexCount(), std::size_t(4));
    }

    void dumpsAsGraphviz()
    {
        TaskStateGraph graph;
        buildTaskWithQuestion(graph);
        graph.mergeQuestionComponents(question10, one(VertexKey(100, 0), component(VertexState(0, 1, 1, 0), true)));
        std::ostringstream out;
        graph.writeGraphviz(out);
        const QString dump = QString::fromStdString(out.str());

        // The root has the key (-1, -1). The third number of a node name tells levels apart, 0 for
        // the root, 1 for a task and 2 for a chain, since keys may repeat between levels. On
        // failure the whole dump is printed.
        QVERIFY2(dump.contains(QStringLiteral("\"-1 -1 0\"")), qPrintable(dump));
        QVERIFY(dump.contains(QStringLiteral("\"7 0 1\" [label=\"Task 7, 0\", shape=folder")));
        QVERIFY(dump.contains(QStringLiteral("label=\"Component * 100, 0\"")));
        QVERIFY(dump.contains(QStringLiteral("\"7 0 1\"->\"1 0 2\"")));
    }
};

TELVARION_TEST(TaskStateGraphTest)
#include "TaskStateGraphTest.moc"
