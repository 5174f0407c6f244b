/*
 * Drives the execution screen's interactor against a stored execution 5, with the graph, the
 * progress holder, the stores and an HTTP test server wired together. A test builds its own
 * fixture, stores content with open(), patches stored answer rows with answer() or answerAt(), and
 * then calls the operation under test. Answers can be patched only after open(), because the
 * helpers change rows that already exist. Results are read back from the shared context, the
 * graph's vertices, the task state store or the JSON body of the request that reached the server.
 */
#include "TaskDetailsFixture.h"
#include "ProgressContentFixture.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "business/task_progress/context/ExecutionContext.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "business/task_progress/progress/TrackRecordingState.h"
#include "device/position/SimpleGeoTrackModel.h"
#include "device/track/TrackManager.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "storage/dao/ExecutionDao.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTest>

#include <sqlite3.h>

#include <cstring>

using namespace ProgressContentFixture;

namespace {

// Builds a stored list value whose texts depend on the id, so that a filter result shows which
// value was read: id 2 gives the guid "g2". The data argument is what a path such as "data.a.b"
// walks into.
VaskEntityValueData entityValue(int id, const QVariant &data)
{
    EntityValueData plain(id, 1, 31, 5, QStringLiteral("value %1").arg(id), QStringLiteral("entity"), id, false);
    return VaskEntityValueData(plain, QString(), QString(), QString(),
                               ServerComplexEntityValueData(QStringLiteral("g%1").arg(id), QString(), boost::none,
                                                            data, QString(), QString(), QString()));
}

// Used both to register the server's reply and to find the request afterwards, so the two can't
// drift apart.
const QString dimensionsPath = QStringLiteral("/api/v1/actor/dimensions");

/** The districts of the region chosen in the list 32. */
ServerCollectionData districtsOfRegion()
{
    ServerCollectionData collection;
    collection.name = QStringLiteral("districts");
    // The fixed value is left as an invalid QVariant, so the filter has to take its value from the
    // field "code" of component 32's answer. A valid fixed value would win over the answer.
    collection.filters = {CollectionFilter(QStringLiteral("region"), QStringLiteral("eq"), QVariant(),
                                           CollectionValue(32, QStringLiteral("code")))};
    return collection;
}

/** Counts the rows that the program's connection reads from the answers' table while it lives. */
class AnswerRowsRead
{
public:
    // Hooks into the SQLite connection under Qt's default database. If the driver hands out
    // something other than a sqlite3 handle, nothing is hooked and the count stays 0, so a test
    // has to check isWatching() before it relies on count().
    AnswerRowsRead()
    {
        const QVariant handle = QSqlDatabase::database().driver()->handle();
        // The handle arrives in a QVariant under the type name "sqlite3*". The name is compared
        // before the cast, since constData() is untyped and another driver's handle would be
        // misread.
        if (handle.isValid() && std::strcmp(handle.typeName(), "sqlite3*") == 0)
            m_connection = *static_cast<sqlite3 *const *>(handle.constData());
        // SQLITE_TRACE_ROW reports each row a statement yields, not each statement run, so a query
        // that returns 41 rows counts 41. SQLite keeps the address of this object until the
        // destructor clears it.
        if (m_connection)
            sqlite3_trace_v2(m_connection, SQLITE_TRACE_ROW, &AnswerRowsRead::traced, this);
    }
    ~AnswerRowsRead()
    {
        // An empty mask and a null callback switch the tracing off. Without this, the next row
        // read over the connection would call into a destroyed object. A connection holds a single
        // trace callback, so two watchers can't overlap.
        if (m_connection)
            sqlite3_trace_v2(m_connection, 0, nullptr, nullptr);
    }
    // SQLite holds the address of one particular object. A copy would not be the one counting, and
    // its destructor would end the original's tracing.
    AnswerRowsRead(const AnswerRowsRead &) = delete;
    AnswerRowsRead &operator=(const AnswerRowsRead &) = delete;

    bool isWatching() const { return m_connection != nullptr; }
    int count() const { return m_count; }

private:
    // Static because SQLite calls it as a plain C function; the registered object comes back
    // through the context argument. For a row event the third argument is the statement that
    // produced the row.
    static int traced(unsigned, void *self, void *statement, void *)
    {
        // This is the SQL as it was prepared, with its placeholders. It may be null, hence the
        // check before the text is searched.
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        // Lower-casing makes the match independent of how the query is written. The table has to
        // follow "from" after one space, so a statement that reaches the table only through a join
        // is not counted.
        if (sql && QByteArray(sql).toLower().contains("from answeredcomponentdata"))
            ++static_cast<AnswerRowsRead *>(self)->m_count;
        return 0;
    }

    // Borrowed from Qt's driver and not closed here. Null means that no tracing was set up.
    sqlite3 *m_connection = nullptr;
    int m_count = 0;
};

} // namespace

