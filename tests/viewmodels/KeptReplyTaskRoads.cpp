/*
 * Builds the test roads for the task card, its meeting, the activity pages and the photo upload.
 * Two base scenes carry the shared preparation: TaskCardScene shows task 42 on the card and the
 * details page, ActivityScene selects a card and lists its events. The scenes derived from them
 * add a press and, where needed, their own sign of success; the photo's scene uses the sending
 * fixture instead. The bodies of a road differ mainly in their identity, so the rows show whether
 * a reply is matched to what was asked.
 */
#include "ActivityFixture.h"
#include "EventWait.h"
#include "KeptReplyScenes.h"
#include "KeptReplySendingScene.h"
#include "MetaCall.h"

#include <QSignalSpy>

using MetaCall::invoke;

namespace {

const QString taskPath = QStringLiteral("/api/v1/actor/executions/42");
const QString cardPath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1");
const QString eventsPath = cardPath + QStringLiteral("/steps");
const QString firstEventStepsPath = cardPath + QStringLiteral("/events/e1/steps");

/** The execution reply of the task card's tests with its header's id written as given. */
QByteArray executionWithId(const QByteArray &id)
{
    // The substitution works on the exact text of the header, spaces included. replace() reports
    // nothing when there is no match, so a change in the layout of executionReply would leave the
    // id at 42 in each body and turn the refused rows usable.
    QByteArray reply(executionReply);
    reply.replace(R"("execution": {"id": 42,)", R"("execution": {"id": )" + id + ",");
    return reply;
}

// The name differs from the "task 42" loaded at preparation, so a reply applied despite a bad id
// shows up in page().
QByteArray taskWithId(const QByteArray &id)
{
    return R"({"execution_id":)" + id + R"(,"name":"Новое имя","task_type":"Button"})";
}

/** Task 42 of the given list type shown on the card and on the details page, as refreshed from the server. */
class TaskCardScene : public ReplyRoadScene
{
public:
    explicit TaskCardScene(const QString &type)
        : m_fixture(std::make_unique<TaskCardFixture>())
    {
        TaskCardFixture &f = *m_fixture;
        f.store(storedTask(42, type));
        f.server().setReply(QStringLiteral("GET"), taskPath, 200, R"({"execution_id":42,"name":"task 42"})");
        step(invoke(&f.taskModel, "selectTask", {42}).toBool());
        QSignalSpy ready(&f.detailsModel, &TaskDetailsViewModel::readyToLoad);
        invoke(&f.detailsModel, "loadTaskFromTaskModel");
        // The spy exists before the call, so a signal sent during it is kept. wait() only sees
        // signals that come after it starts, hence the look at count() as well.
        step(ready.wait(EventWait::limitMs) || ready.count() > 0);
        // The work begun by the preparation has to end before the counters are connected; a late
        // signal would otherwise be taken for the outcome of the press.
        step(QTest::qWaitFor([&f] { return f.busyBalanced(); }, EventWait::limitMs));
        watch(&f.info);
        QObject::connect(&f.router, &GlobalRouter::push, [this](const QString &) { ++m_successes; });
        // A pushed page and a changed task type both count. A usable row asks only for more than
        // 0, so it does not matter if both come.
        QObject::connect(&f.detailsModel, &TaskDetailsViewModel::taskTypeChanged, [this] { ++m_successes; });
    }

