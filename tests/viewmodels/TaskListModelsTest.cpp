/*
 * Runs the task list models and the map loading model against a cache, a local test server and a
 * private system bus, checking row texts, loading, removal and refresh. A test builds a
 * ListsFixture, puts tasks in the cache or hands them straight to a ShownTasks model, then calls
 * the model by method name and reads rows by role name, much as a page would. Server replies are
 * set up before the call that triggers a request. fixture.events gathers busy, idle and message
 * entries in order, so the tests can check both that a refresh happened and in what sequence it
 * reported.
 */
#include "EventWait.h"
#include "FakeConnman.h"
#include "FakeDBusService.h"
#include "ListsFixture.h"
#include "MetaCall.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "viewmodels/lists/OpenedTasksLoadingModel.h"
#include "viewmodels/lists/TaskListByMarkerModel.h"
#include "viewmodels/lists/TaskListModel.h"

#include <QSettings>
#include <QTest>

// Lets TaskItem travel inside a QVariant, which the data table needs for its task column and for
// QFETCH. The macro has to stay outside the anonymous namespace.
Q_DECLARE_METATYPE(TaskItem)

using MetaCall::column;
using MetaCall::invoke;
using MetaCall::role;

namespace {
/** A task list shown as given, for rows the task cache cannot hold (a single coordinate). */
class ShownTasks : public BaseTaskListModel
{
public:
    using BaseTaskListModel::BaseTaskListModel;
    using BaseTaskListModel::setTasks;
};

// Deadlines and plan times are stored in TaskItem as whole seconds since the epoch, so test dates
// pass through here before being assigned.
qint64 seconds(const QDateTime &time)
{
    return time.toSecsSinceEpoch();
}

// A well-formed reply with both lists empty: the request succeeds but brings no tasks, which
// differs from a failed or unreadable reply.
const QByteArray noTasks = R"({"executions_available":[],"executions_assigned":[]})";
} // namespace

// The class is declared in a .cpp file, so the moc output included at the very end is what
// supplies its Q_OBJECT code.
class TaskListModelsTest : public QObject
{
    Q_OBJECT

private:
    // Shared by all fixtures of this class. Tests expect exact row lists, so they rely on each new
    // fixture starting without tasks left by the one before.
    DatabaseManager m_database;