/** The execution screen's operations over the task details fixture, the progress holder and its graph. */
struct ProgressOperationsFixture : TaskDetailsFixture
{
    // The members below take each other's addresses on construction, so the declaration order
    // matters: the track manager comes before the state manager, that before the progress, and the
    // operations come last.
    TrackManager trackManager;
    TaskStateManager stateManager{tasks.get(), nullptr, storage(), &trackManager};
    TaskProgress progress{storage(), &stateManager};
    // The operations get this same instance, so tests read from it the chains that
    // restoreAnswers() puts there, or seed it to show that a refused call leaves it alone.
    ExecutionContext context;
    TrackRecordingState trackRecording{storage(), settings()};
    TaskProgressInteractor operations{&stateManager, storage(), settings(), &paths, &trackRecording,
                                      client.repository.get(), &progress, attachments.get(), tasks.get(),
                                      &context, &trackManager, nullptr};

    // The progress needs the state manager on construction, and the state manager needs the
    // progress as well. The setter closes that circle once both exist.
    ProgressOperationsFixture() { stateManager.setProgress(&progress); }

    void open(const QList<ComponentData> &components)
    {
        // The content has to be stored first, since the build is given no more than the execution
        // id. QVERIFY returns from this helper alone: when it fails, the test is marked as failed
        // but the caller still runs on.
        QVERIFY(storage()->saveReserveData(content(components)));
        stateManager.addTask(5, 0);
        QVERIFY(operations.buildFirstAnsweredChains(5));
    }

    /** Changes the stored answer row of a component of chain 1. */
    void answer(int componentId, const std::function<void(AnsweredComponentData &)> &change)
    {
        // Looks in answered position 0 of chain 1, the main check list. The first row is changed
        // and the whole list is written back; the check for an empty list guards the call to
        // first().
        QList<AnsweredComponentData> rows = storage()->getAnsweredComponent(5, 1, 0, componentId);
        QVERIFY(!rows.isEmpty());
        change(rows.first());
        QVERIFY(storage()->saveAnsweredComponents(rows));
    }

    /** Changes the stored answer row of a component in a chain instance. */
    void answerAt(int chainId, int answeredPosition, int componentId,
                  const std::function<void(AnsweredComponentData &)> &change)
    {
        // Same steps as answer(), for chains that exist more than once: the answered position
        // tells the instances of one chain apart.
        QList<AnsweredComponentData> rows = storage()->getAnsweredComponent(5, chainId, answeredPosition, componentId);
        QVERIFY(!rows.isEmpty());
        change(rows.first());
        QVERIFY(storage()->saveAnsweredComponents(rows));
    }

    /** Asks the districts' first page for the asking component, as its list does; whether one answer came. */
    bool searchDistricts(const ComponentIdItem &asking)
    {
        // Success and failure add to the same counter, so the result says that one answer came,
        // not which kind. Callers check the filters that were sent rather than the values
        // returned.
        int calls = 0;
        operations.getCollectionValues(
            districtsOfRegion(), QString(), 0, asking,
            [&calls](const QList<VaskDimensionData> &, const PagingResponse &) { ++calls; },
            [&calls](const QString &) { ++calls; });
        return settlesOnce([&] { return calls; });
    }

    /** The "filters" of the last dimensions request. */
    QJsonArray lastFilters() const
    {
        // For tests that search more than once; sentFilters() would return the first request's
        // filters instead.
        const auto requests = client.transport.server.requests(QStringLiteral("POST"), dimensionsPath);
        // The marker text keeps "nothing was sent" apart from "sent without filters", which comes
        // out as an empty array.
        if (requests.isEmpty())
            return {QStringLiteral("no request")};
        return QJsonDocument::fromJson(requests.last().body).object().value(QLatin1String("filters")).toArray();
    }

