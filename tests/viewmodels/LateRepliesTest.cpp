/*
 * Runs one scenario over several dialogs, cards and lists: a page asks for one item, moves on to a
 * second, and then receives the first item's answer. Each scene derives from LateReplyScene and
 * sets up its own fixture, with a test server that holds the first answer back. The test body
 * drives them in a fixed order: ask, wait until the request has arrived, move on, note what is
 * shown, release the held answer, wait until the client has taken it in, and compare. The scene
 * then acts on the second item and checks where that request went. Data rows carry factories, so a
 * scene is built when its row runs and taken down before the next one.
 */
#include "ActivityFixture.h"
#include "EventWait.h"
#include "FakeConnman.h"
#include "FakeDBusService.h"
#include "InjunctionScreens.h"
#include "ListsFixture.h"
#include "MetaCall.h"
#include "NotificationsFixture.h"
#include "RequireWritten.h"
#include "TaskCardFixture.h"
#include "TestRegistry.h"

#include "network/BaseNetworkManager.h"
#include "viewmodels/lists/ActivitiesListModel.h"
#include "viewmodels/lists/OpenedTasksLoadingModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using MetaCall::column;
using MetaCall::invoke;

namespace {

const QString kGet = QStringLiteral("GET");
const QString kPost = QStringLiteral("POST");
const QString kPatch = QStringLiteral("PATCH");
// The group name under which the violation card lists documents not handed in yet. The violation
// scene passes it to the model together with an index, so the text has to match the model's own
// group name exactly.
const QString kNotSent = QStringLiteral("Не отправлено");

/** The access manager under a transport of the client, whose finished replies the scenes count. */
struct ManagerOf : BaseNetworkManager
{
    // Naming the member through the derived struct satisfies protected access, while the pointer
    // obtained has the base class's type. It can therefore be applied to a plain
    // BaseNetworkManager, which is never cast to ManagerOf.
    static QNetworkAccessManager &of(BaseNetworkManager &transport)
    {
        return (transport.*(&ManagerOf::manager))();
    }
};

/**
 * Counts the replies the client has taken in from its two transports: once the count has grown, whatever
 * the reply set going has run, since the page's callbacks hang on the same finished signal.
 */
struct AnsweredReplies
{
    // Grows by one for a finished reply of either transport, whether it succeeded or was refused.
    // The test compares it with an earlier reading, so its absolute value does not matter.
    int count = 0;
    // The connections end with this object: replies aborted while the scene is taken down count nothing.
    QObject context;

    // Needs a client that is already built, which is why the scenes declare this member after
    // their fixture. Members are destroyed in reverse order, so the connections end before the
    // client and its access managers go.
    explicit AnsweredReplies(RestClient &client)
    {
        // The casts give both pointers one type, without which the braced list could not be
        // deduced. Uploads go through a transport of their own, so counting just the first would
        // leave the test waiting for an uploaded photo's answer.
        for (BaseNetworkManager *transport : {static_cast<BaseNetworkManager *>(&client.transport.manager),
                                              static_cast<BaseNetworkManager *>(&client.uploads)}) {
            QObject::connect(&ManagerOf::of(*transport), &QNetworkAccessManager::finished, &context,
                             [this] { ++count; });
        }
    }
};

/**
 * One dialog or card of the table: the page asks for its first item and the server holds the answer; the page
 * moves on to a second item; the held answer then comes. What the page shows must stay, and what it does next
 * must go to the item it shows.
 */
struct LateReplyScene
{
    // The test deletes its scene through a pointer to this base, so the destructor has to be
    // virtual for the fixtures and servers in the derived scenes to be taken down.
    virtual ~LateReplyScene() = default;
    virtual TestHttpServer &server() = 0;
    // How many replies the client has finished so far. Read before the release and polled after
    // it, it tells the test when the held answer has been processed, which an unchanged screen
    // could not tell.
    virtual int answered() const = 0;
    /** Asks for the first item; the server holds the answer. */
    virtual void askForTheFirst() = 0;
    // True once the held request has reached the server. It is polled, so it must change nothing.
    // Scenes whose constructor already loaded a page over the same path expect a count of two here
    // instead of one.
    virtual bool firstAsked() = 0;
    /** The page shows the second item; its own answers are in. */
    virtual void moveOn() = 0;
    /** What the page shows, messages included. */
    virtual QStringList screen() = 0;
    /** Acts on the item on screen and checks where that went and what the first item kept. */
    virtual void actAndCheck() = 0;
};

using SceneFactory = std::function<std::unique_ptr<LateReplyScene>(DatabaseManager *)>;

// The search starts two days ahead, so the result lies two to eight days from today. On a
// Saturday, Monday is found at once, two days on; on a Sunday the search starts at Tuesday and
// ends at the Monday eight days on. The argument must be 1 to 7, or the loop does not end.
QDate nextWeekday(int dayOfWeek)
{
    QDate day = QDate::currentDate().addDays(2);
    while (day.dayOfWeek() != dayOfWeek)
        day = day.addDays(1);
    return day;
}

/** The planning dialog: a plan sent for task 7, whose calendar answer comes once task 8's dialog is open. */
struct PlanningScene : LateReplyScene
{
    // Declared first, so that the zone is in place before the fixture and the two dates are made
    // and is given back after them. The expected seconds below are computed from local times and
    // rely on it.
    FixedTimeZone zone;
    TaskCardFixture fixture;
    AnsweredReplies replies{fixture.client};
    // The two days are looked up separately, so Tuesday may come before Monday, as it does when
    // the test runs on a Sunday. Nothing in the scene depends on which comes first.
    const QDate monday = nextWeekday(Qt::Monday);
    const QDate tuesday = nextWeekday(Qt::Tuesday);

