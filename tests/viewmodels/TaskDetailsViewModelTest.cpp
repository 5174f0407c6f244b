/*
 * Runs the task details view model over the real interactors of TaskCardFixture and checks what
 * each button press or load leaves behind: requests at the local server, the stored task row, the
 * execution context, pushed pages, messages and busy levels. Methods of the view models are mostly
 * called by name through MetaCall, while signals are watched with spies. Tests build their own
 * fixture; only the private bus and the time zone, set once at the start, are shared. Many cases
 * begin with showOnPage, which brings the page to its loaded state and empties the event record,
 * so later checks see only the step under test.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "MetaCall.h"
#include "TaskCardFixture.h"
#include "TestRegistry.h"

#include "model/account/AgentDataHeader.h"
#include "storage/settings/SignInSession.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using MetaCall::invoke;

namespace {

// Both paths name execution 42, the id that executionReply carries too. The tests with tasks 5 and
// 6 run offline and need no path.
const QString taskPath = QStringLiteral("/api/v1/actor/executions/42");
// Kept without the query: a request is found by this path although its target ends in
// "?backup=false" or "?backup=true", so the flag is checked on the target.
const QString assignPath = QStringLiteral("/api/v1/actor/executions/42/assign");

// Each inner list is one point, latitude first and longitude second; the lists may be shorter or
// longer than two values, which the track test makes use of.
TaskItem withTrack(int executionId, const QList<QList<double>> &points)
{
    TaskItem task = storedTask(executionId);
    task.location = points;
    return task;
}

} // namespace

// A slot ending in _data fills the table for the slot named like it without that ending; Qt Test
// then runs that slot once for each row, and QFETCH reads the columns by name.
class TaskDetailsViewModelTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that the zone is changed in initTestCase and put back in cleanupTestCase,
    // rather than over the whole life of the test object.
    std::unique_ptr<FixedTimeZone> m_zone;

    /**
     * Stores the task, selects it on the card and lets the details page load it: refreshed from the
     * server's reply of task 42 when online, as stored when offline.
     */
    static void showOnPage(TaskCardFixture &fixture, const TaskItem &task, const QByteArray &serverTask = {})
    {
        // The row has to be stored first, since selectTask is given nothing but the execution id.
        fixture.store(task);
        if (!serverTask.isEmpty())
            fixture.server().setReply(QStringLiteral("GET"), taskPath, 200, serverTask);
        QVERIFY(invoke(&fixture.taskModel, "selectTask", {task.executionId}).toBool());
        // The spy is set up before the load, so a readyToLoad emitted inside the call counts as
        // well as one that follows the server's reply.
        QSignalSpy ready(&fixture.detailsModel, &TaskDetailsViewModel::readyToLoad);
        invoke(&fixture.detailsModel, "loadTaskFromTaskModel");
        TRY_COMPARE(ready.count(), 1);
        // Forgets the messages and busy levels of the loading itself. This relies on the busy
        // level having ended by readyToLoad: a hide arriving after the clearing would leave one
        // "idle" without its "busy", and busyBalanced() would stay false.
        fixture.events.clear();
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs this slot before the tests, so the private bus is in place before the first
        // fixture puts its FakeConnman on it.
        QVERIFY(FakeDBusService::usePrivateSystemBus());
        m_zone = std::make_unique<FixedTimeZone>();
    }
    void cleanupTestCase() { m_zone.reset(); }

    // The type is kept in two forms: the stored row stays among the tests as
    // TYPE_TESTS_IN_PROGRESS, while the context and the card's current task get the plain
    // "in_progress" of an ordinary task.
    void aNewTestIsAssignedAndOpenedAsAnOrdinaryTask()
    {
        TaskCardFixture fixture;
        showOnPage(fixture, storedTask(42, QStringLiteral("TYPE_TESTS_NEW")),
                   R"({"execution_id":42,"name":"Проверка"})");
        fixture.server().setReply(QStringLiteral("PUT"), assignPath, 200, executionReply);
        QSignalSpy loaded(&fixture.detailsModel, &TaskDetailsViewModel::dataLoaded);
        QSignalSpy pushed(&fixture.router, &GlobalRouter::push);
        invoke(&fixture.detailsModel, "onClickedExecuteButton");
        // The page is pushed only after the reply to the PUT, so the event loop must run here. By
        // then dataLoaded has been emitted too, which is why its count is compared without
        // waiting.
        QVERIFY(pushed.wait(EventWait::limitMs));
        QCOMPARE(pushed.first().first().toString(), QStringLiteral("task_chains"));
        QCOMPARE(loaded.count(), 1);
        const QList<TestHttpServer::Request> puts = fixture.requests(QStringLiteral("PUT"), assignPath);
        QCOMPARE(puts.size(), 1);
        // Pressed without an argument, the button asks for no backup.
        QCOMPARE(puts.first().target, QByteArray("/api/v1/actor/executions/42/assign?backup=false"));
        QCOMPARE(fixture.tasks->getTasksByExecutionId(42).first().type, QStringLiteral("TYPE_TESTS_IN_PROGRESS"));
        QCOMPARE(fixture.context.taskType(), QStringLiteral("in_progress"));
        QCOMPARE(fixture.taskModel.currentTask()->type, QStringLiteral("in_progress"));
        // The name shows that the refreshed task is the current one: the stored row was called
        // "task 42" until the server's reply replaced it.
        QCOMPARE(fixture.taskModel.currentTask()->name, QStringLiteral("Проверка"));
        // The busy level may end later than the push, so the balance is waited for.
        TRY_VERIFY(fixture.busyBalanced());
        QCOMPARE(fixture.messages(), QStringList());
    }

    // The network is available here but is not Wi-Fi, and the setting alone makes the view model
    // refuse. The message therefore differs from the one shown when offline.
    void wifiOnlyDownloadsWaitForWlan()
    {
        TaskCardFixture fixture;
        QVERIFY(!fixture.networkState.isWifiConnected());
        REQUIRE_WRITTEN(fixture.settings()->setOnlyWifiDownload(true));
        showOnPage(fixture, storedTask(42, QStringLiteral("new")), R"({"execution_id":42})");
        invoke(&fixture.detailsModel, "onClickedExecuteButton", {false});
        // Gives a request that should not have been sent the time to reach the server; without the
        // pause the empty list of PUTs would prove little.
        QTest::qWait(50);
        QCOMPARE(fixture.messages(), QStringList{QStringLiteral("ERROR: Не удается подключиться к сети.")});
        QVERIFY(fixture.requests(QStringLiteral("PUT"), assignPath).isEmpty());
        QVERIFY(fixture.busyBalanced());
    }

    // The page is loaded while still online, so that the missing network is met by the assignment
    // and not by the loading. The message is compared without waiting, as it is shown within the
    // call.
    void offlineNothingIsAssigned()
    {
        TaskCardFixture fixture;
        showOnPage(fixture, storedTask(42, QStringLiteral("my")), R"({"execution_id":42})");
        QVERIFY(fixture.goOffline());
        invoke(&fixture.detailsModel, "onClickedExecuteButton");
        QCOMPARE(fixture.messages(), QStringList{QStringLiteral("ERROR: ") + NetworkStateInteractor::noNetworkMessage()});
        QVERIFY(fixture.requests(QStringLiteral("PUT"), assignPath).isEmpty());
        QVERIFY(fixture.busyBalanced());
    }

    void aTaskOnTheDeviceOpensOffline()
    {
        TaskCardFixture fixture;
        // The content of execution 5 has to be stored beforehand, because offline there is no
        // server to take it from.
        QVERIFY(fixture.storage()->saveReserveData(ExecutionFixture::twoChains(5)));
        QVERIFY(fixture.goOffline());
        showOnPage(fixture, storedTask(5, QStringLiteral("in_progress")));
        QSignalSpy loaded(&fixture.detailsModel, &TaskDetailsViewModel::dataLoaded);
        QSignalSpy pushed(&fixture.router, &GlobalRouter::push);
        invoke(&fixture.detailsModel, "onClickedExecuteButton");
        // With the content on the device the whole way is run within the call, so the signals are
        // counted at once, without an event loop.
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(pushed.count(), 1);
        QCOMPARE(pushed.first().first().toString(), QStringLiteral("task_chains"));
        // The count covers the fixture's whole life, so the offline load in showOnPage must not
        // have asked the server either.
        QCOMPARE(fixture.client.transport.server.requestCount(), 0);
        QCOMPARE(fixture.context.taskType(), QStringLiteral("in_progress"));
        QVERIFY(fixture.busyBalanced());
    }

    // The offer comes from "backup":true in the server's reply, as the stored row does not set it.
    // Once the assignment has succeeded the offer is withdrawn, so it can't be taken twice.
    void aBackupIsOfferedUntilTheTaskIsExecuted()
    {
        TaskCardFixture fixture;
        showOnPage(fixture, storedTask(42, QStringLiteral("my")), R"({"execution_id":42,"backup":true})");
        QCOMPARE(invoke(&fixture.detailsModel, "isTaskReservedLiveData").toBool(), true);
        fixture.server().setReply(QStringLiteral("PUT"), assignPath, 200, executionReply);
        QSignalSpy loaded(&fixture.detailsModel, &TaskDetailsViewModel::dataLoaded);
        invoke(&fixture.detailsModel, "onClickedExecuteButton", {true});
        QVERIFY(loaded.wait(EventWait::limitMs));
        QCOMPARE(fixture.requests(QStringLiteral("PUT"), assignPath).first().target,
                 QByteArray("/api/v1/actor/executions/42/assign?backup=true"));
        QCOMPARE(invoke(&fixture.detailsModel, "isTaskReservedLiveData").toBool(), false);
    }

    // The text of a 422 reply is shown as the server wrote it, with nothing put before it, and
    // dataLoaded is not emitted.
    void aRefusedAssignmentShowsTheServersText()
    {
        TaskCardFixture fixture;
        showOnPage(fixture, storedTask(42, QStringLiteral("new")), R"({"execution_id":42})");
        fixture.server().setReply(QStringLiteral("PUT"), assignPath, 422, R"({"message":"Задание уже занято"})");
        QSignalSpy loaded(&fixture.detailsModel, &TaskDetailsViewModel::dataLoaded);
        invoke(&fixture.detailsModel, "onClickedExecuteButton");
        TRY_COMPARE(fixture.messages(), QStringList{QStringLiteral("ERROR: Задание уже занято")});
        QCOMPARE(loaded.count(), 0);
        QVERIFY(fixture.busyBalanced());
    }

    void aFailedRefreshShowsATaskInProgressFromTheDevice_data()
    {
        // The column "shown" tells whether the page opens from the stored row although the refresh
        // failed; the error message is expected in both rows.
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("shown");
        QTest::newRow("in progress") << QStringLiteral("in_progress") << true;
        QTest::newRow("new") << QStringLiteral("new") << false;
    }

    void aFailedRefreshShowsATaskInProgressFromTheDevice()
    {
        QFETCH(QString, type);
        QFETCH(bool, shown);
        TaskCardFixture fixture;
        // showOnPage can't be used here: it insists on readyToLoad, which the "new" row does not
        // give, and it would clear the message that is checked below.
        fixture.store(storedTask(42, type));
        fixture.server().setReply(QStringLiteral("GET"), taskPath, 500, R"({"message":"Сбой"})");
        QVERIFY(invoke(&fixture.taskModel, "selectTask", {42}).toBool());
        QSignalSpy ready(&fixture.detailsModel, &TaskDetailsViewModel::readyToLoad);
        QSignalSpy failed(&fixture.detailsModel, &TaskDetailsViewModel::loadingDataFailed);
        invoke(&fixture.detailsModel, "loadTaskFromTaskModel");
        // Waits for whichever of the two signals comes, then tells them apart by the count: for
        // "in progress" ready is 1 and failed 0, for "new" ready is 0 and failed 1.
        TRY_COMPARE(ready.count() + failed.count(), 1);
        QCOMPARE(ready.count(), shown ? 1 : 0);
        QCOMPARE(fixture.messages(), QStringList{QStringLiteral("ERROR: Сбой")});
        QVERIFY(fixture.busyBalanced());
    }

    void anotherTaskWithoutTrackEmptiesTheTrack()
    {
        TaskCardFixture fixture;
        QVERIFY(fixture.goOffline());
        QSignalSpy sized(&fixture.detailsModel, &TaskDetailsViewModel::outputTrackSizeChanged);
        // Of the three points only two are taken: {55.2} has no longitude and is dropped, and the
        // third value of {55.1, 37.1, 3.0} is ignored. The size is thus 2, and the longitude at
        // index 1 is 37.1.
        fixture.taskModel.setCurrentTask(withTrack(5, {{55.0, 37.0}, {55.1, 37.1, 3.0}, {55.2}}));
        invoke(&fixture.detailsModel, "loadTaskFromTaskModel");
        QCOMPARE(invoke(&fixture.detailsModel, "outputTrackSize").toInt(), 2);
        QCOMPARE(invoke(&fixture.detailsModel, "outputTrackLongitude", {1}).toDouble(), 37.1);

        // The same task shown again without its points keeps them.
        fixture.taskModel.setCurrentTask(withTrack(5, {}));
        invoke(&fixture.detailsModel, "loadTaskFromTaskModel");
        QCOMPARE(invoke(&fixture.detailsModel, "outputTrackSize").toInt(), 2);

        // The other execution id is what ends the old track. Task 6 brings a single point and the
        // size becomes 0, so neither the two points of task 5 nor the lone new one is left.
        fixture.taskModel.setCurrentTask(withTrack(6, {{50.0, 30.0}}));
        invoke(&fixture.detailsModel, "loadTaskFromTaskModel");
        QCOMPARE(invoke(&fixture.detailsModel, "outputTrackSize").toInt(), 0);
        // Three loads give three signals although the sizes were 2, 2 and 0: the signal also comes
        // when the size has stayed the same.
        QCOMPARE(sized.count(), 3);
        MessageCatcher catcher;
        // Index 0 is already out of range in an empty track. The answer is then 0.0 with a
        // warning, so a caller can't tell it from a real zero coordinate by the value alone.
        QCOMPARE(invoke(&fixture.detailsModel, "outputTrackLatitude", {0}).toDouble(), 0.0);
        QVERIFY(catcher.contains(QStringLiteral("No output track point")));
    }

    // A task in progress with the media connection type "vc" goes to the conference instead of the
    // chains page: processStartVks carries the execution id 5, and the router is not used.
    void aMeetingTaskStartsTheConference()
    {
        TaskCardFixture fixture;
        QVERIFY(fixture.storage()->saveReserveData(ExecutionFixture::twoChains(5)));
        QVERIFY(fixture.goOffline());
        TaskItem task = storedTask(5, QStringLiteral("in_progress"));
        task.mediaConnectionType = QStringLiteral("vc");
        showOnPage(fixture, task);
        QSignalSpy started(fixture.vks.get(), &VKSInteractor::processStartVks);
        QSignalSpy pushed(&fixture.router, &GlobalRouter::push);
        invoke(&fixture.detailsModel, "onClickedExecuteButton");
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.first().first().toInt(), 5);
        QCOMPARE(pushed.count(), 0);
    }

    // The counterpart of the test above: with the same "vc" mark but the type "executed", the
    // chains page opens and no conference starts.
    void aCompletedMeetingOpensItsChains()
    {
        TaskCardFixture fixture;
        TaskItem task = storedTask(42, QStringLiteral("executed"));
        task.mediaConnectionType = QStringLiteral("vc");
        // Set on the card directly, with no stored row and no selectTask, so the loading works
        // from the card's current task.
        fixture.taskModel.setCurrentTask(task);
        // The reply repeats the media type, so the refreshed task is still a meeting when the
        // button is pressed.
        fixture.server().setReply(QStringLiteral("GET"), taskPath, 200,
                                  R"({"execution_id":42,"media_connection_type":"vc"})");
        QSignalSpy ready(&fixture.detailsModel, &TaskDetailsViewModel::readyToLoad);
        invoke(&fixture.detailsModel, "loadTaskFromTaskModel");
        QVERIFY(ready.wait(EventWait::limitMs));
        // The content of a completed task is fetched by this GET; nothing is assigned with a PUT.
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/executions/42/questions"), 200,
                                  executionReply);
        QSignalSpy started(fixture.vks.get(), &VKSInteractor::processStartVks);
        QSignalSpy pushed(&fixture.router, &GlobalRouter::push);
        invoke(&fixture.detailsModel, "onClickedExecuteButton");
        QVERIFY(pushed.wait(EventWait::limitMs));
        QCOMPARE(pushed.first().first().toString(), QStringLiteral("task_chains"));
        QCOMPARE(started.count(), 0);
    }

    // Starts with no stored row and nothing selected: the one GET fills the database and the card
    // before the details page is pushed, so all of it can be checked right after the push.
    void aTaskLoadedByIdOpensItsPage()
    {
        TaskCardFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), taskPath, 200,
                                  R"({"execution_id":42,"name":"Из уведомления","task_type":"Button"})");
        QSignalSpy types(&fixture.detailsModel, &TaskDetailsViewModel::taskTypeChanged);
        QSignalSpy pushed(&fixture.router, &GlobalRouter::push);
        invoke(&fixture.detailsModel, "loadTaskByIdAndOpenIt", {42});
        QVERIFY(pushed.wait(EventWait::limitMs));
        QCOMPARE(pushed.first().first().toString(), QStringLiteral("TASK_DETAILS"));
        // A load by id emits taskTypeChanged twice, as the reload test further down also expects.
        QCOMPARE(types.count(), 2);
        QCOMPARE(fixture.tasks->getTasksByExecutionId(42).first().name, QStringLiteral("Из уведомления"));
        QCOMPARE(invoke(&fixture.taskModel, "taskName").toString(), QStringLiteral("Из уведомления"));
        QCOMPARE(invoke(&fixture.detailsModel, "isButtonType").toBool(), true);
        QVERIFY(fixture.busyBalanced());
    }

    // A failed load by id puts its own words before the server's text, unlike a refused
    // assignment. The message arrives with the reply, hence the waiting comparison.
    void aTaskThatCannotBeLoadedByIdSaysSo()
    {
        TaskCardFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), taskPath, 404, R"({"message":"Нет такого"})");
        invoke(&fixture.detailsModel, "loadTaskByIdAndOpenIt", {42});
        TRY_COMPARE(fixture.messages(), QStringList{QStringLiteral("ERROR: Ошибка получения задания: Нет такого")});
        QVERIFY(fixture.busyBalanced());
    }

    void aTaskByIdAfterAnotherSignInIsNeitherStoredNorShown_data()
    {
        // Three ways to the same GET of task 42. Each of them has to drop a reply that was asked
        // for under the previous sign-in.
        QTest::addColumn<QString>("road");
        QTest::newRow("opened from a notification") << QStringLiteral("notification");
        QTest::newRow("the card reloaded") << QStringLiteral("reload");
        QTest::newRow("the card opened from the list") << QStringLiteral("open");
    }

    /** The next inspector is told nothing of the first one's request: the words are about the first one's work. */
    void aTaskByIdAfterAnotherSignInIsNeitherStoredNorShown()
    {
        QFETCH(QString, road);
        TaskCardFixture fixture;
        MessageCatcher quiet;
        REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("first"), QStringLiteral("u1"))));
        fixture.settings()->session()->renew();
        // Only the reload needs a task already loaded on the page. The "open" road stores and
        // selects its task later, because its first load is itself the request to be held.
        if (road == QLatin1String("reload"))
            showOnPage(fixture, storedTask(42, QStringLiteral("my")), R"({"execution_id":42,"name":"Первого"})");
        TestHttpServer::Reply held;
        held.body = R"({"execution_id":42,"name":"Первого"})";
        held.held = true;
        // Set only after showOnPage, which needs an answered GET; with the held reply in place the
        // page would not become ready.
        fixture.server().setReply(QStringLiteral("GET"), taskPath, held);
        QSignalSpy types(&fixture.detailsModel, &TaskDetailsViewModel::taskTypeChanged);
        QSignalSpy pushed(&fixture.router, &GlobalRouter::push);
        // The reload road has already asked for the task in showOnPage and the others have not, so
        // the new request is counted from this number.
        const int asked = fixture.requests(QStringLiteral("GET"), taskPath).size();
        if (road == QLatin1String("notification")) {
            invoke(&fixture.detailsModel, "loadTaskByIdAndOpenIt", {42});
        } else if (road == QLatin1String("reload")) {
            invoke(&fixture.detailsModel, "loadTaskById");
        } else {
            fixture.store(storedTask(42, QStringLiteral("my")));
            QVERIFY(invoke(&fixture.taskModel, "selectTask", {42}).toBool());
            invoke(&fixture.detailsModel, "loadTaskFromTaskModel");
        }
        // The request has to be at the server before the accounts change; otherwise it might go
        // out under the second sign-in and the test would show nothing.
        TRY_COMPARE(fixture.requests(QStringLiteral("GET"), taskPath).size(), asked + 1);

        // The inspector signs out and another one signs in, who has a task of the same execution id.
        REQUIRE_WRITTEN(fixture.settings()->clearCredentials());
        REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("second"), QStringLiteral("u2"))));
        fixture.settings()->session()->renew();
        QSqlQuery clear;
        // The first inspector's row is removed so that the second one's task with the same id 42
        // is the only one. Its name and type differ from the first one's, which makes an overwrite
        // by the late reply visible.
        QVERIFY(clear.exec(QStringLiteral("DELETE FROM taskdbitem")));
        TaskItem own = storedTask(42, QStringLiteral("in_progress"));
        own.name = QStringLiteral("Второго");
        fixture.store(own);
        fixture.server().releaseHeld();
        TRY_VERIFY(fixture.busyBalanced());
        // Balanced busy levels alone don't show that nothing more follows. The pause lets a late
        // store, push or message happen before the checks that expect none.
        QTest::qWait(100);

        QCOMPARE(pushed.count(), 0);
        QCOMPARE(types.count(), 0);
        QCOMPARE(fixture.messages(), QStringList());
        const QList<TaskItem> stored = fixture.tasks->getTasksByExecutionId(42);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().name, QStringLiteral("Второго"));
        QCOMPARE(stored.first().type, QStringLiteral("in_progress"));
    }

    // The server's reply has no list type, so "my" must be carried over from the selected task
    // while the name is taken from the reply: "Старое" becomes "Новое", and the type stays.
    void reloadingTheSelectedTaskKeepsItsListType()
    {
        TaskCardFixture fixture;
        showOnPage(fixture, storedTask(42, QStringLiteral("my")), R"({"execution_id":42,"name":"Старое"})");
        fixture.server().setReply(QStringLiteral("GET"), taskPath, 200, R"({"execution_id":42,"name":"Новое"})");
        QSignalSpy types(&fixture.detailsModel, &TaskDetailsViewModel::taskTypeChanged);
        invoke(&fixture.detailsModel, "loadTaskById");
        TRY_COMPARE(types.count(), 2);
        QCOMPARE(types.last().first().toString(), QStringLiteral("my"));
        const TaskItem stored = fixture.tasks->getTasksByExecutionId(42).first();
        QCOMPARE(stored.name, QStringLiteral("Новое"));
        QCOMPARE(stored.type, QStringLiteral("my"));
        QCOMPARE(invoke(&fixture.taskModel, "taskName").toString(), QStringLiteral("Новое"));
    }

    // Works offline, so taking the task back changes the device's own data and needs no reply from
    // the server. The type goes from "in_progress" to "my" in the signal and in the stored row.
    void clearingTakesTheTaskBackToTheInspectorsList()
    {
        TaskCardFixture fixture;
        QVERIFY(fixture.goOffline());
        TaskItem task = storedTask(42, QStringLiteral("in_progress"));
        // The task starts out with planned times, so that the empty planningTime at the end tells
        // of the clearing.
        task.plannedStartTime = 100;
        task.plannedFinishTime = 200;
        showOnPage(fixture, task);
        QSignalSpy types(&fixture.detailsModel, &TaskDetailsViewModel::taskTypeChanged);
        invoke(&fixture.detailsModel, "onClickedClearTask");
        QCOMPARE(types.count(), 1);
        QCOMPARE(types.first().first().toString(), QStringLiteral("my"));
        QCOMPARE(fixture.tasks->getTasksByExecutionId(42).first().type, QStringLiteral("my"));
        QCOMPARE(fixture.taskModel.property("planningTime").toString(), QString());
    }

    void activityAndNoticeExecutionsOpenTheSelectedTask_data()
    {
        // The operation is a method name called with the given arguments. storedType is the row's
        // type before the call; openedType is expected afterwards both in the context and in the
        // row.
        QTest::addColumn<QByteArray>("operation");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("storedType");
        QTest::addColumn<QString>("openedType");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("pageOpened");

        QTest::newRow("activity") << QByteArray("onClickedExecuteVaskTask") << QVariantList{"guid-1", 3}
                                  << QStringLiteral("new") << QStringLiteral("in_progress")
                                  << QStringLiteral("VASK_ACTIVITIES") << true;
        // Same arguments and types as the row above, but this operation only prepares the task for
        // the conference page: nothing is loaded or pushed yet.
        QTest::newRow("activity for the conference")
            << QByteArray("onClickedSelectVaskTask") << QVariantList{"guid-1", 3} << QStringLiteral("new")
            << QStringLiteral("in_progress") << QStringLiteral("VASK_ACTIVITIES") << false;
        QTest::newRow("notice") << QByteArray("onClickedExecuteNoticeTask") << QVariantList{"K"}
                                << QStringLiteral("my") << QStringLiteral("in_progress")
                                << QStringLiteral("NOTICES") << true;
        // A completed notice keeps its type; opening it must not put it back in progress.
        QTest::newRow("completed notice") << QByteArray("onClickedExecuteNoticeTask") << QVariantList{"K"}
                                          << QStringLiteral("executed") << QStringLiteral("executed")
                                          << QStringLiteral("NOTICES") << true;
    }

    void activityAndNoticeExecutionsOpenTheSelectedTask()
    {
        QFETCH(QByteArray, operation);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, storedType);
        QFETCH(QString, openedType);
        QFETCH(QString, source);
        QFETCH(bool, pageOpened);

        TaskCardFixture fixture;
        TaskItem task = storedTask(42, storedType);
        // Matches the first argument of the activity rows. The notice rows pass "K" and don't use
        // this id.
        task.sExecutionId = QStringLiteral("guid-1");
        fixture.store(task);
        // The details page is not loaded here: the operations are run on the task selected on the
        // card, and their signals are counted right after the call.
        QVERIFY(invoke(&fixture.taskModel, "selectTask", {42}).toBool());
        QSignalSpy loaded(&fixture.detailsModel, &TaskDetailsViewModel::dataLoaded);
        QSignalSpy pushed(&fixture.router, &GlobalRouter::push);
        invoke(&fixture.detailsModel, operation.constData(), arguments);
        QCOMPARE(fixture.context.taskSource(), source);
        QCOMPARE(fixture.context.taskType(), openedType);
        QCOMPARE(fixture.tasks->getTasksByExecutionId(42).first().type, openedType);
        QCOMPARE(loaded.count(), pageOpened ? 1 : 0);
        QCOMPARE(pushed.count(), pageOpened ? 1 : 0);
        // The conference page counts as open exactly when the chains page was not pushed.
        QCOMPARE(invoke(&fixture.progressModel, "isVksPageOpen").toBool(), !pageOpened);
        QVERIFY(fixture.busyBalanced());
        // The second step of the conference row: the task prepared before is now loaded and its
        // chains page pushed, which brings the counts that were 0 to 1.
        if (!pageOpened) {
            invoke(&fixture.detailsModel, "onClickedOpenSelectedVaskTask");
            QCOMPARE(loaded.count(), 1);
            QCOMPARE(pushed.first().first().toString(), QStringLiteral("task_chains"));
        }
    }

    void withoutAShownTaskNothingRuns()
    {
        TaskCardFixture fixture;
        QCOMPARE(invoke(&fixture.detailsModel, "isExecuted").toBool(), false);
        QCOMPARE(invoke(&fixture.detailsModel, "isButtonType").toBool(), false);
        // Created after the two questions above, so the four warnings counted below belong to the
        // four calls that follow.
        MessageCatcher catcher;
        invoke(&fixture.detailsModel, "onClickedExecuteButton");
        invoke(&fixture.detailsModel, "onClickedClearTask");
        invoke(&fixture.detailsModel, "loadTaskFromTaskModel");
        invoke(&fixture.detailsModel, "onClickedExecuteVaskTask", {QStringLiteral("guid"), 3});
        QCOMPARE(catcher.messagesOfType(QtWarningMsg).size(), 4);
        QVERIFY(catcher.contains(QStringLiteral("Can not load task from db.")));
        QVERIFY(fixture.busyBalanced());
        QCOMPARE(fixture.client.transport.server.requestCount(), 0);
    }

    void aTaskReplyAfterAnotherSignInStoresNothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        // The content reaches the device in two ways: a new task gets it in the answer to the PUT,
        // a completed one by a GET. The next test uses these rows too, so a change here changes
        // both.
        QTest::newRow("a new task taken") << QStringLiteral("new") << QStringLiteral("PUT") << assignPath;
        QTest::newRow("a completed task downloaded")
            << QStringLiteral("executed") << QStringLiteral("GET") << QStringLiteral("/api/v1/executions/42/questions");
    }

    void aTaskReplyAfterAnotherSignInStoresNothing()
    {
        QFETCH(QString, type);
        QFETCH(QString, method);
        QFETCH(QString, path);
        TaskCardFixture fixture;
        MessageCatcher quiet;
        REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("first"), QStringLiteral("u1"))));
        showOnPage(fixture, storedTask(42, type), R"({"execution_id":42})");
        TestHttpServer::Reply held;
        held.body = executionReply;
        held.held = true;
        fixture.server().setReply(method, path, held);
        QSignalSpy pushed(&fixture.router, &GlobalRouter::push);

        invoke(&fixture.detailsModel, "onClickedExecuteButton");
        // Makes sure that the request left under the first sign-in before the credentials are
        // replaced.
        TRY_COMPARE(fixture.requests(method, path).size(), 1);
        // The reply is on its way when the inspector signs out and another one signs in.
        REQUIRE_WRITTEN(fixture.settings()->clearCredentials());
        // The new credentials alone must be enough for the old reply to be dropped; unlike the
        // test by id above, the session is not renewed by hand here.
        REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("second"), QStringLiteral("u2"))));
        fixture.server().releaseHeld();
        TRY_VERIFY(fixture.busyBalanced());

        // Still one request: the dropped one is not repeated for the second inspector.
        QCOMPARE(fixture.requests(method, path).size(), 1);
        QCOMPARE(pushed.count(), 0);
        // The words of the first inspector's request are not the second one's.
        QCOMPARE(fixture.messages(), QStringList());
        QVERIFY(fixture.storage()->getExecutions(42).isEmpty());
        // An unchanged type shows that the task was not marked as in progress without its content.
        QCOMPARE(fixture.tasks->getTasksByExecutionId(42).first().type, type);
    }

    // Qt Test looks the table up by the slot's name, so the shared rows need a _data slot of their
    // own here.
    void aTaskWhoseContentIsNotStoredIsNeitherOpenedNorMarked_data() { aTaskReplyAfterAnotherSignInStoresNothing_data(); }

    void aTaskWhoseContentIsNotStoredIsNeitherOpenedNorMarked()
    {
        QFETCH(QString, type);
        QFETCH(QString, method);
        QFETCH(QString, path);
        TaskCardFixture fixture;
        MessageCatcher quiet;
        showOnPage(fixture, storedTask(42, type), R"({"execution_id":42})");
        fixture.server().setReply(method, path, 200, executionReply);
        QSignalSpy pushed(&fixture.router, &GlobalRouter::push);
        QSqlQuery refuse;
        // Makes inserts into executiondata fail as on a full disk, while other tables can still be
        // written. A task row changed in spite of the failure would therefore show up below.
        QVERIFY(refuse.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_content BEFORE INSERT ON executiondata "
                                           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));

        invoke(&fixture.detailsModel, "onClickedExecuteButton");
        // Both conditions are needed: an empty record is balanced as well, with 0 shows and 0
        // hides, so the balance alone could hold before anything has happened.
        TRY_VERIFY(fixture.busyBalanced() && !fixture.messages().isEmpty());
        // Dropped ahead of the checks below, since a failing QCOMPARE leaves the function at once
        // and would skip it.
        QVERIFY(refuse.exec(QStringLiteral("DROP TRIGGER refuse_content")));

        QCOMPARE(pushed.count(), 0);
        const QStringList messages = fixture.messages();
        QCOMPARE(messages.size(), 1);
        // Only the part with the task's number is compared; on a failure the whole message is
        // printed.
        QVERIFY2(messages.first().contains(QStringLiteral("Не удалось сохранить задачу 42")), qPrintable(messages.first()));
        QVERIFY(fixture.storage()->getExecutions(42).isEmpty());
        QCOMPARE(fixture.tasks->getTasksByExecutionId(42).first().type, type);
    }

    // The completed task is opened for the chains page with the type "executed" in the context,
    // where a newly assigned one would have "in_progress".
    void aCompletedTaskIsDownloadedAndOpenedAsCompleted()
    {
        TaskCardFixture fixture;
        showOnPage(fixture, storedTask(42, QStringLiteral("executed")), R"({"execution_id":42})");
        QCOMPARE(invoke(&fixture.detailsModel, "isExecuted").toBool(), true);
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/executions/42/questions"), 200,
                                  executionReply);
        QSignalSpy pushed(&fixture.router, &GlobalRouter::push);
        invoke(&fixture.detailsModel, "onClickedExecuteButton");
        QVERIFY(pushed.wait(EventWait::limitMs));
        QCOMPARE(fixture.context.taskType(), QStringLiteral("executed"));
        TRY_VERIFY(fixture.busyBalanced());
    }
};

TELVARION_TEST(TaskDetailsViewModelTest)
#include "TaskDetailsViewModelTest.moc"
