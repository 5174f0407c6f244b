/*
 * Builds the test roads for what the inspector's task list and task card ask of the server: tasks,
 * filters, rejection reasons, the refusal of a task and planned events. Small body builders paste
 * an id into a reply, so one shape serves both the scenes' preparation and the rows. The list and
 * card scenes load a known state first and start watching for messages only afterwards. A press
 * then repeats or follows up the request, and the page text, counters and messages show whether
 * the reply was taken.
 */
#include "EventWait.h"
#include "KeptReplyRoads.h"
#include "ListsFixture.h"
#include "MetaCall.h"
#include "SignedInInspector.h"
#include "TaskCardFixture.h"

#include "model/tasks/notifications/EventItem.h"
#include "viewmodels/lists/TaskListModel.h"

using MetaCall::invoke;

namespace {

const QString filtersPath = QStringLiteral("/api/v1/actor/filters");
const QString tasksPath = QStringLiteral("/api/v1/actor/executions");
const QString reasonsPath = QStringLiteral("/api/v1/executions/rejection_reasons");
const QString cancelPath = QStringLiteral("/api/v1/actor/executions/42/cancel");

// The id is raw JSON: 31 gives a number, "\"31\"" a text. It lands in a task nested under
// "executions_assigned", so a check of the outer object alone would not notice a bad one.
QByteArray tasksNaming(const QByteArray &executionId)
{
    return R"({"executions_assigned":[{"id":1,"coord":[55.0,37.0],"tasks":[{"execution_id":)" + executionId
        + R"(,"name":"Новое"}]}],"buttons_available":[]})";
}

QByteArray filtersNaming(const QByteArray &id)
{
    return R"({"filters":[],"global_filters":[{"id":)" + id
        + R"(,"name":"Важность","type":"list","values":[]}],"issue_type_filters":[]})";
}

QByteArray reasonsNaming(const QByteArray &id)
{
    return R"([{"id":)" + id + R"(,"name":"Другая причина","position":2,"comment_required":false}])";
}

// A refusal is identified by who made it: the id under test is "actor_id", not the task's.
QByteArray cancelNaming(const QByteArray &actorId)
{
    return R"({"actor_id":)" + actorId + R"(,"start_time":"","reserve_time":""})";
}

/**
 * The task list of the inspector with task 2 stored as hers, refreshed from the server: the filters
 * come first, then the map's tasks, then the completed ones.
 */
class TaskListScene : public ReplyRoadScene
{
public:
    TaskListScene()
        : m_fixture(&m_database)
    {
        // The stored state starts from filter 4 and task 30, while the usable rows bring filter 5
        // and task 31. A refused reply must leave the tables as this first refresh made them.
        m_fixture.replyFilters(filtersNaming("4"));
        m_fixture.replyTasks(tasksNaming("30"));
        step(m_fixture.tasks.saveTasks({cachedTask(2, QStringLiteral("my"))}));
        m_model.setClock(fixedClock(testNow()));
        invoke(&m_model, "update");
        // Refreshed once, so that the filters and tasks of a usable reply are stored before the press.
        invoke(&m_model, "refreshTasks");
        // The list is steady enough to compare only when this first refresh has ended. Exactly one
        // "idle" is awaited, and watching begins after it, so nothing from the preparation is
        // counted.
        step(QTest::qWaitFor([this] { return m_fixture.events.count(QStringLiteral("idle")) == 1; },
                             EventWait::limitMs));
        watch(&m_fixture.info);
        countQuietEnds(&m_fixture.info, &m_loaded);
    }