    // Both tasks are stored and both plans are accepted, so the calendar request that follows a
    // plan is the one that can arrive late.
    PlanningScene()
    {
        AgentData agent;
        agent.id = 5;
        agent.email = QStringLiteral("inspector@example.org");
        REQUIRE_WRITTEN(fixture.settings()->setAgent(agent));
        fixture.store(storedTask(7));
        fixture.store(storedTask(8));
        for (int id : {7, 8})
            fixture.server().setReply(kPost, QStringLiteral("/api/v1/executions/%1/plan").arg(id), 200, "{}");
        // The standing answer for the calendar. The one-time held answer set below is used up by
        // task 7's request, so the calendar request after task 8's plan gets this one at once.
        fixture.server().setReply(kGet, QStringLiteral("/api/v1/events"), 200, "[]");
        TestHttpServer::Reply held;
        held.body = "[]";
        held.held = true;
        fixture.server().setNextReply(kGet, QStringLiteral("/api/v1/events"), held);
    }

    TestHttpServer &server() override { return fixture.server(); }
    int answered() const override { return replies.count; }

    // Selects the task before opening the dialog, because the dialog's calls carry no task id and
    // work on the selected task. Day and times go in as text, the way the page hands them over. A
    // failed selection leaves just this helper; the test body notices the failure afterwards.
    void open(int executionId, const QDate &day, const QString &start, const QString &finish)
    {
        QVERIFY(invoke(&fixture.taskModel, "selectTask", {executionId}).toBool());
        invoke(&fixture.taskModel, "onClickedEditPlanning");
        invoke(&fixture.planningModel, "onDateSet", {day.toString(QStringLiteral("dd.MM.yyyy"))});
        invoke(&fixture.planningModel, "onStartTimeSet", {start});
        invoke(&fixture.planningModel, "onFinishTimeSet", {finish});
    }

    void askForTheFirst() override
    {
        open(7, monday, QStringLiteral("9:00"), QStringLiteral("10:00"));
        invoke(&fixture.planningModel, "onClickedSaveCurrentPlannedTask");
    }
    // The calendar is asked for once the plan has been sent, so one calendar request also means
    // that task 7's plan is already with the server.
    bool firstAsked() override { return fixture.requests(kGet, QStringLiteral("/api/v1/events")).size() == 1; }
    void moveOn() override { open(8, tuesday, QStringLiteral("11:00"), QStringLiteral("12:30")); }

    // The messages are part of the comparison, so a late calendar answer that left the dialog's
    // fields alone but raised a message would still fail the row.
    QStringList screen() override
    {
        return QStringList{invoke(&fixture.planningModel, "dateAsString").toString(),
                           invoke(&fixture.planningModel, "startTimeAsString").toString(),
                           invoke(&fixture.planningModel, "endTimeAsString").toString()}
               + fixture.messages();
    }

    // The save carries no task id either: the request must follow the dialog on screen, with the
    // Tuesday values typed for task 8.
    void actAndCheck() override
    {
        invoke(&fixture.planningModel, "onClickedSaveCurrentPlannedTask");
        const QString eight = QStringLiteral("/api/v1/executions/8/plan");
        TRY_COMPARE(fixture.requests(kPost, eight).size(), 1);
        // Two, because task 7's plan reported its success before the calendar answer was released:
        // the screen compared before and after the release includes the messages. Task 8's plan
        // adds the second.
        TRY_COMPARE(fixture.messages().count(QStringLiteral("INFO: Планирование успешно отправлено.")), 2);
        // Start and finish travel as whole seconds. From 11:00 to 12:30 the two values differ by
        // 90 minutes, that is 5400.
        QCOMPARE(fixture.bodyOf(fixture.requests(kPost, eight).first()),
                 (QJsonObject{{"start", secondsOf(QDateTime(tuesday, QTime(11, 0)))},
                              {"finish", secondsOf(QDateTime(tuesday, QTime(12, 30)))}}));
        // Still the one request from the start: saving while task 8 is shown has not sent task 7's
        // plan again.
        QCOMPARE(fixture.requests(kPost, QStringLiteral("/api/v1/executions/7/plan")).size(), 1);
        // Each task keeps its own plan.
        QCOMPARE(*fixture.tasks->getTasksByExecutionId(7).first().plannedStartTime,
                 secondsOf(QDateTime(monday, QTime(9, 0))));
        QCOMPARE(*fixture.tasks->getTasksByExecutionId(8).first().plannedStartTime,
                 secondsOf(QDateTime(tuesday, QTime(11, 0))));
        QVERIFY(fixture.busyBalanced());
    }
};

// A document as the server gives it. The description is derived from the id, "c1" giving "текст
// c1", so a check on the text tells which document is shown.
QJsonObject documentJson(const QString &id, const QString &violationId, const QString &status,
                         const QString &fileName = QString())
{
    QJsonObject document{{QStringLiteral("id"), id},
                         {QStringLiteral("violation_id"), violationId},
                         {QStringLiteral("status"), status},
                         {QStringLiteral("description"), QStringLiteral("текст ") + id},
                         {QStringLiteral("can_be_deleted"), true}};
    // Without a file name the document gets a JSON null under "file" and stands for a comment;
    // with a name it stands for a photo. The key is present in both cases.
    document.insert(QStringLiteral("file"), fileName.isEmpty() ? QJsonValue()
                                                               : QJsonObject{{QStringLiteral("filename"), fileName},
                                                                             {QStringLiteral("byte_size"), 10}});
    return document;
}

// The violation goes through the same JSON reading as a server answer, so the card starts from
// data parsed the way the client parses it. Both violations belong to injunction i1 and start as
// not fixed.
ServerViolationData violationOf(const QString &id, int number, const QJsonArray &documents)
{
    return ServerViolationData::fromJson(QJsonObject{{QStringLiteral("id"), id},
                                                     {QStringLiteral("injunction_id"), QStringLiteral("i1")},
                                                     {QStringLiteral("index_number"), number},
                                                     {QStringLiteral("status"), QStringLiteral("not_fixed")},
                                                     {QStringLiteral("documents"), documents}});
}

/**
 * The violation card: violation 1 of the injunction's list gets a photo or a comment (or a comment changed),
 * whose answer comes while violation 2 is open. Violation 2 gets a comment of its own afterwards; violation 1,
 * opened again, shows what its answer brought.
 */
struct ViolationScene : LateReplyScene
{
    enum Operation { Photo, Comment, EditedComment, Confirm };