    TestHttpServer &server() override { return m_fixture->server(); }
    QString settingsFile() const override { return m_fixture->settings()->userFilePath(); }
    int successes() const override { return m_successes; }
    QString page() const override
    {
        return QStringList{ReplyRoadSnapshots::object(&m_fixture->detailsModel),
                           invoke(&m_fixture->taskModel, "taskName").toString(), m_fixture->context.taskType()}
            .join(QLatin1Char('\n'));
    }

protected:
    std::unique_ptr<TaskCardFixture> m_fixture;

private:
    int m_successes = 0;
};

/** The card's button: a new task is taken, a completed one downloaded; either opens once stored. */
class ExecuteScene : public TaskCardScene
{
public:
    using TaskCardScene::TaskCardScene;
    void press() override { invoke(&m_fixture->detailsModel, "onClickedExecuteButton"); }
};

// Asks again for a completed task. The preparation uses taskPath too, which is why the row waits
// for the number of its requests to grow rather than for a first one.
class ReloadTaskScene : public TaskCardScene
{
public:
    ReloadTaskScene()
        : TaskCardScene(QStringLiteral("executed"))
    {
    }
    void press() override { invoke(&m_fixture->detailsModel, "loadTaskById"); }
};

class NotifiedTaskScene : public TaskCardScene
{
public:
    NotifiedTaskScene()
        : TaskCardScene(QStringLiteral("executed"))
    {
    }
    void press() override { invoke(&m_fixture->detailsModel, "loadTaskByIdAndOpenIt", {42}); }
};

/** Task 42 selected on the card, whose meeting the inspector answers or proposes a time for. */
class MeetingScene : public TaskCardScene
{
public:
    explicit MeetingScene(bool answer)
        : TaskCardScene(QStringLiteral("my"))
        , m_answer(answer)
    {
        QObject::connect(&m_fixture->info, &InfoConnectionsModel::showMessage,
                         [this](const QString &, InfoConnectionsModel::MessageType type) {
                             m_told += type == InfoConnectionsModel::INFO ? 1 : 0;
                         });
    }

    void press() override
    {
        // Answering leads to the PUT road of the meeting plan, proposing a time to the POST road.
        // The two share one path, so the method alone tells them apart.
        if (m_answer)
            invoke(&m_fixture->taskModel, "meetingPlanAccept");
        else
            invoke(&m_fixture->taskModel, "suggestVksMeetingPlan", {QStringLiteral("05.03.2025"), QStringLiteral("9:30")});
    }
    // Replaces the base's counter: a pushed page or a new task type is no success for a meeting,
    // only an INFO message is.
    int successes() const override { return m_told; }
    QString page() const override
    {
        // The base's page is called by its qualified name; a plain page() would call this override
        // without end. The start time and the request flag are added because a meeting's reply
        // could change them.
        return QStringList{TaskCardScene::page(), invoke(&m_fixture->taskModel, "startTimeStr").toString(),
                           invoke(&m_fixture->taskModel, "isRequestedVksNewTime").toString()}
            .join(QLatin1Char('\n'));
    }

private:
    bool m_answer;
    int m_told = 0;
};

/** Card "A1" of activity type 4 selected, with its events "e1" and "e2" listed. */
class ActivityScene : public ReplyRoadScene
{
public:
    ActivityScene()
        : m_fixture(std::make_unique<ActivityFixture>())
    {
        // The events belong to the selected card, so the selection comes first. "e1" stands at
        // index 0 of the list, which SaveStepsScene relies on.
        m_fixture->select(R"({"name":"Проверка"})");
        step(m_fixture->loadEvents(R"({"events":{"subservice_id":"s1","subservice_guid":"sg","appeal_id":"A1",
            "events":[{"id":"e1","name":"Первое","download_available":true,"execution_id":"x1"},
                      {"id":"e2","name":"Второе","download_available":true,"execution_id":"x2"}]}})"));
        step(QTest::qWaitFor([this] { return m_fixture->busyBalanced(); }, EventWait::limitMs));
        watch(&m_fixture->info);
    }

    TestHttpServer &server() override { return m_fixture->server(); }
    QString settingsFile() const override { return m_fixture->settings()->userFilePath(); }
    QString page() const override { return ReplyRoadSnapshots::object(&m_fixture->model); }

protected:
    std::unique_ptr<ActivityFixture> m_fixture;
};

class CardScene : public ActivityScene
{
public:
    CardScene()
    {
        // Connected after the base has selected the card, so that selection is not counted as a
        // success of the refresh.
        QObject::connect(&m_fixture->model, &ActivityModel::selectedObjectIndexChanged, [this] { ++m_shown; });
    }
    void press() override { invoke(&m_fixture->model, "refreshActivityCard"); }
    int successes() const override { return m_shown; }

private:
    int m_shown = 0;
};

