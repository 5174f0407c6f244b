#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "business/task_progress/graph/ITaskStateProgress.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "device/track/TrackManager.h"
#include "storage/dao/ExecutionDao.h"
#include "storage/database/DatabaseManager.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/StateDataRepository.h"
#include "storage/repositories/TaskRepository.h"

#include <QSqlQuery>
#include <QTest>

Q_DECLARE_METATYPE(VertexState)

namespace {

const int executionId = 7;
// The position defaults to 0, so this key equals the (7, 0) that the state queries use.
const VertexKey task7(executionId);
const QuestionPath question10(task7, VertexKey(1, 0), VertexKey(10, 0));

// The defaults place the row in chain 1, position 0, question 10, which is where question10
// points. Tests of produced chains override them.
AnsweredComponentData component(int id, int kind, bool required, int chainId = 1, int answeredPosition = 0,
                                int questionId = 10)
{
    AnsweredComponentData row;
    row.id = id;
    row.chainId = chainId;
    row.answeredPosition = answeredPosition;
    row.questionId = questionId;
    row.executionId = executionId;
    row.componentType = ComponentType(kind);
    row.isRequired = required;
    row.isVisible = true;
    // Id and position together keep the uuid distinct between instances, for example uuid-100-0
    // and uuid-100-1.
    row.uuid = QStringLiteral("uuid-%1-%2").arg(id).arg(answeredPosition);
    return row;
}

AnsweredComponentData chainManager(int id, double producedChain, const QVector<QVariant> &positions)
{
    AnsweredComponentData row = component(id, ComponentType::ChainManager, true);
    // A chain manager keeps the id of the chain it produces in its numeric answer and the
    // positions of the instances in its list answer.
    row.numericAnswer = producedChain;
    row.listAnswer = positions;
    return row;
}

ChainProgressItem chainItem(int chainId, int answeredPosition, const QList<int> &questionIds)
{
    ChainProgressItem item(chainId, answeredPosition, QString(), QString(), QString(), 0, 0, {});
    // Each question takes over the id and position of its chain, so the two cannot disagree.
    for (int questionId : questionIds)
        item.questions.append(QuestionProgressItem(chainId, questionId, answeredPosition, QString(), QString(), 0, 0));
    return item;
}

/** The open execution as far as the manager needs it: grouping, one requirement condition, items. */
class OpenExecution : public ITaskStateProgress
{
public:
    bool hasVaskReserveData() const override { return false; }
    QList<ComponentConditionData> componentConditions() const override { return {}; }
    // Changes the caller's row through the reference. An id listed in notRequiredAfterCheck
    // becomes optional and is reported with both flags set; other rows stay untouched and get a
    // default outcome. The conditions passed in play no part.
    ConditionsOutcome checkComponentConditions(AnsweredComponentData &component,
                                               const QList<ComponentConditionData> &) override
    {
        if (!notRequiredAfterCheck.contains(component.id))
            return {};
        component.isRequired = false;
        return {true, true};
    }
    QList<ComponentItem> componentItems() const override { return items; }
    QList<ChainProgressItem> groupAnsweredChains(const QList<AnsweredChainData> &chains,
                                                 const QList<AnsweredQuestionData> &questions) const override
    {
        QList<ChainProgressItem> grouped;
        for (const AnsweredChainData &chain : chains) {
            ChainProgressItem item = ChainProgressItem::fromAnsweredChain(chain);
            for (const AnsweredQuestionData &question : questions) {
                // Both id and position must match. Chain 5 is stored at positions 1 and 2 with
                // question 50 in each, and matching by id alone would give every instance both
                // questions.
                if (question.chainId == chain.id && question.answeredPosition == chain.answeredPosition)
                    item.questions.append(QuestionProgressItem::fromAnsweredQuestion(question));
            }
            grouped.append(item);
        }
        return grouped;
    }