    FakeConnman connman{QStringLiteral("online")};
    InjunctionScreens screens;
    AnsweredReplies replies{screens.client};
    QTemporaryDir dir;
    Operation operation;
    bool refused;
    QString firstPath;
    QString firstMethod;

    // Sets up one operation on violation 1 and its held outcome. A failed check here returns from
    // the constructor early and leaves the scene half prepared, which is why the test body looks
    // for failures before it uses the scene.
    ViolationScene(Operation operation, bool refused) : operation(operation), refused(refused)
    {
        // The network state turns available some time after the fake service is up, so the scene
        // waits for it before the page tries to send.
        QVERIFY(QTest::qWaitFor([this] { return screens.networkState.isNetworkAvailable(); }, EventWait::limitMs));
        // Violation 1 starts with one unsent comment, c1. Violation 2 has just an approved photo,
        // which does not count as unsent, so a comment added to it later is expected at index 0 of
        // that group.
        screens.card.setViolations(QList<ServerViolationData>{
            violationOf(QStringLiteral("v1"), 1, {documentJson("c1", "v1", "uploaded")}),
            violationOf(QStringLiteral("v2"), 2, {documentJson("x", "v2", "approved", "x.jpg")})});
        // Changing a comment addresses the document itself with PATCH. A photo and a new comment
        // share the POST to the violation's documents, and a confirmation has its own path. The
        // held answer and the request counts both use this pair.
        firstMethod = operation == EditedComment ? kPatch : kPost;
        firstPath = operation == EditedComment ? QStringLiteral("/api/v1/documents/c1")
                    : operation == Confirm     ? QStringLiteral("/api/v1/violations/v1/corrections")
                                               : QStringLiteral("/api/v1/violations/v1/documents");
        TestHttpServer::Reply held;
        held.held = true;
        if (refused) {
            held.status = 500;
            held.body = R"({"message":"Файл не принят"})";
        } else if (operation == Confirm) {
            // A confirmation is answered with the whole violation, while the other operations get
            // a single document back. Status and document have both moved on to awaiting
            // evaluation, which the reopened card has to show.
            QJsonObject returned{{QStringLiteral("id"), QStringLiteral("v1")},
                                 {QStringLiteral("injunction_id"), QStringLiteral("i1")},
                                 {QStringLiteral("index_number"), 1},
                                 {QStringLiteral("status"), QStringLiteral("awaiting_evaluation")},
                                 {QStringLiteral("documents"),
                                  QJsonArray{documentJson("c1", "v1", "awaiting_evaluation")}}};
            held.body = QJsonDocument(returned).toJson();
        } else if (operation == EditedComment) {
            QJsonObject changed = documentJson("c1", "v1", "uploaded");
            changed.insert(QStringLiteral("description"), QStringLiteral("исправлено"));
            held.body = QJsonDocument(changed).toJson();
        } else {
            // The answer describes the document as "текст new1", not with the text typed on the
            // page. A check for that description therefore proves that the server's document was
            // taken over and not the local input.
            held.body = QJsonDocument(documentJson("new1", "v1", "uploaded", operation == Photo ? "p.jpg" : QString()))
                            .toJson();
        }
        // The held answer serves the first request to violation 1. Violation 2's documents path
        // differs, so its comment is answered at once.
        screens.server().setNextReply(firstMethod, firstPath, held);
        screens.reply(kPost, QStringLiteral("/api/v1/violations/v2/documents"),
                      QJsonDocument(documentJson("new2", "v2", "uploaded")).toJson());
    }

    TestHttpServer &server() override { return screens.server(); }
    int answered() const override { return replies.count; }
    ViolationModel &model() { return screens.violationModel; }