class SaveStepsScene : public ActivityScene
{
public:
    SaveStepsScene()
    {
        QObject::connect(&m_fixture->model, &ActivityModel::activityEventListChanged, [this] { ++m_listed; });
    }
    // Index 0 is "e1", the event named in firstEventStepsPath; another index would mean another
    // event, and the row would wait for its request in vain.
    void press() override { invoke(&m_fixture->model, "saveEventTasks", {0}); }
    int successes() const override { return m_listed; }

private:
    int m_listed = 0;
};

class EventsScene : public ActivityScene
{
public:
    EventsScene()
    {
        QObject::connect(&m_fixture->model, &ActivityModel::loadEventListInfo, [this] { ++m_listed; });
    }
    void press() override { invoke(&m_fixture->model, "refreshActivityEvents"); }
    int successes() const override { return m_listed; }

private:
    int m_listed = 0;
};

/** Task 42 answered with a photo not yet uploaded, ready to send from its execution screen. */
class PhotoUploadScene : public ExecutionSendingScene
{
public:
    PhotoUploadScene()
    {
        m_fixture->storeReady(42, QStringLiteral("OUR_TASKS"), SendingFixture::withPhoto(42));
        m_fixture->takePhoto(42);
        m_fixture->accept(42);
        // The press must find one photo still to upload; without it there would be nothing to send
        // to the images path.
        step(m_fixture->pendingRows(42) == 1);
    }
};

// Only "id" varies, while "vask_id" stays "A1". A check that looked at the second alone would take
// a wrong body for the right card.
QByteArray cardWithId(const QByteArray &id)
{
    return R"({"id":)" + id + R"(,"vask_id":"A1","name":"Новое имя"})";
}

// Steps are identified by two ids, the appeal's and the event's, the latter under
// "active_task_id". Both are raw JSON, so a text brings its own quotes: "\"A1\"" gives
// "appeal_id":"A1".
QByteArray stepsNaming(const QByteArray &appeal, const QByteArray &event)
{
    return R"({"appeal_id":)" + appeal + R"(,"active_task_id":)" + event + R"(,"subservice_id":"s1"})";
}

QByteArray uploadWithId(const QByteArray &id)
{
    return R"({"id":)" + id + R"(,"url":"https://files.example/900","size":12})";
}

// The reply must name the task asked about in "execution_id" and also carry a usable "id" of its
// own. The default 5 keeps the second good while the first is varied.
QByteArray meetingOf(const QByteArray &executionId, const QByteArray &id = "5")
{
    return R"({"id":)" + id + R"(,"execution_id":)" + executionId
        + R"(,"status":"accepted","meeting_time":"2025-03-05T09:30:00+03:00"})";
}

// The one event here is "e3", while the scene has listed "e1" and "e2", so a usable reply brings a
// list unlike the one already shown.
QByteArray eventsOf(const QByteArray &appeal)
{
    return R"({"events":{"subservice_id":"s1","subservice_guid":"sg","appeal_id":)" + appeal
        + R"(,"events":[{"id":"e3","name":"Третье","download_available":true,"execution_id":"x3"}]}})";
}

} // namespace

