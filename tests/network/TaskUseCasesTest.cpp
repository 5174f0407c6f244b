/*
 * Runs ApiRepository use cases against the HTTP server of the test client and checks the model
 * items handed to the callbacks, together with the lines logged on the way. run() starts a use
 * case, waits for a callback, counts successes and errors, and copies the messages logged up to
 * the first of them. That copy is what lets logLines() tell a line written before the callback
 * from one written after it. A MessageCatcher has to be created before run() is called, and the
 * server's reply set before that use case starts.
 */
#include "MessageCatcher.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "api/track/DailyTrackGeoJsonRequest.h"
#include "model/content/ReserveData.h"
#include "model/tasks/MarkersDataItem.h"
#include "model/tasks/RejectionReasonItem.h"
#include "model/tasks/filters/FiltersItem.h"
#include "model/tasks/notifications/EventItem.h"
#include "network/ApiRepository.h"
#include "network/filters/OutgoingTaskFilters.h"

#include <QJsonDocument>

/** Starts one use case; `done` is to be called from its success callback. */
using UseCase = std::function<void(ApiRepository &, const std::function<void()> &done, const ErrorCallback &)>;
Q_DECLARE_METATYPE(UseCase)

class TaskUseCasesTest : public QObject
{
    Q_OBJECT

private:
    // Built anew for each test function and each table row, so a reply set for one row cannot
    // answer another.
    std::unique_ptr<RestClient> m_client;

    // Counters instead of flags, so that a callback which ran twice, or a success followed by an
    // error, shows up in the comparison.
    struct Outcome
    {
        int successes = 0;
        int errors = 0;
        // The text of the last error, empty as long as none came.
        QString message;
        /** The messages logged before the first callback ran. */
        QList<MessageCatcher::Message> loggedBefore;
    };

    // The callbacks write into the local outcome by reference, and the result is returned only
    // after the wait. The catcher stays with the caller, who may pass the same one to several
    // runs.
    Outcome run(const UseCase &useCase, MessageCatcher &catcher)
    {
        Outcome outcome;
        useCase(
            *m_client->repository,
            [&] {
                // The postfix increment compares the old count: 0 successes and 0 errors so far
                // mean that this is the first callback. A later one is counted but leaves the
                // copied messages alone.
                if (outcome.successes++ == 0 && outcome.errors == 0)
                    outcome.loggedBefore = catcher.messages();
            },
            [&](const QString &text) {
                // The mirrored condition: an error that follows a success must not replace the
                // messages copied at that success.
                if (outcome.errors++ == 0 && outcome.successes == 0)
                    outcome.loggedBefore = catcher.messages();
                outcome.message = text;
            });
        // The sum is read anew whenever the lambda is called. It is 1 after either callback and 2
        // if both ran.
        settlesOnce([&] { return outcome.successes + outcome.errors; });
        return outcome;
    }

    // Level and whole text must both match. A line logged at another level, or with a word added,
    // does not count.
    static bool holds(const QList<MessageCatcher::Message> &messages, QtMsgType type, const QString &text)
    {
        for (const MessageCatcher::Message &message : messages)
            if (message.type == type && message.text == text)
                return true;
        return false;
    }

private slots:
    void init()
    {
        m_client = std::make_unique<RestClient>();
    }

    void cleanup()
    {
        m_client.reset();
    }