    // Starts the operation on violation 1. In the unsent group c1 has index 0, so the placeholder
    // for the pending operation is looked for at index 1, even when c1 itself is being changed. A
    // confirmation returns before that check.
    void askForTheFirst() override
    {
        invoke(&screens.card, "selectViolation", {0});
        QCOMPARE(model().violation()->id, QStringLiteral("v1"));
        if (operation == Photo) {
            const QString path = dir.filePath(QStringLiteral("p.jpg"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("photo");
            // Closed before the path is handed over, so the bytes are on disk when the upload
            // reads them. The temporary directory is a member and outlives the request.
            file.close();
            invoke(&model(), "onAttachmentAdded", {path});
        } else if (operation == Comment) {
            invoke(&model(), "onCommentAdded", {QStringLiteral("устранено")});
        } else if (operation == EditedComment) {
            invoke(&model(), "onCommentEdited", {kNotSent, 0, QStringLiteral("исправлено")});
        } else {
            invoke(&model(), "confirmViolationFix");
            return;
        }
        // The placeholder stands while the answer is out.
        QCOMPARE(MetaCall::enumValue(invoke(&model(), "attachmentType", {kNotSent, 1})),
                 int(ViolationModel::Placeholder));
    }
    bool firstAsked() override { return screens.requestsTo(firstMethod, firstPath) == 1; }
    void moveOn() override { invoke(&screens.card, "selectViolation", {1}); }

    // Lists the open violation, its status and the description of each attachment in each group.
    // From the recorded events just the errors are added, so an ordinary message brought by the
    // late answer does not count as a change here.
    QStringList screen() override
    {
        QStringList shown{model().violation() ? model().violation()->id : QString(),
                          invoke(&model(), "status").toString()};
        for (const QString &group : invoke(&model(), "attachmentsGroupNames").toStringList()) {
            for (int i = 0; i < invoke(&model(), "attachmentsGroupCount", {group}).toInt(); ++i)
                shown << group + ": " + invoke(&model(), "attachmentDescription", {group, i}).toString();
        }
        return shown + screens.events.filter(QStringLiteral("error: "));
    }

    // Reads violation 1 from the card's own list rather than from the open model, so the test sees
    // whether the late answer also reached the data that the next opening starts from. The list
    // was set in the constructor; without it the dereference below would be invalid.
    QStringList documentsOfTheFirst() const
    {
        QStringList texts;
        // Held here: a loop over the copy the card hands out would outlive it.
        const boost::optional<QList<ServerViolationData>> violations = screens.card.violations();
        for (const ServerViolationData &violation : *violations) {
            if (violation.id != QLatin1String("v1"))
                continue;
            for (const ServerViolationDocumentData &document : violation.documents)
                texts << document.id + ": " + document.description;
        }
        return texts;
    }

    // Works in two steps: a comment on violation 2 while it is on screen, then violation 1 opened
    // again to see that its late answer was kept and not lost.
    void actAndCheck() override
    {
        // A comment on the card on screen goes to its own violation.
        invoke(&model(), "onCommentAdded", {QStringLiteral("второй")});
        TRY_COMPARE(screens.requestsTo(kPost, QStringLiteral("/api/v1/violations/v2/documents")), 1);
        TRY_COMPARE(invoke(&model(), "attachmentsGroupCount", {kNotSent}).toInt(), 1);
        // Waited for separately, because the placeholder of a comment being sent may already bring
        // the count to one. The text from the server shows that the answer has replaced it.
        TRY_COMPARE(invoke(&model(), "attachmentDescription", {kNotSent, 0}).toString(), QStringLiteral("текст new2"));
        QCOMPARE(screens.requestsTo(firstMethod, firstPath), 1);
        QCOMPARE(screens.errors(), QStringList());

        // Violation 1, opened again, shows what its answer brought, and no placeholder stays.
        invoke(&screens.card, "selectViolation", {0});
        QCOMPARE(model().violation()->id, QStringLiteral("v1"));
        // What violation 1 held before the operation. A refusal must leave exactly this; the
        // accepted operations change the text of c1, its state, or add new1 after it.
        QStringList expected{QStringLiteral("c1: текст c1")};
        if (refused) {
            // No error stood while violation 2 was shown, and one stands now: the refusal waits
            // for the violation it belongs to. It must carry the server's own words.
            QCOMPARE(screens.errors().size(), 1);
            QVERIFY2(screens.errors().first().contains(QStringLiteral("Файл не принят")),
                     qPrintable(screens.errors().first()));
        } else if (operation == EditedComment) {
            expected = QStringList{QStringLiteral("c1: исправлено")};
        } else if (operation == Confirm) {
            // Handed in for review: the list and the card show it, the document stamped as sent.
            QCOMPARE(invoke(&model(), "status").toString(),
                     violationStatusText(int(ViolationStatus::AwaitingEvaluation)));
            // The held answer names no sending time, so the stamp has to come from the client.
            // Asking for value(0) makes an empty list fail the check instead of reading past its
            // end.
            QVERIFY(model().violation()->documents.value(0).sentAt.has_value());
            const QString handedIn = QStringLiteral("Материалы предоставлены. Ожидается ответ инспектора");
            QCOMPARE(screens.events.count(messageOf(0, handedIn)), 1);
        } else {
            expected << QStringLiteral("new1: текст new1");
        }
        QStringList documents;
        const boost::optional<ServerViolationData> shown = model().violation();
        for (const ServerViolationDocumentData &document : shown->documents)
            documents << document.id + ": " + document.description;
        QCOMPARE(documents, expected);
        // The injunction's list took the same back, so the next opening shows it too.
        QCOMPARE(documentsOfTheFirst(), expected);
        if (!refused)
            QCOMPARE(screens.errors(), QStringList());
    }
};

/** The map: a refresh at place A, answered once a refresh at place B has stored B's tasks. */
struct MapRefreshScene : LateReplyScene
{
    ListsFixture fixture;
    AnsweredReplies replies{fixture.client};
    OpenedTasksLoadingModel model{fixture.progress.get(), &fixture.mapPosition, &fixture.info};
    // Counts refreshes that have ended, stored or not. Place B's brings it to one while A's is
    // still held, and A's late one brings it to two.
    QSignalSpy complete{&model, &OpenedTasksLoadingModel::onRefreshComplete};

    // One group of available tasks at the given latitude and longitude 37, holding a single task,
    // with nothing assigned. placeReply(2, 56.0) thus yields execution 2 at 56.
    static QByteArray placeReply(int executionId, double latitude)
    {
        const QJsonObject group{{"id", 1},
                                {"coord", QJsonArray{latitude, 37.0}},
                                {"tasks", QJsonArray{QJsonObject{{"execution_id", executionId}}}}};
        return QJsonDocument(QJsonObject{{"executions_available", QJsonArray{group}},
                                         {"executions_assigned", QJsonArray()}})
            .toJson();
    }

    // The first refresh takes the held answer for place A, with task 1 at 55; a later one gets the
    // standing answer for place B, with task 2 at 56. The differing ids and latitudes show which
    // answer was stored.
    explicit MapRefreshScene(DatabaseManager *database) : fixture(database)
    {
        fixture.replyFilters(filterSetReply());
        fixture.replyTasks(placeReply(2, 56.0));
        TestHttpServer::Reply held;
        held.body = placeReply(1, 55.0);
        held.held = true;
        fixture.server().setNextReply(kPost, QStringLiteral("/api/v1/actor/executions"), held);
    }

    TestHttpServer &server() override { return fixture.server(); }
    int answered() const override { return replies.count; }

    void askForTheFirst() override { invoke(&model, "refresh", {55.0, 37.0, 10.0}); }
    bool firstAsked() override { return fixture.taskRequests() == 1; }
    // Waits until B's refresh has ended, so B's tasks are stored before A's answer is let go.
    // Without that wait the screen noted next could still be empty.
    void moveOn() override
    {
        invoke(&model, "refresh", {56.0, 37.0, 10.0});
        TRY_COMPARE(complete.count(), 1);
    }

    // Reads the stored tasks and the stored map position together. After B's refresh it gives
    // "task 2 at 56" and "map at 56"; a late answer from A that was stored would bring in task 1
    // or 55.
    QStringList screen() override
    {
        QStringList shown;
        for (const TaskItem &task : fixture.taskLists.getUnallocatedTasks())
            shown << QStringLiteral("task %1 at %2").arg(task.executionId).arg(task.coord.value(0));
        double latitude = 0;
        double longitude = 0;
        double zoom = 0;
        std::tie(latitude, longitude, zoom) = fixture.mapPosition.lastLocation();
        shown << QStringLiteral("map at %1").arg(latitude);
        return shown;
    }

    void actAndCheck() override
    {
        // The map stands where its last stored refresh was: no move, no request.
        TRY_COMPARE(complete.count(), 2);
        invoke(&model, "refresh", {56.0, 37.0, 10.0});
        // A request that must not be made cannot be waited for, so the event loop gets a short
        // while in which it would have gone out. The two requests counted next are those for A and
        // B.
        QTest::qWait(50);
        QCOMPARE(fixture.taskRequests(), 2);
        QCOMPARE(fixture.events.count(QStringLiteral("busy")), fixture.events.count(QStringLiteral("idle")));
    }
};

/**
 * The notification history: the next page of the list shown is asked for, and comes after a reload has listed
 * the history anew; the next page then asked is the reloaded list's.
 */
struct NextPageScene : LateReplyScene
{
    FakeConnman connman{QStringLiteral("online")};
    NotificationsFixture fixture;
    AnsweredReplies replies{fixture.client};
    NotificationsModel model{&fixture.info, &fixture.notifications, &fixture.networkState};

    // Loads the first page, notifications 10 and 9, before the scenario starts, so that there is a
    // list whose next page can be asked for. The network has to be available first.
    explicit NextPageScene(DatabaseManager *database) : fixture(database)
    {
        QVERIFY(QTest::qWaitFor([this] { return fixture.networkState.isNetworkAvailable(); }, EventWait::limitMs));
        replyNext({10, 9});
        QVERIFY(fixture.load(model));
    }

    TestHttpServer &server() override { return fixture.server(); }
    int answered() const override { return replies.count; }

    /** The history's next answer: these notifications, held when asked. */
    void replyNext(const QList<int> &ids, bool held = false)
    {
        fixture.server().setNextReply(kGet, NotificationsFixture::historyPath,
                                      NotificationsFixture::historyPage(ids, held));
    }

    void askForTheFirst() override
    {
        replyNext({8, 7}, true);
        invoke(&model, "loadMore");
    }
    // The constructor's load was the first history query, so the second is the held next page.
    bool firstAsked() override { return fixture.historyQueries().size() == 2; }
    void moveOn() override
    {
        // Two notifications came since: the reloaded first page starts with them.
        replyNext({12, 11});
        // The indicator stays up while the page asked before is out: the reload is in once it is listed.
        invoke(&model, "loadNotifications");
        TRY_COMPARE(screen(), (QStringList{"12", "11"}));
    }

    QStringList screen() override
    {
        QStringList shown;
        for (const QVariant &id : column(&model, "notificationId"))
            shown << id.toString();
        return shown + fixture.errors;
    }

    // The reload put 12 and 11 on the first page, so the next one is page 1 with 10 and 9. The
    // query shows that the late page with 8 and 7 has not moved the paging on, and the rows show
    // that it was not added.
    void actAndCheck() override
    {
        replyNext({10, 9});
        QVERIFY(fixture.loadMore(model));
        QCOMPARE(fixture.historyQueries().constLast(), QStringLiteral("page=1&updated_from=0"));
        QCOMPARE(screen(), (QStringList{"12", "11", "10", "9"}));
        QCOMPARE(fixture.events.count(QStringLiteral("busy")), fixture.events.count(QStringLiteral("idle")));
    }
};


/** A held answer: a page or card the server gives, or its refusal. */
TestHttpServer::Reply heldAnswer(const QByteArray &body, bool refused)
{
    TestHttpServer::Reply held;
    held.held = true;
    held.status = refused ? 500 : 200;
    held.body = refused ? QByteArray(R"({"message":"Сервер недоступен"})") : body;
    return held;
}

/**
 * The activities list of type 5: a next page of the list shown, or a search, is asked for; its answer comes once
 * another search has listed other rows. The next page then asked is the search's.
 */
struct ActivitiesListScene : LateReplyScene
{
    enum Asked { NextPage, Search };

    ActivityFixture fixture;
    AnsweredReplies replies{fixture.client};
    ActivitiesListModel list{&fixture.info, &fixture.networkState, &fixture.router, &fixture.activities,
                             &fixture.model, fixture.settings()};
    const QString path = QStringLiteral("/api/v1/actor/activity_type/5/appeals");
    Asked asked;
    bool refused;

    // The id doubles as vask_id, which ids() reads back, so the expected rows can be written as
    // plain ids. Three pages in total leave room for a next page after the first.
    static QByteArray pageOf(const QStringList &ids)
    {
        QJsonArray rows;
        for (const QString &id : ids) {
            rows.append(QJsonObject{{"id", id},
                                    {"vask_id", id},
                                    {"short_name", "Проверка " + id},
                                    {"status", QJsonObject{{"code", "in_process"}}}});
        }
        return QJsonDocument(QJsonObject{{"content", rows}, {"total_pages", 3}}).toJson();
    }

    ActivitiesListScene(Asked asked, bool refused) : asked(asked), refused(refused)
    {
        // Stored rows a failure would fall back to.
        fixture.activities.saveActivities(
            5, {ServerActivityData::fromJson(QJsonObject{{"id", "S1"}, {"vask_id", "S1"}}, 5)});
        fixture.server().setReply(kGet, path, 200, pageOf({"P1", "P2"}));
        // The spy is set up before the call, so the signal cannot slip by unseen. Its wait counts
        // emissions made from then on, which relies on the list being pushed when the answer
        // arrives and not within openActivities itself.
        QSignalSpy pushed(&fixture.router, &GlobalRouter::pushActivitiesList);
        invoke(&list, "openActivities", {5, 0});
        QVERIFY(pushed.wait(EventWait::limitMs));
        QCOMPARE(ids(), (QStringList{"P1", "P2"}));
    }

    TestHttpServer &server() override { return fixture.server(); }
    int answered() const override { return replies.count; }

    QStringList ids() const
    {
        QStringList found;
        for (int row = 0; row < list.rowCount(); ++row)
            found << list.data(list.index(row, 0), ActivitiesListModel::VaskIdRole).toString();
        return found;
    }

    // Row X1 appears in no other answer, so its presence would betray the late one. When refused,
    // the stored row S1 would do the same if the failure fell back to storage.
    void askForTheFirst() override
    {
        fixture.server().setNextReply(kGet, path, heldAnswer(pageOf({"X1"}), refused));
        if (asked == NextPage)
            invoke(&list, "loadActivitiesPage", {1});
        else
            invoke(&list, "searchActivitiesPage", {QStringLiteral("ст")});
    }
    bool firstAsked() override { return fixture.requests(kGet, path).size() == 2; }
    void moveOn() override
    {
        // The held request has already been received, so changing the standing answer here affects
        // just the search that follows.
        fixture.server().setReply(kGet, path, 200, pageOf({"S7"}));
        invoke(&list, "searchActivitiesPage", {QStringLiteral("дом")});
        TRY_COMPARE(ids(), QStringList{"S7"});
    }

    QStringList screen() override { return ids() + fixture.messages(); }

    // The next page is asked for with the search text, and its row is added after the search's own
    // S7. The empty message list shows that a refusal of the request left behind is not reported,
    // then or later.
    void actAndCheck() override
    {
        fixture.server().setReply(kGet, path, 200, pageOf({"S8"}));
        invoke(&list, "loadActivitiesPage", {1, QStringLiteral("дом")});
        TRY_COMPARE(ids(), (QStringList{"S7", "S8"}));
        QCOMPARE(fixture.messages(), QStringList());
        QVERIFY(fixture.busyBalanced());
    }
};

/** The activity card: A1's card is refreshed, and its answer comes once A2's card is shown. */
struct ActivityCardScene : LateReplyScene
{
    ActivityFixture fixture;
    AnsweredReplies replies{fixture.client};
    bool refused;

    static QString cardPath(const QString &id)
    {
        return QStringLiteral("/api/v1/actor/activity_type/4/appeals/") + id;
    }

    // The selected activity is the fixture's A1, as the path of the refresh shows. Its short name
    // differs from the one in the held answer, so a refresh taken over by the wrong card is
    // visible.
    explicit ActivityCardScene(bool refused) : refused(refused)
    {
        fixture.select(R"({"short_name":"Первая"})");
    }

    TestHttpServer &server() override { return fixture.server(); }
    int answered() const override { return replies.count; }

    void askForTheFirst() override
    {
        fixture.server().setNextReply(kGet, cardPath("A1"),
                                      heldAnswer(R"({"id":"A1","vask_id":"A1","short_name":"Первая, обновлена"})",
                                                 refused));
        invoke(&fixture.model, "refreshActivityCard");
    }
    bool firstAsked() override { return fixture.requests(kGet, cardPath("A1")).size() == 1; }
    void moveOn() override { fixture.select(R"({"id":"A2","vask_id":"A2","short_name":"Вторая"})"); }

    QStringList screen() override
    {
        return QStringList{invoke(&fixture.model, "selectedActivityId").toString(),
                           invoke(&fixture.model, "shortName").toString()}
               + fixture.messages();
    }

    // A refresh also asks for the activity's events, so both answers for A2 are prepared. The
    // events signal ends the wait, after which the card must show A2's new name.
    void actAndCheck() override
    {
        // A refresh of the card on screen asks for and shows its own.
        fixture.server().setReply(kGet, cardPath("A2"), 200,
                                  R"({"id":"A2","vask_id":"A2","short_name":"Вторая, обновлена"})");
        fixture.server().setReply(kGet, cardPath("A2") + "/steps", 200, R"({"events":{"appeal_id":"A2","events":[]}})");
        QSignalSpy eventsShown(&fixture.model, &ActivityModel::loadEventListInfo);
        invoke(&fixture.model, "refreshActivityCard");
        QVERIFY(eventsShown.wait(EventWait::limitMs));
        QCOMPARE(screen(), (QStringList{"A2", "Вторая, обновлена"}));
        // The one request made at the start: refreshing with A2 on screen has not gone back to A1.
        QCOMPARE(fixture.requests(kGet, cardPath("A1")).size(), 1);
        QVERIFY(fixture.busyBalanced());
    }
};

/**
 * The events of an activity's card: the steps of event e1 are asked for, and come once event e2 is opened. Event
 * e2's completion goes to e2.
 */
struct EventStepsScene : LateReplyScene
{
    ActivityFixture fixture;
    AnsweredReplies replies{fixture.client};
    // Records the pages pushed since the scene was built, with the event's name as the first
    // argument. A late answer that opened e1 after all would add a second entry.
    QSignalSpy pushed{&fixture.router, &GlobalRouter::pushEvent};
    bool refused;

    static QString eventPath(const QString &eventId, const QString &what)
    {
        return QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/events/%1/%2").arg(eventId, what);
    }

    explicit EventStepsScene(bool refused) : refused(refused)
    {
        fixture.select("{}");
        QVERIFY(fixture.loadEvents(R"({"events":{"subservice_id":"s1","subservice_guid":"sg","appeal_id":"A1",
            "events":[{"id":"e1","name":"Первое","execution_id":"x1"},
                      {"id":"e2","name":"Второе","execution_id":"x2"}]}})"));
    }

    TestHttpServer &server() override { return fixture.server(); }
    int answered() const override { return replies.count; }

    // Event e1 is answered with two documents and e2 with one, under different names, so a mix-up
    // shows both in the count and in the text.
    void askForTheFirst() override
    {
        fixture.server().setNextReply(kGet, eventPath("e1", "steps"),
                                      heldAnswer(R"({"appeal_id":"A1","active_task_id":"e1","vask_documents":[
                                                    {"guid":"d1","name":"Акт первого","can_perform":true},
                                                    {"guid":"d2","name":"Протокол первого","can_perform":true}]})",
                                                 refused));
        invoke(&fixture.model, "openEventTasks", {0});
    }
    bool firstAsked() override { return fixture.requests(kGet, eventPath("e1", "steps")).size() == 1; }
    // Opening e2 is complete once its page has been pushed. Since e1's answer is still held, the
    // single push belongs to e2.
    void moveOn() override
    {
        fixture.server().setReply(kGet, eventPath("e2", "steps"), 200,
                                  R"({"appeal_id":"A1","active_task_id":"e2","vask_documents":[
                                        {"guid":"d9","name":"Акт второго","can_perform":true}]})");
        invoke(&fixture.model, "openEventTasks", {1});
        TRY_COMPARE(pushed.count(), 1);
    }

    QStringList screen() override
    {
        QStringList shown;
        for (const QList<QVariant> &push : pushed)
            shown << push.value(0).toString();
        for (int i = 0; i < invoke(&fixture.model, "vaskDocumentsCount").toInt(); ++i)
            shown << invoke(&fixture.model, "vaskDocumentInfo", {i}).toList().value(1).toString();
        return shown + fixture.messages();
    }

    // competeEvent takes no event id and acts on the one the model holds as open. The request
    // counts prove that this is e2, although e1's steps were the last to arrive.
    void actAndCheck() override
    {
        QCOMPARE(screen(), (QStringList{"Второе", "Акт второго"}));
        fixture.server().setReply(kPost, eventPath("e2", "complete"), 200, R"({"success":true})");
        QSignalSpy done(&fixture.model, &ActivityModel::sendEventIsSuccess);
        invoke(&fixture.model, "competeEvent");
        QVERIFY(done.wait(EventWait::limitMs));
        QCOMPARE(fixture.requests(kPost, eventPath("e2", "complete")).size(), 1);
        QCOMPARE(fixture.requests(kPost, eventPath("e1", "complete")).size(), 0);
        QVERIFY(fixture.busyBalanced());
    }
};
} // namespace