    // The model gets plain pointers into the fixture, so the fixture must outlive it. Callers
    // declare the fixture first, and locals are destroyed in reverse order.
    std::unique_ptr<TaskListModel> taskListModel(ListsFixture &fixture)
    {
        auto model = std::make_unique<TaskListModel>(&fixture.taskLists, &fixture.info, &fixture.networkState,
                                                     &fixture.taskStateModel, fixture.positions.get(),
                                                     fixture.progress.get(), fixture.executed.get());
        // Fixes the time that day-based texts are worked out from, so results don't depend on when
        // the tests run.
        model->setClock(fixedClock(testNow()));
        return model;
    }

private slots:
    // Has to come before any fixture is built, so that code talking to the system bus reaches the
    // private one instead of the machine's own.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void rowsShowDistanceDeadlineAndPlanTexts_data()
    {
        QTest::addColumn<TaskItem>("task");
        QTest::addColumn<QByteArray>("roleName");
        QTest::addColumn<QVariant>("expected");

        const QDateTime now = testNow();
        // Base row with no deadline and no plan. The cases below copy it and change only the
        // fields they are about.
        TaskItem task = cachedTask(42, QStringLiteral("my"));
        QTest::newRow("number") << task << QByteArray("taskNumber") << QVariant("№ 42");
        QTest::newRow("no state in the graph") << task << QByteArray("status") << QVariant("В облаке");

        TaskItem single = task;
        // A position takes two numbers, latitude and longitude. With just one, the text falls back
        // to a "not available" mark and the numeric role to 0.
        single.coord = {55.0};
        QTest::newRow("one coordinate") << single << QByteArray("distance") << QVariant("Н/П");
        QTest::newRow("one coordinate, numeric") << single << QByteArray("distanceNumeric") << QVariant(0);

        TaskItem near = task;
        // The longitude stays 0 and the observer stands at the origin, so the whole distance runs
        // along the meridian. 512.25 m is shown in full as text, while the numeric role drops to
        // the whole number 512.
        near.coord = {latitudeAt(512.25), 0.0};
        QTest::newRow("metres") << near << QByteArray("distance") << QVariant("512.25 м");
        QTest::newRow("metres, numeric") << near << QByteArray("distanceNumeric") << QVariant(512);

        TaskItem far = task;
        // Past a kilometre the text changes unit and keeps one decimal: 1234.3 m reads as 1.2 km.
        // The numeric role stays in metres, giving 1234.
        far.coord = {latitudeAt(1234.3), 0.0};
        QTest::newRow("kilometres") << far << QByteArray("distance") << QVariant("1.2 км");
        QTest::newRow("kilometres, numeric") << far << QByteArray("distanceNumeric") << QVariant(1234);

        TaskItem overdue = task;
        overdue.deathTime = seconds(now.addDays(-2));
        // This deadline type is shown as a count of days, not as a date: two days before the fixed
        // time reads as 2 days overdue.
        overdue.deathTimeType = DeathTimeType(DeathTimeType::One);
        QTest::newRow("days overdue") << overdue << QByteArray("deathTime") << QVariant("Просрочено дней - 2");
        QTest::newRow("days overdue, past a day") << overdue << QByteArray("isLessThan24HoursTillDeathTime")
                                                  << QVariant(true);

        // Copied from the overdue task to keep its deadline type. Only the sign of the difference
        // changes, which switches the wording from overdue to remaining days.
        TaskItem daysLeft = overdue;
        daysLeft.deathTime = seconds(now.addDays(3));
        QTest::newRow("days left") << daysLeft << QByteArray("deathTime") << QVariant("Осталось дней - 3");

        TaskItem tomorrow = task;
        // Built from tomorrow's calendar date and not from now plus some hours, since the
        // "tomorrow" wording depends on the date. The 9:05 time also shows that hours are padded
        // to two digits.
        tomorrow.deathTime = seconds(QDateTime(now.date().addDays(1), QTime(9, 5)));
        tomorrow.deathTimeType = DeathTimeType(DeathTimeType::DateTime);
        QTest::newRow("tomorrow") << tomorrow << QByteArray("deathTime") << QVariant("Завтра, 09:05");

        TaskItem inAnHour = tomorrow;
        // The fixed time is noon, so 3600 seconds later is 13:00 on the same date, and the text
        // says today.
        inAnHour.deathTime = seconds(now.addSecs(3600));
        QTest::newRow("today") << inAnHour << QByteArray("deathTime") << QVariant("Сегодня, 13:00");
        QTest::newRow("deadline in an hour") << inAnHour << QByteArray("isLessThan24HoursTillDeathTime")
                                             << QVariant(false);
        TaskItem dayAgo = tomorrow;
        // 25 hours back is just over one day past the deadline and expects true, as the two-day
        // case does; the deadline one hour ahead expects false.
        dayAgo.deathTime = seconds(now.addSecs(-25 * 3600));
        QTest::newRow("deadline 25 hours ago") << dayAgo << QByteArray("isLessThan24HoursTillDeathTime")
                                               << QVariant(true);
        QTest::newRow("no deadline") << task << QByteArray("deathTime") << QVariant(QString());

        TaskItem plannedToday = task;
        // An hour before noon is still the same calendar date. A plan time that has already passed
        // today therefore counts as planned today.
        plannedToday.planTime = seconds(now.addSecs(-3600));
        QTest::newRow("planned today is explained") << plannedToday << QByteArray("isExplainedUpdateDate")
                                                    << QVariant(true);
        TaskItem plannedTomorrow = task;
        plannedTomorrow.planTime = seconds(now.addDays(1));
        QTest::newRow("planned tomorrow is not") << plannedTomorrow << QByteArray("isExplainedUpdateDate")
                                                 << QVariant(false);
        QTest::newRow("not planned") << task << QByteArray("updateDate") << QVariant(QString());
    }

