/*
 * Tests planning of tasks: saving a plan, listing tasks without one, filling events from cached
 * tasks and grouping them by day. Saving goes to the server first and changes the cached task just
 * when the server accepts, while completing and grouping events work on local data alone.
 * PlanningFixture wires the interactor to a local HTTP server and a fresh database, and the tests
 * put tasks into the cache through the repository and read them back through the storage facade.
 */
#include "../storage/DatabaseFixture.h"
#include "FakeDBusService.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "interactors/tasks/PlanningInteractor.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/StateDataRepository.h"
#include "storage/repositories/TaskRepository.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// A time of 0 leaves the optional field unset, which is how a task without a plan looks in the
// cache. It does not store the number 0.
TaskItem cachedTask(int executionId, const QString &type, qint64 plannedStart = 0, qint64 plannedFinish = 0)
{
    TaskItem task;
    task.executionId = executionId;
    task.type = type;
    task.name = QStringLiteral("task %1").arg(executionId);
    if (plannedStart != 0)
        task.plannedStartTime = plannedStart;
    if (plannedFinish != 0)
        task.plannedFinishTime = plannedFinish;
    return task;
}

// Defaults describe an event tied to no task and without a start, as the holidays below need;
// execution id 0 stands for no task here.
EventItem plannedEvent(int id, const QString &type, const QString &title, int executionId = 0,
                const boost::optional<qint64> &plannedStart = boost::none)
{
    EventItem item;
    item.id = id;
    item.type = type;
    item.title = title;
    item.executionId = executionId;
    item.plannedStartTime = plannedStart;
    return item;
}

// Built in local time, so the calendar day is the one given whatever time zone the machine uses.
// Noon keeps the moment well away from midnight, where a small shift would change the day.
qint64 localNoon(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0)).toMSecsSinceEpoch();
}

/** The planning use cases over the real REST client, the storage facade and a fresh database. */
struct PlanningFixture
{
    RestClient client;
    DatabaseManager database;
    StateDataRepository states{&database};
    LocalStorage storage{&database, &states};
    TaskRepository tasks{&database};
    PlanningInteractor interactor{&storage, client.repository.get(), client.transport.settings.store.get()};

    // Runs after the members are built and before the test body, so each fixture starts with empty
    // tables.
    PlanningFixture() { DatabaseFixture::freshDatabase(); }
};

} // namespace

class PlanningInteractorTest : public QObject
{
    Q_OBJECT

private slots:
    // Requests load Qt's bearer plugins, which connect to the system bus: that must be the private
    // bus of this executable, which a process can choose only before its first connection.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void savedPlanReachesServerAndCache_data()
    {
        QTest::addColumn<int>("executionId");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("finish");
        QTest::addColumn<int>("status");

        // Zeros are the request to remove a plan: they are sent to the server as 0, but in the
        // cache they become unset fields.
        QTest::newRow("plan removed") << 12 << qint64(0) << qint64(0) << 200;
        QTest::newRow("new plan") << 12 << qint64(5000) << qint64(9000) << 200;
        // The cached plan must survive a refusal, or the device would show times the server does
        // not have.
        QTest::newRow("refused") << 12 << qint64(5000) << qint64(9000) << 500;
        // The server accepts a plan for 13 while the cache holds just 12, so the call succeeds
        // without a local row to update.
        QTest::newRow("task not cached") << 13 << qint64(5000) << qint64(9000) << 200;
    }

