/*
 * Checks what a refresh of the task lists does to the local cache, and how the cached lists are
 * read back. The refresh tests fill the cache, script the filter and task replies, start an
 * interactor and compare the stored rows, the saved map position and the callbacks with what is
 * expected. Success, a failing request, a change of account and a refusal by the database are each
 * covered. The remaining tests need no server traffic: they read stored tasks by type and reopen
 * the settings. Each test on the cache builds its own TaskListFixture, which starts from a fresh
 * database, so the tests do not depend on their order.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "TaskListFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "common/utils/GeoUtils.h"
#include "interactors/SignedInAccount.h"
#include "interactors/tasks/TaskListInteractor.h"
#include "interactors/tasks/TasksProgressListInteractor.h"
#include "model/account/AgentDataHeader.h"
#include "storage/dao/TaskRecordMappers.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// The cleaning type decides the fate of an assigned task that the server no longer lists: in the
// refresh test "drop" lets 21 go and "visible" keeps 22.
TaskItem storedTask(int executionId, const QString &type, const QString &name, const QString &cleaningType)
{
    TaskItem task;
    task.executionId = executionId;
    task.type = type;
    task.name = name;
    task.cleaningType = cleaningType;
    return task;
}

/** Offered: 30 on a marker and the test 31. Assigned: 20 (being worked on here), 23 (first seen), 24. */
const QByteArray markersReply = R"({
    "executions_available":[{"id":1,"coord":[55.0,37.0],"tasks":[{"execution_id":30,"name":"offered"}]}],
    "tests_available":[{"execution_id":31,"name":"offered test"}],
    "executions_assigned":[{"id":2,"coord":[56.0,38.0],"tasks":[
        {"execution_id":20,"name":"server 20"},
        {"execution_id":23,"name":"first seen"},
        {"execution_id":24,"name":"server 24"}]}]})";

// Keeps order and duplicates, so comparing the result with a list of ids also checks the sequence
// and the number of rows.
QList<int> executionIdsOf(const QList<TaskItem> &tasks)
{
    QList<int> ids;
    for (const TaskItem &task : tasks)
        ids.append(task.executionId);
    return ids;
}

} // namespace

class TaskListInteractorsTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests of this class; the constructor of each fixture resets what it holds, so
    // a fixture must exist before a test stores anything.
    DatabaseManager m_database;

    /**
     * The cache before the refresh. The platform row of type "new" stands for an activity form saved
     * for offline work, written straight to the table as the event steps are.
     */
    void fillCache(TaskListFixture &fixture)
    {
        QVERIFY(fixture.tasks.saveTask(storedTask(1, QStringLiteral("new"),
                                                  QStringLiteral("old offer"), QStringLiteral("drop"))));
        // One row for each outcome of the merge with markersReply: 20 is listed but in progress,
        // 21 and 22 are not listed and differ in cleaning type, 24 is listed and not yet started.
        QVERIFY(fixture.tasks.saveTasks({
            storedTask(20, QStringLiteral("in_progress"), QStringLiteral("stored 20"), QStringLiteral("drop")),
            storedTask(21, QStringLiteral("my"), QStringLiteral("dropped"), QStringLiteral("drop")),
            storedTask(22, QStringLiteral("my"), QStringLiteral("kept"), QStringLiteral("visible")),
            storedTask(24, QStringLiteral("my"), QStringLiteral("stored 24"), QStringLiteral("visible")),
        }));
        // The form has execution id 0, so it can be found again only by its string id together
        // with its entity id.
        TaskItem form = storedTask(0, QStringLiteral("new"), QStringLiteral("Форма"), QString());
        form.sExecutionId = QStringLiteral("s-7");
        form.standardEntityId = 3;
        // Going through the repository would make this row an offer, like task 1, and the refresh
        // would replace it. The DAO leaves the word "new" in the table as it is.
        QVERIFY(m_database.taskDao()->saveTasks({toTaskDbItem(form)}));
    }