    void rowsShowDistanceDeadlineAndPlanTexts()
    {
        QFETCH(TaskItem, task);
        QFETCH(QByteArray, roleName);
        QFETCH(QVariant, expected);

        ListsFixture fixture(&m_database);
        // Gives the fixture an actual position at 0, 0. Without it the distance rows would show a
        // dash instead of metres or kilometres.
        fixture.standAtOrigin();
        ShownTasks model(&fixture.taskLists, &fixture.info, &fixture.networkState, &fixture.taskStateModel,
                         fixture.positions.get());
        model.setClock(fixedClock(testNow()));
        // Bypasses the cache, so even the task with a single coordinate reaches the model
        // unchanged and becomes row 0.
        model.setTasks({task});
        QCOMPARE(role(&model, 0, roleName), expected);
    }

    void planDateEndsInItsDayMark()
    {
        ListsFixture fixture(&m_database);
        ShownTasks model(&fixture.taskLists, &fixture.info, &fixture.networkState, &fixture.taskStateModel,
                         fixture.positions.get());
        model.setClock(fixedClock(testNow()));
        TaskItem today = cachedTask(1, QStringLiteral("my"));
        today.planTime = seconds(testNow().addSecs(-3600));
        TaskItem tomorrow = cachedTask(2, QStringLiteral("my"));
        tomorrow.planTime = seconds(testNow().addDays(1));
        model.setTasks({today, tomorrow});
        // Only the end of the text is compared, which leaves the date format itself open.
        QVERIFY(role(&model, 0, "updateDate").toString().endsWith(QStringLiteral(" (Сегодня)")));
        // For a day other than today the mark is empty, but the space before it remains, so the
        // text ends in the year and a trailing space.
        QVERIFY(role(&model, 1, "updateDate").toString().endsWith(QStringLiteral("2024 ")));
    }

    // standAtOrigin() is deliberately absent here. The task has both coordinates, so the dash
    // stands for an unknown observer position, unlike the mark used for an incomplete task
    // position.
    void withoutAnActualPositionTheDistanceIsADash()
    {
        ListsFixture fixture(&m_database);
        ShownTasks model(&fixture.taskLists, &fixture.info, &fixture.networkState, &fixture.taskStateModel,
                         fixture.positions.get());
        TaskItem task = cachedTask(1, QStringLiteral("my"));
        task.coord = {1.0, 2.0};
        model.setTasks({task});
        QCOMPARE(role(&model, 0, "distance").toString(), QStringLiteral("-"));
        QCOMPARE(role(&model, 0, "distanceNumeric").toInt(), 0);
    }

    void statusComesFromTheTaskCounters()
    {
        ListsFixture fixture(&m_database);
        // Stored for task 5 before the states are initialised, so that they are there to be read.
        // The first two numbers come back below as 1 done out of 4 in total.
        QVERIFY(fixture.tasks.saveTaskStates({{VertexKey(5, 0), VertexState(1, 4, 0, 0)}}));
        fixture.taskStates.initialise();
        ShownTasks model(&fixture.taskLists, &fixture.info, &fixture.networkState, &fixture.taskStateModel,
                         fixture.positions.get());
        model.setTasks({cachedTask(5, QStringLiteral("my"))});
        // One of four done gives "in progress". A task with no stored state gets the cloud wording
        // checked in the data table.
        QCOMPARE(role(&model, 0, "status").toString(), QStringLiteral("В процессе"));
        QCOMPARE(invoke(&fixture.taskStateModel, "taskDoneCount", {5}).toInt(), 1);
        QCOMPARE(invoke(&fixture.taskStateModel, "taskTotalCount", {5}).toInt(), 4);
        // Task 6 has no counters, and asking for them gives 0 instead of failing.
        QCOMPARE(invoke(&fixture.taskStateModel, "taskTotalCount", {6}).toInt(), 0);
    }