// Task and execution ids are numbers, so their wrong type is the text "42". Appeals and events
// have text ids: there the wrong type is an object such as {"value":"A1"}, and the bare numbers 0
// and -1 are refused as well.
QList<ReplyRoad> taskReplyRoads()
{
    const QString taskFailure = QStringLiteral("Сервер не вернул задание: данные не изменены");
    // The activity pages tell every failed load with one text of their own; the reason goes to the log.
    const QString activityFailure = QStringLiteral("Не удалось загрузить события мероприятия");
    const QString meetingFailure = QStringLiteral("Сервер не вернул встречу: данные не изменены");
    const QString executionsPath = QStringLiteral("/api/v1/executions/42/questions");
    // A well-formed reply about 43 must fail just as a broken one does: taking it would answer a
    // request for 42 with another task's data.
    const QList<QPair<QByteArray, QByteArray>> anotherExecution{{"another execution", executionWithId("43")}};
    const QList<QPair<QByteArray, QByteArray>> anotherTask{{"another task", taskWithId("43")}};
    // getTaskShort stands here twice with the same bodies, once for the reload and once for the
    // notification; the scene and the variant text tell the two apart.
    return {
        {QStringLiteral("assignTask"), QStringLiteral("PUT"), taskPath + QStringLiteral("/assign"),
         executionWithId("42"), executionWithId("\"42\""), executionWithId("0"), executionWithId("-1"), taskFailure,
         made<ExecuteScene>(QStringLiteral("new")), anotherExecution},
        {QStringLiteral("getExecution"), QStringLiteral("GET"), executionsPath, executionWithId("42"),
         executionWithId("\"42\""), executionWithId("0"), executionWithId("-1"), taskFailure,
         made<ExecuteScene>(QStringLiteral("executed")), anotherExecution},
        {QStringLiteral("getTaskShort"), QStringLiteral("GET"), taskPath, taskWithId("42"), taskWithId("\"42\""),
         taskWithId("0"), taskWithId("-1"), taskFailure, made<ReloadTaskScene>(), anotherTask,
         QStringLiteral("the card reloaded")},
        {QStringLiteral("getTaskShort"), QStringLiteral("GET"), taskPath, taskWithId("42"), taskWithId("\"42\""),
         taskWithId("0"), taskWithId("-1"), taskFailure, made<NotifiedTaskScene>(), anotherTask,
         QStringLiteral("opened from a notification")},
        {QStringLiteral("getActivityCard"), QStringLiteral("GET"), cardPath, cardWithId("\"A1\""),
         cardWithId(R"({"value":"A1"})"), cardWithId("0"), cardWithId("-1"),
         activityFailure, made<CardScene>(),
         {{"another card", R"({"id":"A2","vask_id":"A2","name":"Другая"})"}}, {}, true},
        {QStringLiteral("getEventTasks"), QStringLiteral("GET"), firstEventStepsPath,
         stepsNaming("\"A1\"", "\"e1\""), stepsNaming(R"({"value":"A1"})", R"({"value":"e1"})"),
         stepsNaming("0", "0"), stepsNaming("-1", "-1"), activityFailure, made<SaveStepsScene>(),
         {{"another appeal", stepsNaming("\"A2\"", "\"e1\"")},
          {"another event", stepsNaming("\"A1\"", "\"e2\"")},
          {"without its event", R"({"appeal_id":"A1","subservice_id":"s1"})"}}, {}, true},
        {QStringLiteral("meetingPlanUpdate"), QStringLiteral("PUT"), QStringLiteral("/api/v1/executions/42/meeting_plan"),
         meetingOf("42"), meetingOf("\"42\""), meetingOf("0"), meetingOf("-1"), meetingFailure,
         made<MeetingScene>(true),
         {{"another execution's meeting", meetingOf("43")}, {"a meeting without its id", meetingOf("42", "0")}}},
        {QStringLiteral("meetingPlan"), QStringLiteral("POST"), QStringLiteral("/api/v1/executions/42/meeting_plan"),
         meetingOf("42"), meetingOf("\"42\""), meetingOf("0"), meetingOf("-1"), meetingFailure,
         made<MeetingScene>(false),
         {{"another execution's meeting", meetingOf("43")}, {"a meeting without its id", meetingOf("42", "-1")}}},
        {QStringLiteral("getActivityEvents"), QStringLiteral("GET"), eventsPath, eventsOf("\"A1\""),
         eventsOf(R"({"value":"A1"})"), eventsOf("0"), eventsOf("-1"),
         activityFailure, made<EventsScene>(),
         {{"another appeal's events", eventsOf("\"A2\"")}}, {}, true},
        // The id's text and the address's text share their end.
        {QStringLiteral("sendPhoto"), QStringLiteral("POST"), QStringLiteral("/api/v1/executions/42/images"),
         uploadWithId("900"), uploadWithId("\"900\""), uploadWithId("0"), uploadWithId("-1"),
         QStringLiteral("загруженного файла"), made<PhotoUploadScene>(),
         {{"another record", R"({"execution_id":42,"name":"task 42"})"},
          {"without an address", R"({"id":900,"size":12})"},
          {"an empty address", R"({"id":900,"url":" ","size":12})"},
          {"an address of the wrong type", R"({"id":900,"url":900,"size":12})"}}},
    };
}