// Lets the data table store the factories. It stands outside the unnamed namespace because the
// macro specializes a Qt template, which has to be done at global scope.
Q_DECLARE_METATYPE(SceneFactory)

class LateRepliesTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the rows; the map and notification scenes are built on it, and the other factories
    // ignore the pointer. A scene is destroyed at the end of its row, before this member.
    DatabaseManager m_database;

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Lists nineteen rows: planning, the map and the notifications once each, four violation
    // operations and four activity cases, both of these accepted and refused. A row holds a
    // factory because the table is filled before the first row runs, and a scene cannot be copied
    // into it.
    void anAnswerForTheItemLeftLeavesTheOneOnScreen_data()
    {
        QTest::addColumn<SceneFactory>("scene");
        QTest::newRow("planning: the calendar after a sent plan")
            << SceneFactory([](DatabaseManager *) { return std::unique_ptr<LateReplyScene>(new PlanningScene); });
        QTest::newRow("map: the refresh of a place left")
            << SceneFactory([](DatabaseManager *database) {
                   return std::unique_ptr<LateReplyScene>(new MapRefreshScene(database));
               });
        const struct
        {
            const char *name;
            ViolationScene::Operation operation;
            bool refused;
        } violationRows[] = {
            {"violation: a photo's upload", ViolationScene::Photo, false},
            {"violation: a photo's upload, refused", ViolationScene::Photo, true},
            {"violation: a comment", ViolationScene::Comment, false},
            {"violation: a comment, refused", ViolationScene::Comment, true},
            {"violation: a comment changed", ViolationScene::EditedComment, false},
            {"violation: a comment changed, refused", ViolationScene::EditedComment, true},
            {"violation: a fix confirmed", ViolationScene::Confirm, false},
            {"violation: a fix confirmed, refused", ViolationScene::Confirm, true},
        };
        for (const auto &row : violationRows) {
            // Copied out of the row so that the lambda holds plain values. The table is local to
            // this function and gone by the time the factory is called.
            const ViolationScene::Operation operation = row.operation;
            const bool refused = row.refused;
            QTest::newRow(row.name) << SceneFactory([operation, refused](DatabaseManager *) {
                return std::unique_ptr<LateReplyScene>(new ViolationScene(operation, refused));
            });
        }
        for (bool refused : {false, true}) {
            const QString refusal = refused ? QStringLiteral(", refused") : QString();
            QTest::newRow(qPrintable("activities: a next page of the rows left" + refusal))
                << SceneFactory([refused](DatabaseManager *) {
                       return std::unique_ptr<LateReplyScene>(
                           new ActivitiesListScene(ActivitiesListScene::NextPage, refused));
                   });
            QTest::newRow(qPrintable("activities: an earlier search" + refusal))
                << SceneFactory([refused](DatabaseManager *) {
                       return std::unique_ptr<LateReplyScene>(new ActivitiesListScene(ActivitiesListScene::Search, refused));
                   });
            QTest::newRow(qPrintable("activity card: the refresh of a card left" + refusal))
                << SceneFactory([refused](DatabaseManager *) {
                       return std::unique_ptr<LateReplyScene>(new ActivityCardScene(refused));
                   });
            QTest::newRow(qPrintable("activity events: the steps of an event left" + refusal))
                << SceneFactory([refused](DatabaseManager *) {
                       return std::unique_ptr<LateReplyScene>(new EventStepsScene(refused));
                   });
        }
        QTest::newRow("notifications: the next page")
            << SceneFactory([](DatabaseManager *database) {
                   return std::unique_ptr<LateReplyScene>(new NextPageScene(database));
               });
    }

    // The common course of the rows. Whatever differs between pages sits in the scene, so a new
    // page needs a scene and a row, and no change here.
    void anAnswerForTheItemLeftLeavesTheOneOnScreen()
    {
        QFETCH(SceneFactory, scene);
        const std::unique_ptr<LateReplyScene> page = scene(&m_database);
        // A failed check inside a scene returns from that constructor or method but not from here,
        // so the failure has to be asked for before going on with a scene in an unknown state.
        if (QTest::currentTestFailed())
            return;
        page->askForTheFirst();
        // The page may move on only after the server has the request; otherwise there might be no
        // held answer to release and the row would prove nothing.
        TRY_VERIFY(page->firstAsked());
        page->moveOn();
        if (QTest::currentTestFailed())
            return;
        const QStringList shown = page->screen();

        // Read before the release, so that the held answer is what makes the count grow. Read
        // afterwards, it could already include that answer, and the wait would run out.
        const int answered = page->answered();
        page->server().releaseHeld();
        TRY_VERIFY(page->answered() > answered);
        // Compared once the answer's callbacks have run, so an unchanged screen means that the
        // answer was handled without touching it, not that it is still on its way.
        QCOMPARE(page->screen(), shown);
        page->actAndCheck();
    }
};

TELVARION_TEST(LateRepliesTest)
#include "LateRepliesTest.moc"