    void listTypesReadTheirKindsFromTheCache()
    {
        ListsFixture fixture(&m_database);
        // One task per kind, with ids in order, so the ids in the result tell which kinds a list
        // type accepts.
        QVERIFY(fixture.tasks.saveTasks({cachedTask(1, QStringLiteral("new")), cachedTask(2, QStringLiteral("my")),
                                         cachedTask(3, QStringLiteral("executed")),
                                         cachedTask(4, QStringLiteral("TYPE_TESTS_NEW")),
                                         cachedTask(5, QStringLiteral("in_progress"))}));
        auto model = taskListModel(fixture);
        invoke(model.get(), "update");
        // No type has been set yet: the model starts on the inspector's own tasks, which take in
        // the my, executed and in_progress kinds.
        QCOMPARE(column(model.get(), "executionId"), (QVariantList{2, 3, 5}));

        QSignalSpy typeChanged(model.get(), &BaseTaskListModel::taskTypeChanged);
        // Choosing the type that is already active must not announce a change, or listeners would
        // react to nothing.
        invoke(model.get(), "setActiveTaskType", {int(BaseTaskListModel::MyTasks)});
        QCOMPARE(typeChanged.count(), 0);
        invoke(model.get(), "setActiveTaskType", {int(BaseTaskListModel::Unallocated)});
        QCOMPARE(typeChanged.count(), 1);
        QCOMPARE(typeChanged.at(0).at(0).toBool(), true);
        // The test loads again explicitly after the type change. The unallocated list then holds
        // the two "new" kinds, tasks 1 and 4, and both are flagged as new.
        invoke(model.get(), "update");
        QCOMPARE(column(model.get(), "executionId"), (QVariantList{1, 4}));
        QCOMPARE(column(model.get(), "isNewTask"), (QVariantList{true, true}));
    }

    void removingByTaskNumberDropsThatRow()
    {
        ListsFixture fixture(&m_database);
        QVERIFY(fixture.tasks.saveTasks({cachedTask(41, QStringLiteral("my")), cachedTask(42, QStringLiteral("my"))}));
        auto model = taskListModel(fixture);
        invoke(model.get(), "update");
        QSignalSpy removed(model.get(), &BaseTaskListModel::taskRemoved);
        // Checks that the task leaves by a row removal, which lets a view keep its other rows and
        // scroll place, where a full reset would not.
        QSignalSpy rowsRemoved(model.get(), &QAbstractItemModel::rowsRemoved);

        // The argument is the number as displayed, with its sign, and not the bare id. A number
        // that matches no row changes nothing and emits nothing.
        invoke(model.get(), "removeTaskById", {QStringLiteral("№ 43")});
        QCOMPARE(removed.count(), 0);
        invoke(model.get(), "removeTaskById", {QStringLiteral("№ 42")});
        QCOMPARE(removed.count(), 1);
        QCOMPARE(rowsRemoved.count(), 1);
        QCOMPARE(column(model.get(), "executionId"), QVariantList{41});
    }

    void dimensionsAreReadForTheTaskLookedUp()
    {
        ListsFixture fixture(&m_database);
        TaskItem task = cachedTask(7, QStringLiteral("my"));
        task.dimensions = {DimensionItem(1, 2, QStringLiteral("Район"), QStringLiteral("list"), 3,
                                         QStringLiteral("Северный"), 4)};
        QVERIFY(fixture.tasks.saveTasks({task}));
        auto model = taskListModel(fixture);

        // Before any lookup, and past the end, the getters warn and give empty values.
        MessageCatcher catcher;
        // The index getters read from the task chosen by the latest size call, so before any such
        // call even index 0 has nothing behind it.
        QCOMPARE(invoke(model.get(), "dimensionValue", {0}).toString(), QString());
        invoke(model.get(), "update");
        // The size call does two jobs: it returns the count and selects the task whose entries the
        // label and value getters then read. It takes the displayed number here and a plain id
        // below.
        QCOMPARE(invoke(model.get(), "dimensionSize", {QStringLiteral("№ 7")}).toInt(), 1);
        QCOMPARE(invoke(model.get(), "dimensionLabel", {0}).toString(), QStringLiteral("Район"));
        QCOMPARE(invoke(model.get(), "dimensionValue", {0}).toString(), QStringLiteral("Северный"));
        // One entry means index 0 is the only valid one, so index 1 is already past the end.
        QCOMPARE(invoke(model.get(), "dimensionLabel", {1}).toString(), QString());
        QCOMPARE(invoke(model.get(), "measuresSize", {7}).toInt(), 0);
        QCOMPARE(invoke(model.get(), "measuresLabel", {0}).toString(), QString());
        QCOMPARE(invoke(model.get(), "dimensionSize", {99}).toInt(), 0);
        // The three warnings are the value read before any lookup, the label at index 1 and the
        // measure label at index 0 of an empty list. Size calls add none, even for the unknown
        // task 99.
        QCOMPARE(catcher.count(QtWarningMsg), 3);
    }