    // Empty successLine and failureFormat mean that the use case must log no such line. Lines are
    // compared whole, spelling included, so they have to follow the logged text letter by letter.
    // Row names serve as keys of namingReplies in logLines().
    void logLines_data()
    {
        QTest::addColumn<UseCase>("useCase");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("successLine");
        QTest::addColumn<QString>("failureFormat");

        QTest::newRow("tasks") << UseCase([](ApiRepository &repository, auto done, auto error) {
            repository.getTasks(OutgoingTaskFilters(), [done](const MarkersDataItem &) { done(); }, error);
        }) << "POST" << "/api/v1/actor/executions" << "Getting tasks - succesfully." << "Getting tasks error: %1";
        QTest::newRow("task short") << UseCase([](ApiRepository &repository, auto done, auto error) {
            repository.getTaskShort(4, [done](const TaskItem &) { done(); }, error);
        }) << "GET" << "/api/v1/actor/executions/4" << "Getting task short - succesfully."
                                    << "Getting task short error: %1";
        QTest::newRow("filters") << UseCase([](ApiRepository &repository, auto done, auto error) {
            repository.getFilters([done](const FiltersItem &) { done(); }, error);
        }) << "GET" << "/api/v1/actor/filters" << "Getting filters - succesfully." << "Getting filters error: %1";
        QTest::newRow("assign") << UseCase([](ApiRepository &repository, auto done, auto error) {
            repository.assignTask(4, false, [done](const ReserveData &) { done(); }, error);
        }) << "PUT" << "/api/v1/actor/executions/4/assign" << "Assign task - succesfully." << "Assign task error: %1";
        // The success callback receives a number that is dropped here;
        // cancelSendsTheReasonAndHandsTheActor() checks its value.
        QTest::newRow("cancel") << UseCase([](ApiRepository &repository, auto done, auto error) {
            repository.cancelAssignedTask(4, QString(), 1, [done](int) { done(); }, error);
        }) << "PUT" << "/api/v1/actor/executions/4/cancel" << "Cancel assigned task - succesfully."
                                << "Cancel assigned task error: %1";
        // From this row to the end of the table, both line columns are empty.
        QTest::newRow("execution") << UseCase([](ApiRepository &repository, auto done, auto error) {
            repository.getExecution(4, [done](const ReserveData &) { done(); }, error);
        }) << "GET" << "/api/v1/executions/4/questions" << QString() << QString();
        QTest::newRow("rejection reasons") << UseCase([](ApiRepository &repository, auto done, auto error) {
            repository.getRejectionReasons([done](const QList<RejectionReasonItem> &) { done(); }, error);
        }) << "GET" << "/api/v1/executions/rejection_reasons" << QString() << QString();
        // Success has no argument in this use case, so `done` is passed without a wrapping lambda.
        QTest::newRow("planned time") << UseCase([](ApiRepository &repository, auto done, auto error) {
            repository.updatePlannedTaskTime(4, 1, 2, done, error);
        }) << "POST" << "/api/v1/executions/4/plan" << QString() << QString();
        QTest::newRow("events") << UseCase([](ApiRepository &repository, auto done, auto error) {
            repository.getEvents(0, {}, {}, [done](const QList<EventItem> &) { done(); }, error);
        }) << "GET" << "/api/v1/events" << QString() << QString();
        QTest::newRow("daily track") << UseCase([](ApiRepository &repository, auto done, auto error) {
            repository.sendDailyTrack(DailyTrackGeoJsonRequest({}), done, error);
        }) << "POST" << "/api/v1/daily_track" << QString() << QString();
    }

    /** A success line comes before success, a failure line before error, and only where the case has one. */
    void logLines()
    {
        QFETCH(UseCase, useCase);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, successLine);
        QFETCH(QString, failureFormat);