private slots:
    // Requests load Qt's bearer plugins, which connect to the system bus: that must be the private
    // bus of this executable, which a process can choose only before its first connection.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void refreshReplacesOffersAndMergesAssignedTasks()
    {
        TaskListFixture fixture(&m_database);
        fillCache(fixture);
        fixture.replyFilters(filterSetReply());
        fixture.replyTasks(markersReply);

        // The two clock readings enclose the refresh, so the creation time stamped on a new task
        // must lie between them; both bounds are inclusive, since everything may happen within one
        // millisecond.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(settles([&](auto done, auto error) { fixture.progress->proceedNewLocations(55.75, 37.61, 15, done, error); }));
        const qint64 after = QDateTime::currentMSecsSinceEpoch();

        // The requested map position is saved as part of a successful refresh;
        // failedRefreshChangesNothing checks that a failed one leaves the old position.
        QCOMPARE(fixture.settings()->location(), std::make_tuple(55.75, 37.61, 15.0));
        const QList<TaskItem> offers = fixture.tasks.getUnallocatedTasks();
        QCOMPARE(executionIdsOf(offers), QList<int>({30, 31}));
        // 31 comes from tests_available and gets a type of its own, yet it is still read back
        // among the offers.
        QCOMPARE(offers.at(1).type, QStringLiteral("TYPE_TESTS_NEW"));

        // Gives an empty task when there is no row or more than one, so a duplicate left by the
        // merge fails the name comparisons below.
        const auto onlyTask = [&](int executionId) {
            const QList<TaskItem> tasks = fixture.tasks.getTasksByExecutionId(executionId);
            return tasks.size() == 1 ? tasks.first() : TaskItem();
        };
        // The reply calls this task "server 20", but work on it has begun here, so the stored name
        // and type win.
        QCOMPARE(onlyTask(20).name, QStringLiteral("stored 20"));
        QCOMPARE(onlyTask(20).type, QStringLiteral("in_progress"));
        QVERIFY(fixture.tasks.getTasksByExecutionId(21).isEmpty());
        QCOMPARE(onlyTask(22).name, QStringLiteral("kept"));
        QCOMPARE(onlyTask(24).name, QStringLiteral("server 24"));
        // Only an execution seen for the first time is stamped, and 24 was already cached without
        // a time. The name check before this line proves that the row exists; an empty task would
        // have no time either.
        QVERIFY(!onlyTask(24).localCreatedAt);

        const TaskItem firstSeen = onlyTask(23);
        QCOMPARE(firstSeen.type, QStringLiteral("my"));
        QVERIFY(firstSeen.localCreatedAt && *firstSeen.localCreatedAt >= before && *firstSeen.localCreatedAt <= after);
        // Measured from the device, not from the map position of the request.
        QVERIFY(firstSeen.distance);
        // The marker's coord holds 56.0 and 38.0, passed on in the same order. The device stands
        // at 10, 20, far from the requested 55.75, 37.61, so measuring from the wrong point could
        // not give the same number.
        QCOMPARE(*firstSeen.distance, geoDistance(56.0, 38.0, TaskListFixture::deviceLatitude,
                                                  TaskListFixture::deviceLongitude));

        // The offline form survives the replacement of the offers, with its name and entity id.
        const QList<TaskItem> forms = fixture.tasks.getTaskBySExecutionId(QStringLiteral("s-7"), 3);
        QCOMPARE(forms.size(), 1);
        QCOMPARE(forms.first().name, QStringLiteral("Форма"));
        QCOMPARE(forms.first().standardEntityId, 3);
    }

    void failedRefreshChangesNothing_data()
    {
        QTest::addColumn<int>("filterStatus");
        QTest::addColumn<int>("taskStatus");

        // One request fails in each row while the other succeeds. The failing reply still has a
        // well-formed body, so it is the status alone that must stop the refresh.
        QTest::newRow("filter set fails") << 500 << 200;
        QTest::newRow("task list fails") << 200 << 500;
    }

    void failedRefreshChangesNothing()
    {
        QFETCH(int, filterStatus);
        QFETCH(int, taskStatus);
        TaskListFixture fixture(&m_database);
        // Differs from the requested position in all three numbers, so an overwrite would be
        // noticed.
        REQUIRE_WRITTEN(fixture.settings()->setLocation(1, 2, 3));
        QVERIFY(fixture.tasks.saveTask(storedTask(1, QStringLiteral("new"),
                                                  QStringLiteral("offer"), QStringLiteral("drop"))));
        QVERIFY(fixture.tasks.saveTask(storedTask(21, QStringLiteral("my"),
                                                  QStringLiteral("dropped"), QStringLiteral("drop"))));
        fixture.replyFilters(filterSetReply(), filterStatus);
        fixture.replyTasks(markersReply, taskStatus);

        int successes = 0;
        QString message;
        fixture.progress->proceedNewLocations(55.75, 37.61, 15, [&] { ++successes; },
                                              [&](const QString &text) { message = text; });
        QVERIFY(QTest::qWaitFor([&] { return !message.isEmpty(); }, EventWait::limitMs));
        // The error has arrived by now; the extra time lets a late success call or a late write
        // show itself before the checks.
        QTest::qWait(50);

        QCOMPARE(successes, 0);
        QCOMPARE(fixture.settings()->location(), std::make_tuple(1.0, 2.0, 3.0));
        // A successful refresh would have replaced offer 1 with 30 and 31 and removed 21, which
        // the reply does not list and which is marked "drop".
        QCOMPARE(executionIdsOf(fixture.tasks.getUnallocatedTasks()), QList<int>({1}));
        QCOMPARE(fixture.tasks.getTasksByExecutionId(21).size(), 1);
    }

    void aRefreshThatIsNotKeptStoresNothingAndSaysSo_data()
    {
        QTest::addColumn<bool>("accountChanged");
        QTest::newRow("another inspector signed in meanwhile") << true;
        QTest::newRow("the tasks are refused by storage") << false;
    }

    void aRefreshThatIsNotKeptStoresNothingAndSaysSo()
    {
        QFETCH(bool, accountChanged);
        TaskListFixture fixture(&m_database);
        REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("first"), QStringLiteral("u1"))));
        QVERIFY(fixture.tasks.saveTask(storedTask(1, QStringLiteral("new"),
                                                  QStringLiteral("offer"), QStringLiteral("drop"))));
        fixture.replyFilters(filterSetReply());
        fixture.replyTasks(markersReply);
        // Declared outside the branch because the same query later drops the trigger. Without an
        // argument it uses the default connection, and SQLite fires a TEMP trigger only for
        // statements of the connection that created it.
        QSqlQuery refuse;
        // Only the insert of execution 23 is refused; the other tasks of the reply meet no
        // obstacle, so a single bad row has to turn the whole refresh into an error.
        if (!accountChanged)
            QVERIFY(refuse.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_tasks BEFORE INSERT ON taskdbitem "
                                               "WHEN NEW.executionId = 23 BEGIN SELECT RAISE(ABORT, 'refused'); END")));

        int successes = 0;
        QString message;
        fixture.progress->proceedNewLocations(55.75, 37.61, 15, [&] { ++successes; },
                                              [&](const QString &text) { message = text; });
        if (accountChanged) {
            // The reply is on its way when the inspector signs out and another one signs in.
            REQUIRE_WRITTEN(fixture.settings()->clearCredentials());
            // Both writes come before the wait below spins the event loop, so the account has
            // already changed from "first" to "second" when the replies are handled.
            REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("second"), QStringLiteral("u2"))));
        }
        // Either outcome ends the wait, so an unwanted success is reported by the count below and
        // not as a timeout.
        QVERIFY(QTest::qWaitFor([&] { return successes > 0 || !message.isEmpty(); }, EventWait::limitMs));
        // The trigger would otherwise last as long as the connection and could refuse 23 in a
        // later test.
        if (!accountChanged)
            QVERIFY(refuse.exec(QStringLiteral("DROP TRIGGER refuse_tasks")));

        QCOMPARE(successes, 0);
        QVERIFY(!message.isEmpty());
        if (accountChanged) {
            // A change of account has its own text and must leave the old offer in place; for the
            // refusal by storage it is enough that some message arrives.
            QCOMPARE(message, SignedInAccount::changedText());
            QCOMPARE(executionIdsOf(fixture.tasks.getUnallocatedTasks()), QList<int>({1}));
        }
        QVERIFY(fixture.tasks.getTasksByExecutionId(23).isEmpty());
    }

    void executedTasksAreDeliveredAsStored()
    {
        TaskListFixture fixture(&m_database);
        fixture.replyFilters(filterSetReply());
        // 40 and 41 share a marker, 42 is an assigned test without a marker, and 43 is merely
        // available, so it does not belong to the executed list.
        fixture.replyTasks(R"({
            "executions_available":[{"tasks":[{"execution_id":43}]}],
            "executions_assigned":[{"coord":[56.0,38.0],"tasks":[{"execution_id":40},{"execution_id":41}]}],
            "tests_assigned":[{"execution_id":42}]})");

        QList<TaskItem> delivered;
        QVERIFY(settles([&](auto done, auto error) { fixture.executed->loadAndSave(storing(&delivered, done), error); }));

        QCOMPARE(executionIdsOf(delivered), QList<int>({40, 41, 42}));
        const QList<TaskItem> stored = fixture.tasks.getTasksByStatuses({QStringLiteral("executed")});
        // The callback and the table must agree in order as well as in content.
        QCOMPARE(executionIdsOf(stored), executionIdsOf(delivered));
        for (const TaskItem &task : delivered)
            QCOMPARE(task.type, QStringLiteral("executed"));
        QVERIFY(delivered.first().distance);
        // The first task is 40, so its distance comes from the coordinates of its marker, again
        // measured from the device.
        QCOMPARE(*delivered.first().distance, geoDistance(56.0, 38.0, TaskListFixture::deviceLatitude,
                                                          TaskListFixture::deviceLongitude));
        QVERIFY(fixture.tasks.getTasksByExecutionId(43).isEmpty());
    }

    // The lists read back by their exact words: no word reads nothing, "New" is not "new", and an
    // executed button task is no button to press.
    void storedTasksAreReadByTheirExactWords_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QList<int>>("expected");

        QTest::newRow("no word") << QStringList() << QList<int>();
        QTest::newRow("a capital letter is another word") << QStringList{"New"} << QList<int>{2};
        // Task 1 is also saved as "new", but through the repository, which makes it an offer; only
        // row 7, written by the DAO, answers to this word.
        QTest::newRow("new rows of the table") << QStringList{"new"} << QList<int>{7};
        QTest::newRow("two words") << QStringList{"my", "in_progress"} << QList<int>{3, 4};
        QTest::newRow("executed") << QStringList{"executed"} << QList<int>{5, 6};
    }

    void storedTasksAreReadByTheirExactWords()
    {
        QFETCH(QStringList, types);
        QFETCH(QList<int>, expected);

        TaskListFixture fixture(&m_database);
        const auto task = [](int executionId, const QString &type, const QString &taskType) {
            TaskItem item = storedTask(executionId, type, QStringLiteral("task %1").arg(executionId), QString());
            item.taskType = taskType;
            return item;
        };
        QVERIFY(fixture.tasks.saveTasks({task(1, QStringLiteral("new"), QString()),
                                         task(2, QStringLiteral("New"), QString()),
                                         task(3, QStringLiteral("my"), QString()),
                                         task(4, QStringLiteral("in_progress"), QStringLiteral("button")),
                                         task(5, QStringLiteral("executed"), QStringLiteral("button")),
                                         task(6, QStringLiteral("executed"), QString())}));
        // A "new" row of the table itself, as an activity form saved for offline work is written.
        QVERIFY(m_database.taskDao()->saveTasks({toTaskDbItem(task(7, QStringLiteral("new"), QString()))}));
        const TaskListInteractor interactor(&fixture.tasks);

        QList<int> found = executionIdsOf(interactor.getTasksByStatuses(types));
        // The order of reading is not under test here; the expected ids are listed in ascending
        // order.
        std::sort(found.begin(), found.end());
        QCOMPARE(found, expected);
        QCOMPARE(executionIdsOf(interactor.getUnallocatedTasks()), QList<int>{1});
        // Tasks 4 and 5 are both of task type "button"; 5 is already executed, so only 4 is left.
        QCOMPARE(executionIdsOf(interactor.getButtonTasks()), QList<int>{4});
    }

    void lastMapPositionOutlivesTheInteractor()
    {
        TemporarySettings settings;
        TasksProgressListInteractor interactor(settings.store.get());
        // With nothing saved yet, the interactor answers with its default position.
        QCOMPARE(interactor.lastLocation(), std::make_tuple(55.7542, 37.6155, 1.0));

        interactor.setLastLocation(std::make_tuple(48.5, 44.25, 12.0));
        // A second store on the same two files, opened while the first still exists: the position
        // must have reached the disk by the time setLastLocation returns, as nothing held in
        // memory is shared.
        SettingsStore reopened(settings.store->userFilePath(), settings.store->deploymentFilePath());
        QCOMPARE(TasksProgressListInteractor(&reopened).currentLocation(), std::make_tuple(48.5, 44.25, 12.0));
    }
};

TELVARION_TEST(TaskListInteractorsTest)
#include "TaskListInteractorsTest.moc"