    void markerListShowsItsMarkersTasksInCacheOrder()
    {
        ListsFixture fixture(&m_database);
        // The last argument is the marker: tasks 1 and 3 belong to marker 7, task 2 to marker 3.
        QVERIFY(fixture.tasks.saveTasks({cachedTask(1, QStringLiteral("my"), 7), cachedTask(2, QStringLiteral("my"), 3),
                                         cachedTask(3, QStringLiteral("my"), 7)}));
        TaskListByMarkerModel model(&fixture.taskLists, &fixture.info, &fixture.networkState,
                                    &fixture.taskStateModel, fixture.positions.get());
        // With no marker chosen the list stays empty; it does not fall back to showing all tasks.
        invoke(&model, "update");
        QCOMPARE(model.rowCount(), 0);

        invoke(&model, "setMarkerId", {7});
        invoke(&model, "update");
        QCOMPARE(column(&model, "executionId"), (QVariantList{1, 3}));

        // Forcing the type reloads, even to the same type.
        invoke(&model, "setMarkerId", {3});
        invoke(&model, "setActiveTaskTypeForce", {int(BaseTaskListModel::MyTasks)});
        QCOMPARE(column(&model, "executionId"), QVariantList{2});
    }

    void emptyCompletedListAsksTheServerOnce()
    {
        ListsFixture fixture(&m_database);
        fixture.replyFilters(filterSetReply());
        fixture.replyTasks(noTasks);
        QVERIFY(fixture.tasks.saveTasks({cachedTask(2, QStringLiteral("my"))}));
        auto model = taskListModel(fixture);
        invoke(model.get(), "setActiveTaskType", {int(BaseTaskListModel::CompletedTasks)});
        // Created after the type is set, so it counts only the resets caused by the update that
        // follows.
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);