    // Ids of components that turn optional when their conditions are checked; empty unless a test
    // fills it.
    QList<int> notRequiredAfterCheck;
    // What the page has loaded, as seen by the manager through componentItems.
    QList<ComponentItem> items;
};

QList<QVariantList> taskStateRows()
{
    QList<QVariantList> rows;
    // Reads the table directly on the default connection, past the manager, so the test sees what
    // was really stored. The fixed order lets the result be compared with a literal list. If the
    // statement fails, the list is simply empty.
    QSqlQuery query(QStringLiteral("SELECT executionId, done, total FROM TaskState ORDER BY executionId"));
    while (query.next())
        rows.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt()});
    return rows;
}

} // namespace

// One fixture object serves all the tests, so its members outlive each of them and init has to
// bring them back to a known state.
class TaskStateManagerTest : public QObject
{
    Q_OBJECT

private:
    // Has to come first, because the repositories and the storage below are initialised with its
    // address, in declaration order.
    DatabaseManager m_database;
    TaskRepository m_store{&m_database};
    StateDataRepository m_states{&m_database};
    LocalStorage m_storage{&m_database, &m_states};
    ExecutionDao m_dao;
    TrackManager m_trackManager;
    OpenExecution m_progress;

    // Opens task 7 with chain (1, 0) and question 10, still without components. The manager
    // receives pointers to the fixture's members, so changes a test makes to m_progress or the
    // database later on are seen by it.
    std::unique_ptr<TaskStateManager> openTask()
    {
        auto manager = std::make_unique<TaskStateManager>(&m_store, &m_progress, &m_storage, &m_trackManager);
        manager->addTask(executionId, 0);
        manager->buildChains(task7, {chainItem(1, 0, {10})});
        return manager;
    }

    /** One answered chain instance with one question holding the given components. */
    void storeChain(int chainId, int answeredPosition, int questionId, const QList<AnsweredComponentData> &rows)
    {
        // A failed QVERIFY marks the test as failed but returns only from this helper, so the
        // calling test goes on.
        QVERIFY(m_dao.saveAnsweredChains({AnsweredChainData(chainId, answeredPosition, 0, executionId,
                                                            QStringLiteral("chain"), QString(), QString(), 0, QString())},
                                         false));
        AnsweredQuestionData question;
        question.id = questionId;
        question.chainId = chainId;
        question.answeredPosition = answeredPosition;
        question.executionId = executionId;
        QVERIFY(m_dao.saveAnsweredQuestions({question}, false));
        QVERIFY(m_dao.saveAnsweredComponents(rows, QStringLiteral("INSERT OR REPLACE")));
    }

    void storeProducedChain(int answeredPosition, int componentId, const QString &answer)
    {
        // Uses chain 5 and question 50, apart from chain 1 and question 10 of the open task. Only
        // the position and the component id tell the instances apart.
        AnsweredComponentData row = component(componentId, ComponentType::InputString, true, 5, answeredPosition, 50);
        row.stringAnswer = answer;
        storeChain(5, answeredPosition, 50, {row});
    }

private slots:
    void init()
    {
        // Runs before every test and every data row. Removing the database first means that no
        // stored counters or answers carry over.
        QVERIFY(DatabaseManager::removeDatabase());
        DatabaseManager::openDatabase();
        ExecutionData header;
        header.id = executionId;
        QVERIFY(m_dao.saveExecution(header, true));
        // Drops the optional ids and page items an earlier test has set; left in place, they would
        // change how later tests judge their components.
        m_progress = OpenExecution();
        // A subscription left over from an earlier test would make a track component count as
        // being recorded.
        m_trackManager.unsubscribeAll();
    }

    void leafStates_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("stringAnswer");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<VertexState>("expected");