    void savedPlanReachesServerAndCache()
    {
        QFETCH(int, executionId);
        QFETCH(qint64, start);
        QFETCH(qint64, finish);
        QFETCH(int, status);
        PlanningFixture fixture;
        // The old plan of 1000 to 2000 differs from the new times, so an unchanged row can be told
        // from an updated one.
        QVERIFY(fixture.tasks.saveTasks({cachedTask(12, QStringLiteral("my"), 1000, 2000)}));
        const QString path = QStringLiteral("/api/v1/executions/%1/plan").arg(executionId);
        fixture.client.transport.server.setReply(QStringLiteral("POST"), path, status,
                                                 status == 200 ? QByteArray("{}") : QByteArray(R"({"message":"Нет"})"));

        QString message;
        QVERIFY(settles([&](auto done, auto error) {
            fixture.interactor.savePlannedTask(executionId, start, finish, done, error);
        }, &message));

        const TestHttpServer::Request request = fixture.client.transport.server.lastRequest();
        QCOMPARE(request.path, path);
        // Both keys must be there in each row; for a removed plan the body is start 0 and finish
        // 0, not an empty object.
        QCOMPARE(QJsonDocument::fromJson(request.body).object(),
                 QJsonObject({{QStringLiteral("start"), start}, {QStringLiteral("finish"), finish}}));
        // An empty message means the success callback ended the call; a refusal passes the
        // server's text on.
        QCOMPARE(message, status == 200 ? QString() : QStringLiteral("Нет"));

        const boost::optional<TaskItem> task = fixture.storage.findTaskItem(12);
        QVERIFY(task);
        // Just the first two rows may touch task 12. For example, "new plan" gives 5000 and 9000,
        // "plan removed" gives two unset fields, and the other two rows leave 1000 and 2000.
        const bool changed = executionId == 12 && status == 200;
        QCOMPARE(task->plannedStartTime, changed ? (start ? boost::make_optional(start) : boost::none)
                                                 : boost::make_optional(qint64(1000)));
        QCOMPARE(task->plannedFinishTime, changed ? (finish ? boost::make_optional(finish) : boost::none)
                                                  : boost::make_optional(qint64(2000)));
        // A task that was not cached is not made up.
        QVERIFY(!fixture.storage.findTaskItem(13));
    }

    void eventsTakeTheirCachedTask()
    {
        PlanningFixture fixture;
        TaskItem task = cachedTask(12, QStringLiteral("my"));
        task.name = QStringLiteral("Проверка склада");
        // The name, this time and the dimension are not part of the event made below, so finding
        // them there shows that they were copied from the cached task.
        task.deathTime = 777000;
        DimensionItem dimension;
        dimension.entityName = QStringLiteral("Район");
        task.dimensions = {dimension};
        QVERIFY(fixture.tasks.saveTasks({task}));

        // Five cases side by side: a cached task, a task missing from the cache, a holiday, and
        // both type names written with a capital letter. Types are compared with case, so the last
        // two pass through unchanged.
        const QList<EventItem> events = fixture.interactor.completeEvents({
            plannedEvent(1, QStringLiteral("execution"), QStringLiteral("server name"), 12),
            plannedEvent(2, QStringLiteral("execution"), QStringLiteral("not cached"), 99),
            plannedEvent(3, QStringLiteral("holiday"), QStringLiteral("Праздник")),
            plannedEvent(4, QStringLiteral("Holiday"), QStringLiteral("Праздник")),
            plannedEvent(5, QStringLiteral("Execution"), QStringLiteral("other case"), 12),
        });

        QStringList titles;
        for (const EventItem &item : events)
            titles.append(item.title);
        // Event 1 takes the cached name over the server's, and event 3 gets a fixed title. Event 2
        // keeps its own title for want of a task, and events 4 and 5 keep theirs although 5 points
        // to a cached one. The number and order of events do not change.
        QCOMPARE(titles, QStringList({"Проверка склада", "not cached", "Выходной", "Праздник", "other case"}));
        QCOMPARE(events.at(0).deathTime, boost::make_optional(qint64(777000)));
        QCOMPARE(events.at(0).dimensions.size(), 1);
        QCOMPARE(events.at(0).dimensions.first().entityName, QStringLiteral("Район"));
        // Without a cached task the field stays unset rather than becoming 0.
        QCOMPARE(events.at(1).deathTime, boost::optional<qint64>());
    }