    /** The "filters" the one dimensions request carried. */
    QJsonArray sentFilters() const
    {
        // Other requests may have reached the server too, so they are passed over by path. The
        // first match is returned, which suits tests that make a single search.
        for (const TestHttpServer::Request &request : client.transport.server.requests()) {
            if (request.path == dimensionsPath)
                return QJsonDocument::fromJson(request.body).object().value(QLatin1String("filters")).toArray();
        }
        return {QStringLiteral("no request")};
    }
};

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name, and QFETCH has to name the columns with exactly the types declared
// there.
class ProgressOperationsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the first test. If it fails, Qt Test runs none of the others.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void restoringDropsQuestionsWithoutVisibleComponents_data()
    {
        // Each question holds one component, so hiding the component empties its question: with
        // the second hidden, question 11 goes and the list is 10 alone.
        QTest::addColumn<bool>("firstVisible");
        QTest::addColumn<bool>("secondVisible");
        QTest::addColumn<QList<int>>("remaining");

        QTest::newRow("both shown") << true << true << QList<int>{10, 11};
        QTest::newRow("second hidden") << true << false << QList<int>{10};
        QTest::newRow("all hidden") << false << false << QList<int>{};
    }

    void restoringDropsQuestionsWithoutVisibleComponents()
    {
        QFETCH(bool, firstVisible);
        QFETCH(bool, secondVisible);
        QFETCH(QList<int>, remaining);

        ProgressOperationsFixture fixture;
        // Both texts are required and unanswered: no question entry is valid.
        fixture.open({component(100, 10, ComponentType::InputString, 0, true),
                      component(110, 11, ComponentType::InputString, 0, true)});
        // The flags are changed in storage after the build and before the restore, because the
        // restore is what reads them.
        fixture.answer(100, [firstVisible](AnsweredComponentData &row) { row.isVisible = firstVisible; });
        fixture.answer(110, [secondVisible](AnsweredComponentData &row) { row.isVisible = secondVisible; });
        // Shows that open() leaves the task state store empty, so the states found there further
        // down come from restoreAnswers().
        QVERIFY(fixture.tasks->getTaskStates().isEmpty());
        QVERIFY(fixture.operations.restoreAnswers(5));

        // The chain stays in the context even when all of its questions have been dropped.
        QCOMPARE(fixture.context.chains().size(), 1);
        const ChainProgressItem chain = fixture.context.chains().first();
        QList<int> questionIds;
        bool allValid = true;
        for (const QuestionProgressItem &question : chain.questions) {
            questionIds.append(question.questionId);
            // A question counts as valid when validComponents is not zero. With no questions the
            // loop doesn't run and allValid stays true, so a chain left without questions is
            // expected to be valid.
            allValid = allValid && question.validComponents != 0;
        }
        QCOMPARE(questionIds, remaining);
        QCOMPARE(chain.questionsValid, allValid);
        if (remaining.isEmpty())
            QVERIFY(chain.questionsValid);

        // Only shown components have vertices, and the graph's states are in the task state store.
        const QuestionPath first(VertexKey(5), VertexKey(1, 0), VertexKey(10, 0));
        // The casts are needed because QCOMPARE takes two values of the same type and size()
        // returns size_t.
        QCOMPARE(fixture.stateManager.questionComponents(first).size(), firstVisible ? size_t(1) : size_t(0));
        const QMap<VertexKey, VertexState> saved = fixture.tasks->getTaskStates();
        QVERIFY(saved.contains(VertexKey(5, 0)));
        // The store keeps the counters of done and all.
        const VertexState task = fixture.stateManager.taskState(5, 0);
        QCOMPARE(saved.value(VertexKey(5, 0)).doneCount, task.doneCount);
        QCOMPARE(saved.value(VertexKey(5, 0)).totalCount, task.totalCount);
    }

    void restoringAnotherExecutionChangesNothing()
    {
        ProgressOperationsFixture fixture;
        // Chain 3 is in none of the stored content. Finding it still first in the context at the
        // end proves that neither refused restore replaced the chains.
        fixture.context.setChains({ChainProgressItem(3, 0, QString(), QString(), QString(), 0, 0, {})});
        // Refused because nothing is loaded yet. The second refusal has execution 5 loaded and is
        // asked for 6.
        QVERIFY(!fixture.operations.restoreAnswers(5));
        fixture.open({component(100, 10, ComponentType::InputString, 0)});
        QVERIFY(!fixture.operations.restoreAnswers(6));
        QCOMPARE(fixture.context.chains().first().id, 3);
        QVERIFY(fixture.tasks->getTaskStates().isEmpty());
    }

    void replayLeavesLoadedTheLastQuestionAndARebuildTheOneLoadedBefore()
    {
        ProgressOperationsFixture fixture;
        fixture.open({component(100, 10, ComponentType::InputString, 0),
                      component(101, 10, ComponentType::InputString, 1),
                      component(110, 11, ComponentType::InputString, 0)});
        // Collects the component ids of the loaded question in order, so one comparison checks
        // both which question is loaded and the order of its components.
        const auto loadedIds = [&fixture] {
            QList<int> ids;
            for (const ComponentItem &item : fixture.operations.getCurrentChainComponents())
                ids.append(item.key.componentId);
            return ids;
        };

        QVERIFY(fixture.operations.restoreAnswers(5));
        // The restore goes through the questions in order, so the components of the last one,
        // question 11, are what stays loaded.
        QCOMPARE(loadedIds(), QList<int>{110});
        QCOMPARE(fixture.progress.loadedQuestion()->questionId, 11);

        // Loads question 10 by hand. The rebuild replays all questions and would end on 11 as the
        // restore did, so finding 100 and 101 loaded afterwards shows that it went back to the
        // earlier question.
        fixture.operations.updateQuestionComponents(5, 1, 10, 0, false);
        fixture.operations.rebuildTaskGraph(ComponentIdItem(100, 1, 0, 10, 5));
        // The parentheses keep the comma inside the braces from being taken as a separator between
        // the macro's arguments.
        QCOMPARE(loadedIds(), (QList<int>{100, 101}));
        QCOMPARE(fixture.progress.loadedQuestion()->questionId, 10);
        // The replay still registered every question's components in the graph.
        const QuestionPath second(VertexKey(5), VertexKey(1, 0), VertexKey(11, 0));
        QCOMPARE(fixture.stateManager.questionComponents(second).size(), size_t(1));
    }

    void chainManagerChainIsRegisteredInTheGraph()
    {
        ProgressOperationsFixture fixture;
        fixture.open({component(101, 10, ComponentType::ChainManager, 0)});
        QVERIFY(fixture.operations.restoreAnswers(5));
        const QuestionPath path(VertexKey(5), VertexKey(1, 0), VertexKey(10, 0));
        // The arguments are component, chain, answered position, question and execution: manager
        // 101 in chain 1 at position 0, question 10, execution 5.
        const ComponentIdItem manager(101, 1, 0, 10, 5);

        // When no chain is made the result is empty, and value_or() turns that into an empty list,
        // so the test fails on the size check.
        const QList<ProducedChainItem> chains = fixture.operations.addChainManagerChain(path, manager, 7).value_or(
            QList<ProducedChainItem>());
        QCOMPARE(chains.size(), 1);
        // The position is taken from the result, not assumed. The chain's vertex and its
        // question's vertex both carry it, which is what separates one produced instance from the
        // next.
        const int position = chains.first().answeredPosition;
        const QuestionPath produced(VertexKey(5), VertexKey(7, position), VertexKey(70, position));
        QCOMPARE(fixture.stateManager.questionComponents(produced).size(), size_t(1));
        // Loading the new instance shows that it exists in storage as well as in the graph. Its
        // only component is the text 700 that content() adds to chain 7.
        QVERIFY(fixture.operations.openChainComponents(5, 7, chains.first().answeredPosition, {}));
        QCOMPARE(fixture.operations.getCurrentChainComponents().size(), 1);
        QCOMPARE(fixture.operations.chainAnsweredComponents(7, chains.first().answeredPosition).first().id, 700);
    }

    void chainManagerWithoutNewChainRegistersNothing()
    {
        ProgressOperationsFixture fixture;
        fixture.open({component(101, 10, ComponentType::ChainManager, 0),
                      component(100, 10, ComponentType::InputString, 1)});
        QVERIFY(fixture.operations.restoreAnswers(5));
        // The task's state is compared with this copy after both calls, so a vertex or counter
        // added by mistake would show.
        const VertexState before = fixture.stateManager.taskState(5, 0);
        const QuestionPath path(VertexKey(5), VertexKey(1, 0), VertexKey(10, 0));

        MessageCatcher catcher;
        // A text component produces no chain.
        QVERIFY(!fixture.operations.addChainManagerChain(path, ComponentIdItem(100, 1, 0, 10, 5), 7));
        QVERIFY(catcher.contains(QStringLiteral("chainManager's chain isn't created")));
        QCOMPARE(fixture.stateManager.taskState(5, 0), before);

        // The chain is made, but the path names a question the manager is not in.
        catcher.clear();
        // The component key is right and the path is wrong: manager 101 is in question 10. The
        // chain is made from the key, while its place in the graph is looked up by the path, so
        // storage gains a chain and the graph does not.
        const QuestionPath elsewhere(VertexKey(5), VertexKey(1, 0), VertexKey(11, 0));
        const QList<ProducedChainItem> chains =
            fixture.operations.addChainManagerChain(elsewhere, ComponentIdItem(101, 1, 0, 10, 5), 7)
                .value_or(QList<ProducedChainItem>());
        QCOMPARE(chains.size(), 1);
        QVERIFY(catcher.contains(QStringLiteral("can not find chain manager")));
        QCOMPARE(fixture.stateManager.taskState(5, 0), before);
        const int position = chains.first().answeredPosition;
        const QuestionPath produced(VertexKey(5), VertexKey(7, position), VertexKey(70, position));
        // The graph has no components for the new chain's question, though the chain itself was
        // returned.
        QVERIFY(fixture.stateManager.questionComponents(produced).empty());
    }

    void chainComponentsOpenOnlyForAStoredChain()
    {
        ProgressOperationsFixture fixture;
        // Refused before any content is stored. The later refusals cover a position that chain 7
        // doesn't have and an execution that isn't there.
        QVERIFY(!fixture.operations.openChainComponents(5, 1, 0, {}));
        fixture.open({component(100, 10, ComponentType::InputString, 0),
                      component(110, 11, ComponentType::InputString, 0)});
        QVERIFY(!fixture.operations.openChainComponents(5, 7, 4, {}));
        QVERIFY(!fixture.operations.openChainComponents(6, 1, 0, {}));
        QVERIFY(fixture.operations.openChainComponents(5, 1, 0, {}));
        // Opening a chain loads the components of all its questions at once: 100 from question 10
        // and 110 from question 11. A restore leaves one question's components loaded.
        QCOMPARE(fixture.operations.getCurrentChainComponents().size(), 2);
        QVERIFY(fixture.operations.lastLoadMode());
        QCOMPARE(fixture.operations.lastChainQuestion(5, 1)->id, 11);
        // An unknown chain gives an empty result, so callers have to test it before they use the
        // question.
        QVERIFY(!fixture.operations.lastChainQuestion(5, 99));
    }

    void checkListKeyIsTheGuidBeforeItsSeparator()
    {
        ProgressOperationsFixture fixture;
        QCOMPARE(fixture.operations.currentCheckListKey(), QString());
        fixture.open({component(100, 10, ComponentType::InputString, 0)});
        // Stored content alone gives no key; it comes from the guid in the progress state's
        // vaskReserveData, which is not set yet.
        QCOMPARE(fixture.operations.currentCheckListKey(), QString());
        fixture.progress.state()->vaskReserveData = VaskReserveData();
        fixture.progress.state()->vaskReserveData->guid = QStringLiteral("A@@B@@C");
        // The guid is cut at the first "@@", so "A@@B@@C" gives "A" and not "A@@B". A guid without
        // the separator is used whole.
        QCOMPARE(fixture.operations.currentCheckListKey(), QStringLiteral("A"));
        fixture.progress.state()->vaskReserveData->guid = QStringLiteral("plain");
        QCOMPARE(fixture.operations.currentCheckListKey(), QStringLiteral("plain"));
    }

    void navigationCounterCountsStepsUntilReset()
    {
        ProgressOperationsFixture fixture;
        fixture.operations.incrementNavigationCounter();
        fixture.operations.incrementNavigationCounter();
        fixture.operations.incrementNavigationCounter();
        QCOMPARE(fixture.operations.navigationCounter(), 3);
        fixture.operations.resetNavigationCounter();
        QCOMPARE(fixture.operations.navigationCounter(), 0);
    }

    void tracksAndQuickInputsReachTheirStores()
    {
        ProgressOperationsFixture fixture;
        fixture.open({component(100, 10, ComponentType::Track, 0)});
        TaskItem task;
        task.executionId = 5;
        // Any type other than "in_progress" would do here: starting a track has to change it, and
        // that is checked below.
        task.type = QStringLiteral("my");
        QVERIFY(fixture.tasks->saveTask(task));
        const ComponentIdItem key(100, 1, 0, 10, 5);

        // Puts an old point in place, so that the empty list after startTrack() shows the points
        // were removed.
        QVERIFY(fixture.operations.saveAnsweredTrackPoint(key, TrackPoint(0, key, 55.1, 37.2, 1700000000, 1.5f, 4, false)));
        QCOMPARE(fixture.operations.getAnsweredTrackPoints(key).size(), 1);
        // A new recording starts without the old points.
        QVERIFY(fixture.operations.startTrack(key));
        QVERIFY(fixture.operations.getAnsweredTrackPoints(key).isEmpty());
        QVERIFY(fixture.operations.hasActiveTrack(key));
        QVERIFY(fixture.operations.isTrackRecording(5));
        QCOMPARE(fixture.tasks->getTasksByExecutionId(5).first().type, QStringLiteral("in_progress"));

        QVERIFY(fixture.operations.stopTrack(key));
        QVERIFY(!fixture.operations.hasActiveTrack(key));
        QVERIFY(!fixture.operations.isTrackRecording(5));

        // Going on with a track subscribes its model to the positions until every track stops.
        SimpleGeoTrackModel track(std::nullopt, std::nullopt, nullptr, fixture.geoManager.get(), nullptr, nullptr);
        // The model is a local that is handed over by pointer, and it is destroyed before the
        // fixture. Its subscription therefore has to end inside the test, which
        // stopRecordingAllTracks() does.
        fixture.operations.resumeTrack(key, &track);
        QVERIFY(fixture.operations.hasActiveTrack(key));
        fixture.operations.onCoordinateChanged({55.5f, 37.5f}, 3);
        QCOMPARE(track.pointsCount(), 1);
        fixture.operations.stopRecordingAllTracks();
        QVERIFY(!fixture.operations.hasActiveTrack(key));
        QVERIFY(!fixture.trackManager.isSubscribed(key));
        // With the subscription gone this position is not delivered, so the model keeps the one
        // point it got earlier.
        fixture.operations.onCoordinateChanged({55.6f, 37.6f}, 3);
        QCOMPARE(track.pointsCount(), 1);

        QVERIFY(fixture.operations.saveQuickInputData(QStringLiteral("A-1"), key, QStringLiteral("Иванов")));
        // Both inputs use the same component key and differ in the first argument alone, so
        // reading or deleting "A-1" must leave "A-2" as it is.
        QVERIFY(fixture.operations.saveQuickInputData(QStringLiteral("A-2"), key, QStringLiteral("Петров")));
        const QList<QuickInputItem> inputs = fixture.operations.getQuickInputData(QStringLiteral("A-1"), key);
        QCOMPARE(inputs.size(), 1);
        QCOMPARE(inputs.first().stringAnswer, QStringLiteral("Иванов"));
        fixture.operations.deleteQuickInputData(QStringLiteral("A-1"));
        QVERIFY(fixture.operations.getQuickInputData(QStringLiteral("A-1"), key).isEmpty());
        QCOMPARE(fixture.operations.getQuickInputData(QStringLiteral("A-2"), key).size(), 1);
    }

    void collectionWithoutNameIsNeverAsked()
    {
        ProgressOperationsFixture fixture;
        QStringList errors;
        const auto onError = [&errors](const QString &message) { errors << message; };
        // No success callback is passed: an unnamed collection may only end in the error callback.
        fixture.operations.getCollectionValues(ServerCollectionData(), QStringLiteral("search"), 1,
                                               ComponentIdItem(40, 1, 0, 10, 5), nullptr, onError);
        fixture.operations.findCollectionValue(ServerCollectionData(), 4, ComponentIdItem(40, 1, 0, 10, 5), nullptr,
                                               onError);
        const QString refusal = QStringLiteral("Пустое имя коллекции элементов");
        // Compared before the event loop runs again, so both refusals have to be reported before
        // the calls return.
        QCOMPARE(errors, (QStringList{refusal, refusal}));
        // Gives the event loop time to deliver a request that was queued, which would otherwise
        // reach the server after the count was checked.
        QTest::qWait(50);
        QCOMPARE(fixture.server().requestCount(), 0);
    }

    void collectionFiltersTakeTheirValuesFromAnswers_data()
    {
        // The column chosen is the value picked in list 31, and it matters only for rows that read
        // that component. An empty warning means that no message is checked.
        QTest::addColumn<QVariant>("fixedValue");
        QTest::addColumn<int>("componentId");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonArray>("filters");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("chosen");

        // A source that can be read but yields no value still sends its filter, with null. A
        // source that is missing or of an unsupported type drops the filter, and the array is
        // empty.
        const QJsonObject nullFilter{{"field", "f"}, {"operator", "eq"}, {"value", QJsonValue::Null}};
        auto filterOf = [](const QJsonValue &value) {
            return QJsonArray{QJsonObject{{"field", "f"}, {"operator", "eq"}, {"value", value}}};
        };
        QTest::newRow("fixed value wins") << QVariant(QStringLiteral("x")) << 32 << "code"
                                          << filterOf(QStringLiteral("x")) << QString() << 2;
        // An external list may hold several entries, so its value is an array with one element for
        // each: "a" and "b".
        QTest::newRow("external list entries") << QVariant() << 32 << "code"
                                               << filterOf(QJsonArray{"a", "b"}) << QString() << 2;
        // An entry without the key gives null in its place, so the array keeps its length of two.
        QTest::newRow("missing key of an entry") << QVariant() << 32 << "other"
                                                 << filterOf(QJsonArray{QJsonValue::Null, QJsonValue::Null})
                                                 << QString() << 2;
        // The choice picked value 2; value 1 was offered first.
        QTest::newRow("path stops at a number") << QVariant() << 31 << "data.a.b" << filterOf(3) << QString() << 2;
        QTest::newRow("path to a text") << QVariant() << 31 << "guid" << filterOf(QStringLiteral("g2"))
                                        << QString() << 2;
        // No stored value has the id 9, so there is nothing to read the guid from and null is
        // sent.
        QTest::newRow("choice of no stored value") << QVariant() << 31 << "guid" << QJsonArray{nullFilter}
                                                   << QString() << 9;
        QTest::newRow("path names no member") << QVariant() << 31 << "data.z" << QJsonArray{nullFilter}
                                              << QString() << 2;
        // Component 34 is an external list that the test leaves unanswered. Its type is supported,
        // so the filter stays and carries null.
        QTest::newRow("empty answer goes null") << QVariant() << 34 << "code" << QJsonArray{nullFilter}
                                                << "Component answer is empty, collection_value is empty" << 2;
        // Component 33 does have an answer; its type is the reason that the filter is left out.
        QTest::newRow("text component skipped")
            << QVariant() << 33 << "code" << QJsonArray()
            << "Component type INPUT_STRING not supported by filter, collection_value is empty" << 2;
        QTest::newRow("missing component skipped")
            << QVariant() << 99 << "code" << QJsonArray()
            << "Component with id = 99 not founded, collection_value is empty" << 2;
    }

    void collectionFiltersTakeTheirValuesFromAnswers()
    {
        QFETCH(QVariant, fixedValue);
        QFETCH(int, componentId);
        QFETCH(QString, field);
        QFETCH(QJsonArray, filters);
        QFETCH(QString, warning);
        QFETCH(int, chosen);

        ProgressOperationsFixture fixture;
        fixture.open({component(31, 10, ComponentType::ListSingleChoice, 0),
                      component(32, 10, ComponentType::ExternalList, 1),
                      component(33, 10, ComponentType::InputString, 2),
                      component(34, 10, ComponentType::ExternalList, 3)});
        // Value 1 holds a = 1 and value 2 holds a = 3. For "data.a.b" with value 2 chosen, the
        // path goes through data and a to 3, can't go further into a number, and sends 3. A result
        // of 1 would mean that the first offered value was read instead of the chosen one.
        QVERIFY(fixture.facade->database.executionDao()->saveEntityValues(
            QList<VaskEntityValueData>{entityValue(1, QVariantMap{{"a", 1}}), entityValue(2, QVariantMap{{"a", 3}})},
            true));
        fixture.answer(31, [chosen](AnsweredComponentData &row) { row.listAnswer = {chosen}; });
        fixture.answer(32, [](AnsweredComponentData &row) {
            row.listAnswer = {QVariantMap{{"code", "a"}}, QVariantMap{{"code", "b"}}};
        });
        fixture.answer(33, [](AnsweredComponentData &row) { row.stringAnswer = QStringLiteral("text"); });
        // The page holds exactly one entry because the test counts the values received: an empty
        // page would add nothing, and the wait would not see the answer.
        fixture.server().setReply(QStringLiteral("POST"), dimensionsPath, 200,
                                  R"({"content":[{"_id":"d1","vask_id":"d1"}],"total_elements":1})");

        ServerCollectionData collection;
        collection.name = QStringLiteral("regions");
        collection.fields = QStringList{QStringLiteral("name")};
        // The fixed value and the source component are both given in each row, which lets the
        // first row show which one takes precedence.
        collection.filters = {CollectionFilter(QStringLiteral("f"), QStringLiteral("eq"), fixedValue,
                                               CollectionValue(componentId, field))};
        // Has to exist before the search starts, or the warnings logged while the filters are
        // built would be missed.
        MessageCatcher catcher;
        int pages = 0;
        QStringList errors;
        fixture.operations.getCollectionValues(
            collection, QStringLiteral("Мос"), 2, ComponentIdItem(40, 1, 0, 10, 5),
            [&pages](const QList<VaskDimensionData> &values, const PagingResponse &) { pages += values.size(); },
            [&errors](const QString &message) { errors << message; });
        // The one-entry page adds 1 and an error adds 1, so either outcome ends the wait. The next
        // check then rules out the error.
        QVERIFY(settlesOnce([&] { return pages + static_cast<int>(errors.size()); }));
        QCOMPARE(errors, QStringList());
        QCOMPARE(fixture.sentFilters(), filters);
        if (!warning.isEmpty())
            QVERIFY(catcher.contains(warning));
    }

    void aFilterReadsTheSourceOfTheAskingComponentsExecution_data()
    {
        QTest::addColumn<ComponentIdItem>("asking");
        QTest::addColumn<QJsonArray>("filters");
        const QJsonArray found{QJsonObject{{"field", "region"}, {"operator", "eq"}, {"value", QJsonArray{"r1"}}}};
        // The region list 32 is answered in main chain 1; the district list asks from a repetition of chain 7.
        QTest::newRow("same position") << ComponentIdItem(60, 1, 0, 10, 5) << found;
        // The test adds no instance 2 of chain 7. The asking key alone has to lead from there to
        // the answer in chain 1.
        QTest::newRow("repeated chain of a manager") << ComponentIdItem(60, 7, 2, 70, 5) << found;
        // Execution 6 has no stored answer for component 32, so the filter is dropped. The answer
        // "r1" of execution 5 must not be used in its place.
        QTest::newRow("another execution") << ComponentIdItem(60, 1, 0, 10, 6) << QJsonArray();
    }

    void aFilterReadsTheSourceOfTheAskingComponentsExecution()
    {
        QFETCH(ComponentIdItem, asking);
        QFETCH(QJsonArray, filters);
        ProgressOperationsFixture fixture;
        fixture.open({component(32, 10, ComponentType::ExternalList, 0)});
        fixture.answer(32, [](AnsweredComponentData &row) { row.listAnswer = {QVariantMap{{"code", "r1"}}}; });
        // An empty page is enough, since searchDistricts() counts callbacks and not values.
        fixture.server().setReply(QStringLiteral("POST"), dimensionsPath, 200, R"({"content":[]})");
        QVERIFY(fixture.searchDistricts(asking));
        QCOMPARE(fixture.sentFilters(), filters);
    }

    void aSearchReadsOnlyItsSourcesAnswers()
    {
        ProgressOperationsFixture fixture;
        // Forty answered texts beside the region list: none of them is read for the district's search.
        QList<ComponentData> components{component(32, 10, ComponentType::ExternalList, 0)};
        // Ids 100 to 139 give forty texts in question 11, in the same chain as the region list.
        for (int id = 100; id < 140; ++id)
            components << component(id, 11, ComponentType::InputString, id);
        fixture.open(components);
        fixture.answer(32, [](AnsweredComponentData &row) { row.listAnswer = {QVariantMap{{"code", "r1"}}}; });
        fixture.server().setReply(QStringLiteral("POST"), dimensionsPath, 200, R"({"content":[]})");
        // Created after the content and the answer are stored, so the rows that the helpers read
        // are not counted.
        const AnswerRowsRead read;
        QVERIFY(read.isWatching());
        QVERIFY(fixture.searchDistricts(ComponentIdItem(60, 1, 0, 10, 5)));
        // The single row is component 32's answer. Reading the whole chain and picking from it
        // would count the forty texts as well.
        QCOMPARE(read.count(), 1);
        QCOMPARE(fixture.sentFilters(),
                 (QJsonArray{QJsonObject{{"field", "region"}, {"operator", "eq"}, {"value", QJsonArray{"r1"}}}}));
    }

    void aFilterReadsTheSourceWhereTheAskingChainsManagerStands()
    {
        ProgressOperationsFixture fixture;
        // Manager 30 of chain 1 produces chain 7, whose question 70 holds the region list 32 and manager 31
        // producing chain 8; chain 8's question 80 holds the district list 60.
        ReserveData reserve = content({component(30, 10, ComponentType::ChainManager, 0),
                                       component(32, 70, ComponentType::ExternalList, 1, false, 7),
                                       component(31, 70, ComponentType::ChainManager, 2, false, 7),
                                       component(60, 80, ComponentType::ExternalList, 0, false, 8)});
        // content() makes only chains 1 and 7, so chain 8 and its question have to be added by
        // hand.
        reserve.chains << ExecutionFixture::chain(8);
        reserve.questions << ExecutionFixture::question(80, 8);
        // content() lets every manager produce chain 7. Manager 31 stands in chain 7 itself and
        // has to produce chain 8.
        for (ComponentParamsData &params : reserve.componentParams) {
            if (params.componentId == 31)
                params.producedChainId = 8;
        }
        // open() can't be used, because it builds its own content and would lose the changes
        // above. Its three steps are repeated here in the same order.
        QVERIFY(fixture.storage()->saveReserveData(reserve));
        fixture.stateManager.addTask(5, 0);
        QVERIFY(fixture.operations.buildFirstAnsweredChains(5));

        // Two regions, each with a district chain of its own, as the managers' add buttons make them.
        const QuestionPath main(VertexKey(5, 0), VertexKey(1, 0), VertexKey(10, 0));
        // Pairs the answered position of a region's chain 7 with that of the chain 8 made inside
        // it.
        QList<QPair<int, int>> regionAndDistrict;
        for (int i = 0; i < 2; ++i) {
            // The list may hold the chains made earlier too, and last() takes the newest.
            const int region =
                fixture.operations.addChainManagerChain(main, ComponentIdItem(30, 1, 0, 10, 5), 7).value().last().answeredPosition;
            // The code carries the instance's position, so each region has a different answer and
            // a mix-up between the two shows in the filter.
            fixture.answerAt(7, region, 32, [region](AnsweredComponentData &row) {
                row.listAnswer = {QVariantMap{{"code", QStringLiteral("r%1").arg(region)}}};
            });
            // Manager 31 exists once in each instance of chain 7, so the path and the component
            // key both have to carry the region's position.
            const QuestionPath regionPath(VertexKey(5, 0), VertexKey(7, region), VertexKey(70, region));
            const int district = fixture.operations
                                     .addChainManagerChain(regionPath, ComponentIdItem(31, 7, region, 70, 5), 8)
                                     .value()
                                     .last()
                                     .answeredPosition;
            regionAndDistrict << qMakePair(region, district);
        }
        fixture.server().setReply(QStringLiteral("POST"), dimensionsPath, 200, R"({"content":[]})");
        for (const QPair<int, int> &chains : qAsConst(regionAndDistrict)) {
            // The search starts from chain 8, which has no region list. The value has to come from
            // the chain 7 instance whose manager 31 produced this chain 8, not from the other
            // region.
            QVERIFY(fixture.searchDistricts(ComponentIdItem(60, 8, chains.second, 80, 5)));
            const QJsonArray region{QStringLiteral("r%1").arg(chains.first)};
            QCOMPARE(fixture.lastFilters(),
                     (QJsonArray{QJsonObject{{"field", "region"}, {"operator", "eq"}, {"value", region}}}));
        }
    }

    void foundCollectionValueIsAskedByItsId()
    {
        ProgressOperationsFixture fixture;
        // Execution 5 is loaded; the asking component is one of execution 6, whose region list says "r6".
        fixture.open({component(32, 10, ComponentType::ExternalList, 0)});
        fixture.answer(32, [](AnsweredComponentData &row) { row.listAnswer = {QVariantMap{{"code", "r5"}}}; });
        // Takes execution 5's row as a template and files it under execution 6, so the two rows
        // differ only in the execution and the region code. A filter with "r5" would mean that the
        // loaded execution was read instead of the asking one.
        AnsweredComponentData other = fixture.storage()->getAnsweredComponent(5, 1, 0, 32).value(0);
        other.executionId = 6;
        other.listAnswer = {QVariantMap{{"code", "r6"}}};
        QVERIFY(fixture.storage()->saveAnsweredComponents({other}));
        fixture.server().setReply(QStringLiteral("POST"), dimensionsPath, 200, R"({"content":[]})");
        ServerCollectionData collection;
        collection.name = QStringLiteral("regions");
        // One filter with a fixed value and one taken from an answer, to show that both are kept
        // when the search by id adds its own.
        collection.filters = {CollectionFilter(QStringLiteral("kind"), QStringLiteral("eq"), 1, boost::none),
                              CollectionFilter(QStringLiteral("region"), QStringLiteral("eq"), QVariant(),
                                               CollectionValue(32, QStringLiteral("code")))};
        int calls = 0;
        fixture.operations.findCollectionValue(
            collection, QStringLiteral("r7"), ComponentIdItem(60, 1, 0, 10, 6),
            [&calls](const QList<VaskDimensionData> &, const PagingResponse &) { ++calls; },
            [&calls](const QString &) { ++calls; });
        QVERIFY(settlesOnce([&] { return calls; }));
        // The id filter is expected last, after the collection's own filters; comparing the arrays
        // checks the order too.
        const QJsonArray expected{QJsonObject{{"field", "kind"}, {"operator", "eq"}, {"value", 1}},
                                  QJsonObject{{"field", "region"}, {"operator", "eq"}, {"value", QJsonArray{"r6"}}},
                                  QJsonObject{{"field", "_id"}, {"operator", "eq"}, {"value", "r7"}}};
        QCOMPARE(fixture.sentFilters(), expected);
        // A search by id takes no page argument, and the request still has to ask for page 0.
        QVERIFY(fixture.server().lastRequest().queryItems.contains(qMakePair(QStringLiteral("page"), QStringLiteral("0"))));
    }
};

// The include of the .moc file after it is needed because a class with Q_OBJECT is declared in a
// source file, not in a header.
TELVARION_TEST(ProgressOperationsTest)

#include "ProgressOperationsTest.moc"