    TestHttpServer &server() override { return m_fixture.server(); }
    QString settingsFile() const override { return m_fixture.client.transport.settings.dir.filePath(QStringLiteral("user.ini")); }
    void press() override { invoke(&m_model, "refreshTasks"); }
    int successes() const override { return m_loaded; }
    QString page() const override { return ReplyRoadSnapshots::object(&m_model); }

private:
    // The order of these members matters: the fixture takes the database's address, and the model
    // takes pointers into the fixture. They are destroyed in reverse, so the model goes first.
    DatabaseManager m_database;
    ListsFixture m_fixture;
    TaskListModel m_model{&m_fixture.taskLists,         &m_fixture.info,         &m_fixture.networkState,
                          &m_fixture.taskStateModel,    m_fixture.positions.get(), m_fixture.progress.get(),
                          m_fixture.executed.get()};
    int m_loaded = 0;
};

/** Task 42, the inspector's own, selected on the card with the rejection reasons 1 and 2 loaded. */
class RejectionScene : public ReplyRoadScene
{
public:
    explicit RejectionScene(bool cancel)
        : m_cancel(cancel)
    {
        TaskCardFixture &f = m_fixture;
        f.store(storedTask(42, QStringLiteral("my")));
        f.server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/executions/42"), 200,
                            R"({"execution_id":42,"name":"task 42"})");
        f.server().setReply(QStringLiteral("GET"), reasonsPath, 200,
                            R"([{"id":1,"name":"Нет времени","position":1},{"id":2,"name":"Далеко","position":2}])");
        f.server().setReply(QStringLiteral("GET"), filtersPath, 200, filtersNaming("4"));
        f.server().setReply(QStringLiteral("POST"), tasksPath, 200, tasksNaming("30"));
        step(invoke(&f.taskModel, "selectTask", {42}).toBool());
        QObject::connect(&f.taskModel, &TaskModel::reasonPageReady, [this] { ++m_shown; });
        QObject::connect(&f.taskModel, &TaskModel::taskCancelledSuccessfully, [this] { ++m_shown; });
        invoke(&f.taskModel, "getRejectedReasons");
        step(QTest::qWaitFor([this] { return m_shown == 1; }, EventWait::limitMs));
        step(QTest::qWaitFor([&f] { return f.busyBalanced(); }, EventWait::limitMs));
        // Loading the reasons above has raised the counter to 1. Left there, it would fail the
        // refused rows, which expect 0, and let a usable row pass before its reply is handled.
        m_shown = 0;
        watch(&f.info);
    }

    TestHttpServer &server() override { return m_fixture.server(); }
    QString settingsFile() const override { return m_fixture.settings()->userFilePath(); }
    void press() override
    {
        if (m_cancel)
            invoke(&m_fixture.taskModel, "onCancelTaskButtonClicked", {QStringLiteral("Не успеваю"), 1});
        else
            invoke(&m_fixture.taskModel, "getRejectedReasons");
    }
    int successes() const override { return m_shown; }
    QString page() const override
    {
        // The reasons are read from the model one by one and joined, so the page text changes if a
        // refused reply clears or replaces the two loaded ones.
        QStringList reasons;
        const int count = invoke(&m_fixture.taskModel, "rejectedReasonsSize").toInt();
        for (int index = 0; index < count; ++index)
            reasons << invoke(&m_fixture.taskModel, "rejectedReasonString", {index}).toString();
        return QStringList{ReplyRoadSnapshots::object(&m_fixture.taskModel), reasons.join(QLatin1Char(','))}.join(
            QLatin1Char('\n'));
    }

private:
    bool m_cancel;
    mutable TaskCardFixture m_fixture;
    int m_shown = 0;
};

/**
 * The planned events of the signed-in inspector as the planning use case hands them on: the
 * calendar asks them only after a plan was sent, and reads nothing of them yet, so the scene holds
 * what it was given and tells the failure as a page would.
 */
class PlannedEventsScene : public ReplyRoadScene
{
public:
    PlannedEventsScene()
    {
        signInInspector(m_fixture.settings());
        watch(&m_fixture.info);
    }