    // The key is the day of the year without the year itself, so equal dates of different years
    // can share a group. No fixture is needed, as the grouping is a static function of its input.
    void eventsGroupByDayOfYear()
    {
        const QList<EventItem> events = {
            plannedEvent(1, QStringLiteral("execution"), QStringLiteral("a"), 1, localNoon(2021, 3, 1)),
            plannedEvent(2, QStringLiteral("execution"), QStringLiteral("no start"), 2),
            plannedEvent(3, QStringLiteral("holiday"), QStringLiteral("b"), 0, localNoon(2022, 3, 1)),
            plannedEvent(4, QStringLiteral("execution"), QStringLiteral("c"), 3, localNoon(2022, 12, 31)),
        };

        const PlanningInteractor::EventsByDay days = PlanningInteractor::eventsByDay(events);

        // Just days 60 and 365 exist: the event without a start is left out and gets no key of its
        // own.
        QCOMPARE(days.keys().size(), 2);
        // 1 March is day 31 + 28 + 1 = 60 in both 2021 and 2022, neither being a leap year. The
        // two events meet there in the order they were given.
        QCOMPARE(days.value(60).size(), 2);
        QCOMPARE(days.value(60).at(0).id, 1);
        QCOMPARE(days.value(60).at(1).id, 3);
        // 31 December of a year with 365 days. In a leap year it would be 366, so changing the
        // dates above changes these keys.
        QCOMPARE(days.value(365).first().id, 4);
    }

    void unplannedTasksInProgressFirst()
    {
        PlanningFixture fixture;
        // Task 3 has a full plan and task 5 is executed, so both are left out. Task 4 has a start
        // but no finish and still counts as unplanned.
        QVERIFY(fixture.tasks.saveTasks({
            cachedTask(1, QStringLiteral("my")),
            cachedTask(2, QStringLiteral("in_progress")),
            cachedTask(3, QStringLiteral("in_progress"), 1000, 2000),
            cachedTask(4, QStringLiteral("my"), 1000, 0),
            cachedTask(5, QStringLiteral("executed")),
        }));

        QList<int> ids;
        for (const TaskItem &task : fixture.interactor.getUnplannedTasks())
            ids.append(task.executionId);
        QCOMPARE(ids.first(), 2);
        // The task in progress must come first, but no order is promised among the rest. Sorting
        // from the second position makes 1, 4 comparable without hiding a wrong first entry.
        std::sort(ids.begin() + 1, ids.end());
        QCOMPARE(ids, QList<int>({2, 1, 4}));
    }

    void plannedEventsNeedASignedInUser()
    {
        PlanningFixture fixture;
        QString message;
        QVERIFY(settles([&](auto done, auto error) {
            // The date is an invalid QDateTime in both calls, so the sole difference between
            // failure and success is the stored user.
            fixture.interactor.getDaysWithTask(QDateTime(), [done](const PlanningInteractor::EventsByDay &) { done(); },
                                               error);
        }, &message));
        QCOMPARE(message, QStringLiteral("Данные пользователя не найдены"));
        // The missing user is noticed before anything is sent.
        QCOMPARE(fixture.client.transport.server.requestCount(), 0);

        // The user id is enough here: the name fields stay empty and the same call now goes out.
        QVERIFY(fixture.client.transport.settings.store->setAgentInfo(412, QStringLiteral("a@b.c"), QString(), QString()));
        fixture.client.transport.server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/events"), 200, "[]");
        // Emptied so that the text of the first call cannot be taken for an error of the second.
        message.clear();
        QVERIFY(settles([&](auto done, auto error) {
            fixture.interactor.getDaysWithTask(QDateTime(), [done](const PlanningInteractor::EventsByDay &) { done(); },
                                               error);
        }, &message));
        // An empty event list from the server is a success, not an error.
        QCOMPARE(message, QString());
        QCOMPARE(fixture.client.transport.server.lastRequest().path, QStringLiteral("/api/v1/events"));
    }
};

TELVARION_TEST(PlanningInteractorTest)
#include "PlanningInteractorTest.moc"