        invoke(model.get(), "update");
        // Checked right after the call, without waiting: the request has begun, and the empty list
        // is not shown while the answer is pending.
        QCOMPARE(fixture.events, QStringList{"busy"});
        QCOMPARE(reset.count(), 0);
        TRY_COMPARE(fixture.events, (QStringList{"busy", "idle"}));
        // Keeps the event loop running long enough for a second request to show up. The answer is
        // empty too, so a model that asked whenever its list was empty would go on asking forever.
        QTest::qWait(200);
        QCOMPARE(fixture.completedTaskRequests(), 1);
        QCOMPARE(fixture.events, (QStringList{"busy", "idle"}));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model->rowCount(), 0);
    }

    void emptyCompletedListOfflineIsShownEmpty()
    {
        // Created before the fixture, so the offline state is already there when the network state
        // object starts watching.
        FakeConnman connman(QStringLiteral("offline"));
        ListsFixture fixture(&m_database);
        connman.settle();
        QVERIFY(!fixture.networkState.isNetworkAvailable());
        QVERIFY(fixture.tasks.saveTasks({cachedTask(2, QStringLiteral("my"))}));
        auto model = taskListModel(fixture);
        invoke(model.get(), "update");
        // Starts from a filled list, so the later count of 0 proves that the offline update really
        // replaced the rows.
        QCOMPARE(model->rowCount(), 1);
        invoke(model.get(), "setActiveTaskType", {int(BaseTaskListModel::CompletedTasks)});
        invoke(model.get(), "update");
        QCOMPARE(model->rowCount(), 0);
        // Offline, the empty list is final: no busy level is opened, so nothing is left waiting to
        // be closed, and no request is sent.
        QVERIFY(fixture.events.isEmpty());
        QCOMPARE(fixture.taskRequests(), 0);
    }

    void refreshFailureClosesTheBusyLevelThenShowsTheText()
    {
        ListsFixture fixture(&m_database);
        fixture.replyFilters(filterSetReply());
        fixture.replyTasks(R"({"message":"Сервер недоступен"})", 500);
        QVERIFY(fixture.tasks.saveTasks({cachedTask(2, QStringLiteral("my"))}));
        auto model = taskListModel(fixture);
        invoke(model.get(), "update");

        invoke(model.get(), "refreshTasks");
        TRY_COMPARE(fixture.events.size(), 3);
        // The order matters: the busy level closes before the message arrives, so the text is not
        // shown under a busy indicator.
        QCOMPARE(fixture.events.mid(0, 2), (QStringList{"busy", "idle"}));
        // The prefix "message: " is 9 characters long, so a longer entry means the text itself is
        // not empty.
        QVERIFY2(fixture.events.at(2).startsWith("message: ") && fixture.events.at(2).size() > 9,
                 qPrintable(fixture.events.at(2)));
        // The failure in the first stage ends the refresh, so the completed tasks are never
        // requested, and the row loaded earlier stays on show.
        QCOMPARE(fixture.completedTaskRequests(), 0);
        QCOMPARE(model->rowCount(), 1);
    }

    void refreshLoadsTheMapThenTheCompletedTasks()
    {
        ListsFixture fixture(&m_database);
        fixture.replyFilters(filterSetReply());
        fixture.replyTasks(R"({"executions_assigned":[{"id":1,"coord":[55.0,37.0],"tasks":[{"execution_id":30}]}]})");
        auto model = taskListModel(fixture);
        invoke(model.get(), "refreshTasks");
        // Two loads run one after the other, yet they share a single busy and idle pair. The rows
        // are then read without calling update, since the refresh reloads the list itself.
        TRY_COMPARE(fixture.events, (QStringList{"busy", "idle"}));
        QCOMPARE(fixture.completedTaskRequests(), 1);
        // The same reply stored the task as the inspector's and then as completed.
        QCOMPARE(column(model.get(), "executionId"), QVariantList{30});
    }

    void mapRefreshWaitsForAFarEnoughMove()
    {
        ListsFixture fixture(&m_database);
        fixture.replyFilters(filterSetReply());
        fixture.replyTasks(noTasks);
        fixture.mapPosition.setLastLocation({0.0, 0.0, 1.0});
        OpenedTasksLoadingModel model(fixture.progress.get(), &fixture.mapPosition, &fixture.info);
        QSignalSpy complete(&model, &OpenedTasksLoadingModel::onRefreshComplete);
        QSignalSpy failed(&model, &OpenedTasksLoadingModel::onRefreshError);
        // Writes into the same list as busy and idle, so the order between them can be compared.
        // The lambda holds a reference to the fixture, which is safe to use because the model,
        // declared later, is destroyed first.
        connect(&model, &OpenedTasksLoadingModel::onRefreshComplete, [&fixture] { fixture.events << "complete"; });

        // Arguments are latitude, longitude and zoom. Moving 0.03 degrees and changing the zoom by
        // 0.5 is still too little, so the call only opens and closes the busy level, with no
        // request and no completion or error signal.
        invoke(&model, "refresh", {0.03, 0.0, 1.5});
        QCOMPARE(fixture.events, (QStringList{"busy", "idle"}));
        QTest::qWait(100);
        QCOMPARE(fixture.taskRequests(), 0);
        QCOMPARE(complete.count() + failed.count(), 0);

        fixture.events.clear();
        // At an unchanged zoom, 0.031 degrees is just enough to load. The pair 0.03 and 0.031
        // encloses the limit for this zoom, so a change to it is likely to break one of the two
        // checks.
        invoke(&model, "refresh", {0.031, 0.0, 1.0});
        TRY_COMPARE(complete.count(), 1);
        QCOMPARE(fixture.events, (QStringList{"busy", "idle", "complete"}));
        // The place is the map's last one once its tasks are stored.
        QSettings stored(fixture.client.transport.settings.dir.filePath(QStringLiteral("user.ini")),
                         QSettings::IniFormat);
        stored.beginGroup(QStringLiteral("agent"));
        QCOMPARE(stored.value(QStringLiteral("latitude")).toDouble(), 0.031);
        QCOMPARE(stored.value(QStringLiteral("zoom")).toDouble(), 1.0);
        QCOMPARE(fixture.taskRequests(), 1);

        // Forced, the same place is asked for again.
        invoke(&model, "refresh", {0.031, 0.0, 1.0, true});
        // The distance from the stored place is now 0, which would be skipped like the small move
        // above if the fourth argument did not force it.
        TRY_COMPARE(complete.count(), 2);
        QCOMPARE(fixture.taskRequests(), 2);
    }

    void mapRefreshFailureGoesToThePageOnly()
    {
        ListsFixture fixture(&m_database);
        fixture.replyFilters(filterSetReply());
        fixture.replyTasks(R"({"message":"Нет доступа"})", 500);
        OpenedTasksLoadingModel model(fixture.progress.get(), &fixture.mapPosition, &fixture.info);
        QSignalSpy failed(&model, &OpenedTasksLoadingModel::onRefreshError);
        invoke(&model, "refresh", {10.0, 10.0, 5.0, false, true});
        TRY_COMPARE(failed.count(), 1);
        // The error text travels with the model's own signal. The events below hold no message
        // entry, so the page is the one that has to show it.
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        QCOMPARE(fixture.events, (QStringList{"busy", "idle"}));
    }

    // Every step of the refresh that fails leaves the map's last place as it was, so that the map asks again at
    // the place it stands on (without being forced) once the server answers.
    void aFailedMapRefreshIsTriedAgainAtTheSamePlace_data()
    {
        // Each row breaks one step of the refresh: the filters come first, then the tasks. The
        // remaining step gets its normal reply.
        QTest::addColumn<QString>("failingPath");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        const QString filters = QStringLiteral("/api/v1/actor/filters");
        const QString tasks = QStringLiteral("/api/v1/actor/executions");
        QTest::newRow("filters 404") << filters << 404 << QByteArray(R"({"message":"Нет"})");
        QTest::newRow("filters 500") << filters << 500 << QByteArray();
        QTest::newRow("tasks 403") << tasks << 403 << QByteArray(R"({"message":"Нет доступа"})");
        QTest::newRow("tasks 502") << tasks << 502 << QByteArray("<html>bad gateway</html>");
        // The status is a success but the JSON is cut off, so the failure comes from reading the
        // body and not from the status code.
        QTest::newRow("tasks unreadable") << tasks << 200 << QByteArray("{\"executions_available\":");
    }

    void aFailedMapRefreshIsTriedAgainAtTheSamePlace()
    {
        QFETCH(QString, failingPath);
        QFETCH(int, status);
        QFETCH(QByteArray, body);

        ListsFixture fixture(&m_database);
        fixture.replyFilters(filterSetReply());
        fixture.replyTasks(noTasks);
        fixture.mapPosition.setLastLocation({0.0, 0.0, 1.0});
        // Replies are matched by method as well as path: filters are fetched with GET, while tasks
        // are requested with POST.
        const QString method = failingPath.endsWith(QLatin1String("filters")) ? QStringLiteral("GET")
                                                                               : QStringLiteral("POST");
        TestHttpServer::Reply failure;
        failure.status = status;
        failure.body = body;
        // Applies to one request only. The normal replies set above answer from then on, which is
        // what lets the second refresh succeed.
        fixture.server().setNextReply(method, failingPath, failure);
        OpenedTasksLoadingModel model(fixture.progress.get(), &fixture.mapPosition, &fixture.info);
        QSignalSpy complete(&model, &OpenedTasksLoadingModel::onRefreshComplete);
        QSignalSpy failed(&model, &OpenedTasksLoadingModel::onRefreshError);

        invoke(&model, "refresh", {10.0, 20.0, 5.0});
        TRY_COMPARE(failed.count(), 1);
        QCOMPARE(complete.count(), 0);
        // Still the starting place. Had the new one been kept despite the failure, the next call
        // would see no movement and be skipped.
        QCOMPARE(fixture.mapPosition.lastLocation(), (ITasksProgressListInteractor::Location{0.0, 0.0, 1.0}));

        // The same place again: asked, since nothing of it was stored.
        const int asked = fixture.server().requests(method, failingPath).size();
        // Same arguments and no force, so only the unchanged last place makes this call send
        // requests. The failing step is then asked exactly once more, and the new place is kept
        // after it succeeds.
        invoke(&model, "refresh", {10.0, 20.0, 5.0});
        TRY_COMPARE(complete.count(), 1);
        QCOMPARE(fixture.server().requests(method, failingPath).size(), asked + 1);
        QCOMPARE(fixture.mapPosition.lastLocation(), (ITasksProgressListInteractor::Location{10.0, 20.0, 5.0}));
        // Counted over both the failed and the successful refresh: an extra busy would leave the
        // page blocked.
        QCOMPARE(fixture.events.count(QStringLiteral("busy")), fixture.events.count(QStringLiteral("idle")));
    }
};

TELVARION_TEST(TaskListModelsTest)

#include "TaskListModelsTest.moc"