    TestHttpServer &server() override { return m_fixture.server(); }
    QString settingsFile() const override { return m_fixture.settings()->userFilePath(); }
    void press() override
    {
        m_fixture.planning.getPlannedTasks(
            QDateTime::currentDateTime(),
            [this](const QList<EventItem> &events) {
                // The size goes to the page text, while m_listed counts the calls: an empty list
                // gives 0 events and still one success.
                m_events = events.size();
                ++m_listed;
            },
            [this](const QString &message) { m_fixture.info.showErrorMessageUi(message); });
    }
    int successes() const override { return m_listed; }
    QString page() const override { return QString::number(m_events); }

private:
    mutable TaskCardFixture m_fixture;
    // -1 stands for no list received, which keeps the page text apart from the "0" of an empty
    // list.
    int m_events = -1;
    int m_listed = 0;
};

// The arguments are copied into the lambda, because it runs after this call has returned, when a
// row asks for its scene.
template <typename Scene, typename... Arguments>
std::function<std::unique_ptr<ReplyRoadScene>()> made(Arguments... arguments)
{
    return [arguments...] { return std::unique_ptr<ReplyRoadScene>(new Scene(arguments...)); };
}

} // namespace

QList<ReplyRoad> taskListReplyRoads()
{
    const QString listFailure = QStringLiteral("Сервер не вернул список");
    // One entry without an id spoils the whole list: reason 3 beside an entry that has only a name
    // is expected to be refused, not taken in part.
    ReplyRoad reasons{QStringLiteral("getRejectionReasons"), QStringLiteral("GET"), reasonsPath, reasonsNaming("3"),
                      reasonsNaming("\"3\""), reasonsNaming("0"), reasonsNaming("-1"), listFailure,
                      made<RejectionScene>(false),
                      {{"another record", R"({"id":3,"name":"Другая причина"})"},
                       {"one usable, one without its id", R"([{"id":3,"name":"Другая"},{"name":"Без номера"}])"}}};
    // Having no reasons is a valid answer, so the "[]" row no longer expects listFailure but the
    // road's emptyListTold; where that text is empty, the row must succeed.
    reasons.emptyListAnswers = true;
    // The events' own form is not known, so what stands for their identity is each item being a record.
    ReplyRoad events{QStringLiteral("getEvents"), QStringLiteral("GET"), QStringLiteral("/api/v1/events"),
                     R"([{"id":1}])", R"(["1"])", "[0]", "[-1]", listFailure, made<PlannedEventsScene>(),
                     {{"another record", R"({"id":1})"}}};
    events.emptyListAnswers = true;
    // getTasks and getFilters press the same refresh. A row sets the reply of its own path only,
    // so the other request keeps the good reply from the scene's constructor and the error comes
    // from the request under test.
    return {
        {QStringLiteral("getTasks"), QStringLiteral("POST"), tasksPath, tasksNaming("31"), tasksNaming("\"31\""),
         tasksNaming("0"), tasksNaming("-1"), listFailure, made<TaskListScene>(),
         {{"another record", R"({"execution_id":31,"name":"Новое"})"},
          {"a list of the wrong type", R"({"executions_assigned":{"id":1},"buttons_available":[]})"},
          {"a task without its id", R"({"buttons_available":[{"name":"Без номера"}]})"}}},
        {QStringLiteral("getFilters"), QStringLiteral("GET"), filtersPath, filtersNaming("5"),
         filtersNaming("\"5\""), filtersNaming("0"), filtersNaming("-1"), listFailure, made<TaskListScene>(),
         {{"another record", R"({"id":5,"name":"Важность"})"},
          {"filters of the wrong type", R"({"filters":{"id":5},"issue_type_filters":[]})"}}},
        reasons,
        {QStringLiteral("cancelAssignedTask"), QStringLiteral("PUT"), cancelPath, cancelNaming("7"),
         cancelNaming("\"7\""), cancelNaming("0"), cancelNaming("-1"),
         QStringLiteral("Сервер не подтвердил отказ от задания"), made<RejectionScene>(true),
         {{"another record", R"({"execution_id":42,"name":"task 42"})"}}},
        events,
    };
}