        const QString refusal = QStringLiteral("Нельзя");
        // A reply the client keeps names the record asked for, a list has its shape; the others may be empty.
        const QHash<QString, QByteArray> namingReplies{{QStringLiteral("task short"), R"({"execution_id":4})"},
                                                       {QStringLiteral("assign"), R"({"execution":{"id":4}})"},
                                                       {QStringLiteral("execution"), R"({"execution":{"id":4}})"},
                                                       {QStringLiteral("tasks"), R"({"executions_assigned":[]})"},
                                                       {QStringLiteral("filters"), R"({"filters":[]})"},
                                                       {QStringLiteral("cancel"), R"({"actor_id":7})"},
                                                       {QStringLiteral("rejection reasons"), "[]"},
                                                       {QStringLiteral("events"), "[]"}};
        // Planned time and daily track have no entry and fall back to the empty object.
        const QByteArray usable = namingReplies.value(QString::fromLatin1(QTest::currentDataTag()), "{}");
        // Success runs first, then failure, on the same client. The second reply is set for the
        // same method and path and takes the place of the first.
        for (bool fails : {false, true}) {
            if (fails)
                m_client->transport.server.setReply(method, path, 422, QStringLiteral(R"({"message":"%1"})").arg(refusal).toUtf8());
            else
                m_client->transport.server.setReply(method, path, 200, usable);
            // A new catcher for each pass keeps the success line of the first pass out of the
            // checks of the second.
            MessageCatcher catcher;
            const Outcome outcome = run(useCase, catcher);
            QCOMPARE(outcome.successes, fails ? 0 : 1);
            QCOMPARE(outcome.errors, fails ? 1 : 0);
            if (fails) {
                QCOMPARE(outcome.message, refusal);
                const QString line = failureFormat.arg(refusal);
                // Both sides are booleans. For "tasks" the warning "Getting tasks error: Нельзя"
                // must be there; for "events" the format is empty, so the expected value is false.
                QCOMPARE(holds(outcome.loggedBefore, QtWarningMsg, line), !failureFormat.isEmpty());
                // Searches all the messages, including those logged after the callback. Each
                // failure format in the table ends in "error: %1", so this tail finds such a line
                // whatever it begins with, and a row without a format fails on it.
                QVERIFY(!catcher.contains(QStringLiteral("error: ") + refusal) || !failureFormat.isEmpty());
            } else {
                QCOMPARE(holds(outcome.loggedBefore, QtInfoMsg, successLine), !successLine.isEmpty());
                // The same search for the ending that the success lines share: a row without a
                // success line must not produce one, even late.
                QVERIFY(!catcher.contains(QStringLiteral("succesfully.")) || !successLine.isEmpty());
            }
        }
    }

    // Each list of the reply has execution ids of its own, so two lists swapped during conversion
    // would give a wrong number below.
    void tasksComeWithTheSixListsOfTheReply()
    {
        m_client->transport.server.setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/executions"), 200, R"({
            "executions_available": [{"id": 40, "tasks": [{"execution_id": 1}]}, {"id": 41, "tasks": []}],
            "executions_assigned": [{"id": 42, "tasks": [{"execution_id": 2}]}],
            "tests_available": [{"execution_id": 3}], "tests_assigned": [{"execution_id": 4}],
            "buttons_available": [{"execution_id": 5}], "buttons_assigned": [{"execution_id": 6}]})");
        MarkersDataItem markers;
        MessageCatcher catcher;
        const Outcome outcome = run(
            [&](ApiRepository &repository, auto done, auto error) {
                repository.getTasks(OutgoingTaskFilters(), storing(&markers, done), error);
            },
            catcher);
        QCOMPARE(outcome.successes, 1);
        QVERIFY(holds(outcome.loggedBefore, QtInfoMsg, QStringLiteral("Getting tasks - succesfully.")));
        // The second place has no tasks and is still kept, hence two markers.
        QCOMPARE(markers.availableMarkers.size(), 2);
        // Markers are numbered by their place, not by their position in the reply.
        QCOMPARE(markers.availableMarkers.at(1).id, TaskItem::markerIdOfPlace(markers.availableMarkers.at(1).coord.toList()));
        QCOMPARE(markers.assignedMarkers.at(0).tasks.at(0).executionId, 2);
        QCOMPARE(markers.availableTests.at(0).executionId, 3);
        QCOMPARE(markers.assignedTests.at(0).executionId, 4);
        QCOMPARE(markers.availableButtons.at(0).executionId, 5);
        QCOMPARE(markers.assignedButtons.at(0).executionId, 6);
    }

    void cancelSendsTheReasonAndHandsTheActor()
    {
        m_client->transport.server.setReply(QStringLiteral("PUT"), QStringLiteral("/api/v1/actor/executions/12/cancel"), 200,
                                    R"({"actor_id":77})");
        // Starts at a value other than 77, so the number checked below can only come from the
        // reply.
        int actorId = 0;
        MessageCatcher catcher;
        const Outcome outcome = run(
            [&](ApiRepository &repository, auto done, auto error) {
                repository.cancelAssignedTask(12, QStringLiteral("нет доступа"), 4, storing(&actorId, done), error);
            },
            catcher);
        QCOMPARE(outcome.successes, 1);
        QCOMPARE(actorId, 77);
        const TestHttpServer::Request request = m_client->transport.server.lastRequest();
        QCOMPARE(request.method, QStringLiteral("PUT"));
        QCOMPARE(request.target, QByteArray("/api/v1/actor/executions/12/cancel"));
        QCOMPARE(QJsonDocument::fromJson(request.body).toJson(QJsonDocument::Compact),
                 QStringLiteral(R"({"comment":"нет доступа","rejection_reason_id":4})").toUtf8());
    }

    void repliesAreConverted()
    {
        TestHttpServer &server = m_client->transport.server;
        server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/executions/9"), 200,
                        R"({"execution_id":9,"coord":[55.5,37.25]})");
        // Ids 3 and 1, with names in reverse order as well, show that the list keeps the server's
        // order and is not sorted.
        server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/executions/rejection_reasons"), 200,
                        R"([{"id":3,"name":"В"},{"id":1,"name":"А"}])");
        server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/events"), 200, R"([{"id":1}])");
        // The distance comes as the text "5" instead of a number, and the filter must still be
        // accepted.
        server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/filters"), 200,
                        R"({"filters":[{"id":7,"name":"d","type":"distance","value":{"distance":"5","lat":1,"lon":2}}]})");

        // run() needs a catcher; the lines it collects are not checked in this test.
        MessageCatcher catcher;
        TaskItem task;
        QCOMPARE(run([&](ApiRepository &r, auto done, auto error) { r.getTaskShort(9, storing(&task, done), error); },
                     catcher).successes,
                 1);
        QCOMPARE(task.executionId, 9);
        QCOMPARE(task.coord, QList<double>({55.5, 37.25}));

        QList<RejectionReasonItem> reasons;
        QCOMPARE(run([&](ApiRepository &r, auto done, auto error) {
                     r.getRejectionReasons(storing(&reasons, done), error);
                 }, catcher).successes,
                 1);
        QCOMPARE(reasons.size(), 2);
        QCOMPARE(reasons.at(0).id, 3);
        QCOMPARE(reasons.at(1).id, 1);

        // Starts with one item, so that the empty list below proves the result was written.
        QList<EventItem> events{EventItem()};
        QCOMPARE(run([&](ApiRepository &r, auto done, auto error) { r.getEvents(1, {}, {}, storing(&events, done), error); },
                     catcher).successes,
                 1);
        // An event that carries only an id is dropped, while the use case itself still counts as a
        // success.
        QVERIFY(events.isEmpty());

        FiltersItem filters;
        QCOMPARE(run([&](ApiRepository &r, auto done, auto error) { r.getFilters(storing(&filters, done), error); },
                     catcher).successes,
                 1);
        QCOMPARE(filters.distanceFilters.size(), 1);
    }
};

TELVARION_TEST(TaskUseCasesTest)

#include "TaskUseCasesTest.moc"