        QTest::newRow("required empty string is to do")
            << int(ComponentType::InputString) << true << QString() << true << VertexState(0, 1, 1, 0);
        // Same counts as the required case except for requiredCount, which is 0, so a parent will
        // not wait for it.
        QTest::newRow("optional empty string") << int(ComponentType::InputString) << false << QString() << true
                                               << VertexState(0, 1, 0, 0);
        QTest::newRow("date with a value is done")
            << int(ComponentType::Date) << true << QStringLiteral("2026-12-12") << true << VertexState(1, 1, 1, 0);
        // The answer of an address is JSON text, and its full_address decides. A text that merely
        // is not empty does not suffice, as the next two rows show with an empty value and with an
        // array.
        QTest::newRow("address with a full address")
            << int(ComponentType::Address) << true << QStringLiteral(R"({"full_address":"Tver"})") << true
            << VertexState(1, 1, 1, 0);
        QTest::newRow("address with an empty full address")
            << int(ComponentType::Address) << true << QStringLiteral(R"({"full_address":""})") << true
            << VertexState(0, 1, 1, 0);
        QTest::newRow("address that is not an object")
            << int(ComponentType::Address) << true << QStringLiteral(R"(["Tver"])") << true << VertexState(0, 1, 1, 0);
        // Visibility is checked ahead of the answer: the string is filled, yet the component has
        // an empty state and adds nothing to its parent.
        QTest::newRow("invisible answered string")
            << int(ComponentType::InputString) << true << QStringLiteral("x") << false << VertexState();
        // List kinds are judged by their choices, so the text in stringAnswer does not make this
        // one done.
        QTest::newRow("list kind without choices") << int(ComponentType::ListSingleChoice) << true
                                                   << QStringLiteral("x") << true << VertexState(0, 1, 1, 0);
        QTest::newRow("unknown kind") << int(ComponentType::Unknown) << true << QStringLiteral("x") << true
                                      << VertexState();
    }

    void leafStates()
    {
        QFETCH(int, kind);
        QFETCH(bool, required);
        QFETCH(QString, stringAnswer);
        QFETCH(bool, visible);
        QFETCH(VertexState, expected);

        // No task is opened, since the state of a single component follows from its row and what
        // is stored for it.
        TaskStateManager manager(&m_store, &m_progress, &m_storage, &m_trackManager);
        AnsweredComponentData row = component(100, kind, required);
        row.stringAnswer = stringAnswer;
        row.isVisible = visible;
        QCOMPARE(manager.componentAnswerState(row), expected);
    }

    void trackStateFollowsRecording()
    {
        TaskStateManager manager(&m_store, &m_progress, &m_storage, &m_trackManager);
        AnsweredComponentData track = component(100, ComponentType::WriteTrack, false);
        // Must name the same component as the row below: id 100, chain 1, position 0, question 10
        // and the execution.
        const ComponentIdItem key(100, 1, 0, 10, executionId);

        // Being subscribed is what marks the track as recording; a null second argument is enough
        // for that.
        m_trackManager.subscribeComponent(key, nullptr);
        QCOMPARE(manager.componentAnswerState(track), VertexState(AnsweredState::InProgress));
        m_trackManager.unsubscribeComponent(key);
        // Without recording, an optional track is done even though no point is stored. Once it is
        // required, the same track is to do until it has points.
        QCOMPARE(manager.componentAnswerState(track), VertexState(AnsweredState::Done));
        track.isRequired = true;
        QCOMPARE(manager.componentAnswerState(track), VertexState(AnsweredState::ToDo));

        QVERIFY(m_dao.saveAnsweredComponents({track}, QStringLiteral("INSERT OR REPLACE")));
        // A single stored point for this component is enough to finish the required track.
        QVERIFY(m_dao.saveAnsweredTrackPoints(
            {AnsweredTrackPointData(0, executionId, 1, 0, 10, 100, 55.1, 37.1, 100, 0, 4, false, QString())}, false));
        QCOMPARE(manager.componentAnswerState(track), VertexState(AnsweredState::Done));
    }

    void documentWaitsForItsSignature()
    {
        TaskStateManager manager(&m_store, &m_progress, &m_storage, &m_trackManager);
        AnsweredComponentData document = component(100, ComponentType::Document, true);
        // This is the local id of the attachment. The file saved further down has the same id 3
        // and the server id 903.
        document.listAnswer = {QVariant(3)};
        QVERIFY(m_dao.saveAnsweredComponents({document}, QStringLiteral("INSERT OR REPLACE")));
        // Without parameters the attached files are enough.
        QCOMPARE(manager.componentAnswerState(document), VertexState(1, 1, 1, 0));

        ComponentParamsData params;
        params.executionId = executionId;
        params.componentId = 100;
        params.isSignRequired = true;
        QVERIFY(m_dao.saveComponentParams(QList<ComponentParamsData>{params}, true));
        // The counts are those of an open required component, but the state is set by hand: files
        // are attached and only the signature is outstanding, so the document is in progress and
        // not to do.
        VertexState waiting(0, 1, 1, 0);
        waiting.answeredState = AnsweredState::InProgress;
        QCOMPARE(manager.componentAnswerState(document), waiting);

        // A request goes out for files on the server and names them.
        AttachmentItem file;
        file.id = 3;
        file.serverId = 903;
        file.executionId = executionId;
        file.componentId = 100;
        file.type = ComponentType(ComponentType::Document);
        file.fileUrl = QStringLiteral("act.pdf");
        file.serverUrl = QStringLiteral("https://files.example/903.pdf");
        file.uploaded = true;
        file.fromServer = true;
        QVERIFY(m_storage.saveFileAttachment(file));
        const auto request = [&](int id, const QString &status) {
            SignRequestDbItem item(id, status, executionId, 100, 1, 10, 0);
            // Requests name files by their server id, 903, and not by the local 3, so the two have
            // to be matched through the stored attachment.
            item.documentFileIds = QList<int>{903};
            return item;
        };
        // A request still in process changes nothing. Only the completed one below makes the
        // document done.
        QVERIFY(m_dao.saveSignRequest(request(1, QStringLiteral("in_process")), true));
        QCOMPARE(manager.componentAnswerState(document), waiting);
        QVERIFY(m_dao.saveSignRequest(request(2, QStringLiteral("completed")), true));
        QCOMPARE(manager.componentAnswerState(document), VertexState(1, 1, 1, 0));
    }

    void restoresStoredTaskCounters()
    {
        // The counters are stored before the manager is created and no task is opened, so the
        // states below come from the stored rows alone.
        QVERIFY(
            m_store.saveTaskStates({{VertexKey(7), VertexState(3, 5, 5, 0)}, {VertexKey(9), VertexState(0, 0, 0, 0)}}));
        TaskStateManager manager(&m_store, &m_progress, &m_storage, &m_trackManager);
        QCOMPARE(manager.taskState(7, 0).answeredState, AnsweredState::InProgress);
        QCOMPARE(manager.taskState(7, 0).doneCount, 3);
        // A stored 0 of 0 reads as done, whereas task 8, which has no row, gets the default state.
        QCOMPARE(manager.taskState(9, 0).answeredState, AnsweredState::Done);
        QCOMPARE(manager.taskState(8, 0), VertexState());
    }

    void buildsAndStoresTheTaskCounters()
    {
        QVERIFY(m_store.saveTaskStates({{VertexKey(9), VertexState(2, 4, 4, 0)}}));
        auto manager = openTask();
        AnsweredComponentData answered = component(100, ComponentType::InputInt, true);
        answered.numericAnswer = 4.0;
        AnsweredComponentData open = component(101, ComponentType::InputString, true);
        // One of two required components is answered, so the question is in progress. The task
        // therefore has one unfinished chain and is stored as 0 of 1, not as 1 of 2 components.
        manager->buildQuestionComponents(question10, {answered, open});
        manager->saveStates();

        // The task counts its chains: one chain, in progress.
        QCOMPARE(taskStateRows(), (QList<QVariantList>{{7, 0, 1}, {9, 2, 4}}));
        QCOMPARE(manager->questionState(question10).answeredState, AnsweredState::InProgress);
        QCOMPARE(manager->componentStateText(question10, 100, 0), answeredStateText(AnsweredState::Done));
        // No component 102 exists, which is told by a null string and not by the text of some
        // state.
        QVERIFY(manager->componentStateText(question10, 102, 0).isNull());

        // Opening another task drops this one's chains but keeps its counters.
        manager->addTask(9, 0);
        QCOMPARE(manager->taskState(7, 0).totalCount, 1);
        QCOMPARE(manager->chainState(question10.chainPath()), VertexState());
        // Opening task 9 starts it afresh: the 2 of 4 restored from the store are gone.
        QCOMPARE(manager->taskState(9, 0), VertexState());

        manager->clearTask(7, 0);
        manager->saveStates();
        // Cleared tasks keep their rows with zero counters; the rows are not deleted.
        QCOMPARE(taskStateRows(), (QList<QVariantList>{{7, 0, 0}, {9, 0, 0}}));
    }

    void componentChangesReachTheTask()
    {
        auto manager = openTask();
        AnsweredComponentData open = component(100, ComponentType::InputString, true);
        manager->buildQuestionComponents(question10, {open});
        QCOMPARE(manager->taskState(7, 0).answeredState, AnsweredState::ToDo);

        // A stored answer is read back when the state is asked for again.
        open.stringAnswer = QStringLiteral("filled");
        QVERIFY(m_dao.saveAnsweredComponents({open}, QStringLiteral("INSERT OR REPLACE")));
        // The state passed in is None, yet the task ends up done, because the answer just stored
        // decides.
        manager->setComponentState(question10, 100, 0, {AnsweredState::None, true});
        QCOMPARE(manager->taskState(7, 0).answeredState, AnsweredState::Done);

        // A component that turns invisible leaves its question.
        open.isVisible = false;
        manager->buildQuestionComponents(question10, {open});
        QVERIFY(manager->questionComponents(question10).empty());

        MessageCatcher catcher;
        // No row is stored for id 404. The failure is logged and no vertex is created for it.
        manager->rebuildComponent(question10, 404, 0, false);
        QVERIFY(catcher.contains(QStringLiteral("Can not find answered component.")));
        QVERIFY(manager->questionComponents(question10).empty());
    }

    void unknownKindDoesNotStopItsSiblings()
    {
        auto manager = openTask();
        MessageCatcher catcher;
        manager->buildQuestionComponents(question10, {component(100, ComponentType::InputString, true),
                                                      component(101, 27, true),
                                                      component(102, ComponentType::InputInt, true)});
        // The unknown kind is reported but still gets a vertex, so there are 3 components. Its
        // empty state keeps it out of the counts, which is why the question's total is 2.
        QVERIFY(catcher.contains(QStringLiteral("Unknown component type (27)")));
        QCOMPARE(manager->questionComponents(question10).size(), std::size_t(3));
        QCOMPARE(manager->componentState(question10, 101, 0), VertexState());
        QCOMPARE(manager->questionState(question10).totalCount, 2);
    }

    void missingTargetsAreLoggedNotThrown()
    {
        TaskStateManager manager(&m_store, &m_progress, &m_storage, &m_trackManager);
        MessageCatcher catcher;
        // Task 8 was never opened. The graph throws for it, and the manager turns the exception
        // into a log entry with Boost's own text, so neither call may throw here.
        manager.buildChains(VertexKey(8), {chainItem(1, 0, {10})});
        manager.buildQuestionComponents(QuestionPath(VertexKey(8), VertexKey(1, 0), VertexKey(10, 0)),
                                        {component(100, ComponentType::InputString, true)});
        QVERIFY(catcher.contains(QStringLiteral("Attempted to access the value of an uninitialized optional object.")));

        // A chain manager without its chain changes nothing for that component.
        auto opened = openTask();
        AnsweredComponentData manager16 = chainManager(100, 0, {});
        // An unset value differs from 0, which would be read as a chain id.
        manager16.numericAnswer = boost::none;
        // Forgets the messages of the first half, so the next check sees only what the chain
        // manager causes.
        catcher.clear();
        opened->buildQuestionComponents(question10, {manager16, component(101, ComponentType::InputString, true)});
        QVERIFY(catcher.contains(QStringLiteral("chain manager chain id is not saved")));
        // Only component 101 got a vertex; the chain manager was skipped without stopping its
        // sibling.
        QCOMPARE(opened->questionComponents(question10).size(), std::size_t(1));
    }

    void chainManagerIsDoneWhenItsChainsAre()
    {
        // Both instances must be stored before the components are built, because the manager reads
        // the produced chains back from the database.
        storeProducedChain(1, 500, QStringLiteral("a"));
        storeProducedChain(2, 501, QStringLiteral("b"));
        // The second chain's only component turns optional once its conditions are checked.
        m_progress.notRequiredAfterCheck = {501};
        auto manager = openTask();
        // The produced chain id is cut to a whole number, not rounded: 5.7 leads to chain 5, as
        // the keys (5, 1) and (5, 2) show.
        manager->buildQuestionComponents(question10, {chainManager(100, 5.7, {QVariant(1), QVariant(2)})});

        QCOMPARE(manager->chainState(ChainPath(task7, VertexKey(5, 1))).requiredCount, 1);
        QCOMPARE(manager->chainState(ChainPath(task7, VertexKey(5, 2))).requiredCount, 0);
        // The optional chain has no state of its own, as when its checked row is read back: one of two chains
        // done, and the only required one.
        QCOMPARE(manager->chainState(ChainPath(task7, VertexKey(5, 2))).answeredState, AnsweredState::None);
        // One chain of two is done and one of one required. The counts alone look unfinished, but
        // the required chain decides, so the state is done.
        VertexState expected(1, 2, 1, 1);
        expected.answeredState = AnsweredState::Done;
        QCOMPARE(manager->componentState(question10, 100, 0), expected);
        // The produced chains do not count for the task, the manager does.
        QCOMPARE(manager->taskState(7, 0).answeredState, AnsweredState::Done);
        // Only chain (1, 0) is counted. Counting the produced instances as well would raise the
        // number above 1.
        QCOMPARE(manager->taskState(7, 0).doneCount, 1);
        // Building the chains stores the counters.
        QCOMPARE(taskStateRows(), (QList<QVariantList>{{7, 0, 0}}));
    }

    void chainManagerWithoutPositionsFollowsItsParameters()
    {
        auto manager = openTask();
        // With neither positions nor stored parameters the manager yields an empty set of counts.
        QCOMPARE(manager->componentAnswerState(chainManager(100, 5, {})), VertexState(0, 0, 0, 0));

        // Whatever question the page has loaded, the manager's own parameters decide.
        ComponentItem item;
        item.key = ComponentIdItem(100, 1, 0, 10, executionId);
        // The page item says the opposite of the stored parameters, here and again after the flip
        // below, so a state taken from the page would fail the test.
        item.fixedSize = false;
        m_progress.items = {item};
        ComponentParamsData params;
        params.executionId = executionId;
        params.componentId = 100;
        params.fixedSize = true;
        QVERIFY(m_dao.saveComponentParams(QList<ComponentParamsData>{params}, true));
        // With a fixed size no chain can be expected any more, so having none is done. When the
        // size is not fixed, the same empty manager is to do.
        QCOMPARE(manager->componentAnswerState(chainManager(100, 5, {})), VertexState(AnsweredState::Done));

        params.fixedSize = false;
        m_progress.items.first().fixedSize = true;
        QVERIFY(m_dao.saveComponentParams(QList<ComponentParamsData>{params}, true));
        QCOMPARE(manager->componentAnswerState(chainManager(100, 5, {})), VertexState(AnsweredState::ToDo));
    }

    void chainManagerProducingItsOwnChainBuildsOnce()
    {
        // Reading the produced chain back finds the same manager again.
        const AnsweredComponentData manager100 = chainManager(100, 1, {QVariant(0)});
        storeChain(1, 0, 10, {manager100});
        auto manager = openTask();
        MessageCatcher catcher;
        manager->buildQuestionComponents(question10, {manager100});

        int warnings = 0;
        for (const MessageCatcher::Message &message : catcher.messagesOfType(QtWarningMsg))
            warnings += message.text.contains(QStringLiteral("already being built")) ? 1 : 0;
        // Exactly one warning means that the cycle is cut at the first return to the same manager.
        // None would mean it went unnoticed, more that it was entered repeatedly.
        QCOMPARE(warnings, 1);
        QCOMPARE(manager->questionComponents(question10).size(), std::size_t(1));
    }
};

TELVARION_TEST(TaskStateManagerTest)
#include "TaskStateManagerTest.moc"
