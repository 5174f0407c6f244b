/*
 * Drives a RestApi against the HTTP server inside the test client's transport and checks both
 * directions: what is sent and what the callbacks receive. A test first sets the reply for a
 * method and path, then runs one operation to its end through succeeds(), and last compares the
 * recorded request or the stored result. The tables for requests() and outcomeTexts() hold one
 * case per row. Qt calls init() and cleanup() around each row too, so set replies and recorded
 * requests do not pass from one case to the next.
 */
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "api/planning/ServerPlanningEventsResponse.h"
#include "api/replies/LocationsData.h"
#include "api/replies/TaskData.h"
#include "api/track/DailyTrackGeoJsonRequest.h"
#include "model/address/ServerAddressResponse.h"
#include "model/tasks/filters/TaskFiltersData.h"
#include "network/filters/OutgoingTaskFilters.h"

#include <QHash>
#include <QJsonDocument>
#include <QStringList>

/** Starts one operation; `done` is to be called from its success callback. */
using EndpointCall = std::function<void(RestApi &, const std::function<void()> &done, const ErrorCallback &)>;
// Lets the std::function be a column type that QTest::addColumn() stores and QFETCH reads back.
// The macro specializes a Qt template, so it must stay at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(EndpointCall)

namespace {

// Parses the JSON and writes it again without whitespace, so that bodies can be compared as bytes.
// QJsonObject keeps its keys sorted, which is why expected bodies must list theirs in alphabetical
// order: an object built as event, at comes out as {"at":12,"event":"join"}. Text that does not
// parse gives an empty array and so fails against a non-empty expectation.
QByteArray compact(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact);
}

} // namespace

class TaskEndpointsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RestClient> m_client;

    /** Runs one call to its end and tells whether its success callback, and nothing else, ran. */
    static bool succeeds(const std::function<void(const std::function<void()> &, const ErrorCallback &)> &call,
                         QString *message = nullptr)
    {
        QString text;
        // settles() is also true for a call that ended in its error callback, with the error's
        // text left in `text`; only an empty text tells a success from that.
        const bool once = settles(call, &text);
        if (message)
            *message = text;
        return once && text.isEmpty();
    }

private slots:
    void init() { m_client = std::make_unique<RestClient>(); }
    void cleanup() { m_client.reset(); }

    // An empty target or body in a row means that it is not compared, while an empty query is
    // compared and demands a request without one. Row names are also the keys of listReplies in
    // requests(), so a renamed row for a list must be renamed there too.
    void requests_data()
    {
        QTest::addColumn<EndpointCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("filters") << EndpointCall([](RestApi &api, auto done, auto error) {
            api.launchFiltersRequest([done](const TaskFiltersData &) { done(); }, error);
        }) << "GET" << "/api/v1/actor/filters" << QByteArray("/api/v1/actor/filters") << QString() << QByteArray();
        // With no filter set, the three keys are still sent, each with an empty array.
        QTest::newRow("task list with an empty set") << EndpointCall([](RestApi &api, auto done, auto error) {
            api.launchLocationsRequest(OutgoingTaskFilters(), [done](const LocationsData &) { done(); }, error);
        }) << "POST" << "/api/v1/actor/executions" << QByteArray("/api/v1/actor/executions") << QString()
                                                     << QByteArray(R"({"actualities":[],"filters":[],"issue_type_filters":[]})");
        // The id goes into the path with its sign; nothing on the client side rejects a number
        // below zero.
        QTest::newRow("task with a negative id") << EndpointCall([](RestApi &api, auto done, auto error) {
            api.launchTaskRequest(-7, [done](const TaskData &) { done(); }, error);
        }) << "GET" << "/api/v1/actor/executions/-7" << QByteArray("/api/v1/actor/executions/-7") << QString()
                                                 << QByteArray();
        // The call is given 3, "a" and "b", yet the raw target must end at /events and the query
        // must be empty.
        QTest::newRow("events send none of their values") << EndpointCall([](RestApi &api, auto done, auto error) {
            api.launchGetMyEventsRequest(3, QStringLiteral("a"), QStringLiteral("b"),
                                         [done](const QList<ServerPlanningEventsResponse> &) { done(); }, error);
        }) << "GET" << "/api/v1/events" << QByteArray("/api/v1/events") << QString() << QByteArray();
        // The ampersand is part of the searched text. Sent unescaped it would end the value and
        // start another query item. The raw target stays empty here, so just the decoded form is
        // fixed.
        QTest::newRow("addresses by text") << EndpointCall([](RestApi &api, auto done, auto error) {
            api.getAddresses(QStringLiteral("ул. Ленина & 5"),
                             [done](const QVector<ServerAddressResponse> &) { done(); }, error);
        }) << "GET" << "/api/v3/addresses/" << QByteArray() << QStringLiteral("search=ул. Ленина & 5") << QByteArray();
        // Form decoding turns a bare plus into a space, so the search has to arrive as 1+2 and not
        // as "1 2". The part comes first in the expected query although the call takes it second.
        QTest::newRow("addresses by part keep a plus") << EndpointCall([](RestApi &api, auto done, auto error) {
            api.getAddressesByComponent(QStringLiteral("1+2"), QStringLiteral("street"),
                                        [done](const QVector<ServerAddressResponse> &) { done(); }, error);
        }) << "GET" << "/api/v3/addresses/components/" << QByteArray() << QStringLiteral("part=street&search=1+2")
                                                       << QByteArray();
        // An empty list of points still makes a complete FeatureCollection. The success callback
        // takes no argument, so `done` is passed on directly.
        QTest::newRow("daily track") << EndpointCall([](RestApi &api, auto done, auto error) {
            api.sendDailyTrack(DailyTrackGeoJsonRequest({}), done, error);
        }) << "POST" << "/api/v1/daily_track" << QByteArray("/api/v1/daily_track?format=geo_json")
                                     << QStringLiteral("format=geo_json")
                                     << QByteArray(R"({"locations":{"features":[],"type":"FeatureCollection"}})");
        // The path is the decoded form and the target the raw one: the slash of r/1 must travel as
        // %2F, or the id would become two path segments.
        QTest::newRow("video log with a slash in the room id") << EndpointCall([](RestApi &api, auto done, auto error) {
            const QJsonObject log{{QStringLiteral("event"), QStringLiteral("join")}, {QStringLiteral("at"), 12}};
            api.sendVksLogRequest(QStringLiteral("r/1"), log, [done](const QString &) { done(); }, error);
        }) << "POST" << "/api/v1/actor/vks/r/1/log" << QByteArray("/api/v1/actor/vks/r%2F1/log") << QString()
                                                     << QByteArray(R"({"at":12,"event":"join"})");
        // In a JSON body the same room id needs no escaping and keeps its slash.
        QTest::newRow("recording request") << EndpointCall([](RestApi &api, auto done, auto error) {
            api.sendVksVideoRecordEmail(QStringLiteral("r/1"), QStringLiteral("a@b.c"),
                                        [done](const QString &) { done(); }, error);
        }) << "POST" << "/api/v1/actor/vks/archive_request" << QByteArray("/api/v1/actor/vks/archive_request")
                                               << QString() << QByteArray(R"({"email":"a@b.c","room_id":"r/1"})");
    }

    void requests()
    {
        QFETCH(EndpointCall, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, target);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);

        // A list reply has the shape of its list; the others may be empty.
        const QHash<QString, QByteArray> listReplies{
            {QStringLiteral("filters"), R"({"filters":[]})"},
            {QStringLiteral("task list with an empty set"), R"({"executions_assigned":[]})"},
            {QStringLiteral("events send none of their values"), "[]"},
            {QStringLiteral("addresses by text"), "[]"},
            {QStringLiteral("addresses by part keep a plus"), "[]"}};
        // The reply must be in place before the call starts. Rows without an entry in the table
        // above are answered with an empty object.
        m_client->transport.server.setReply(method, path, 200,
                                            listReplies.value(QString::fromLatin1(QTest::currentDataTag()), "{}"));
        QString message;
        // succeeds() fills the message even when it returns false, so a failing row prints the
        // text of the error callback.
        QVERIFY2(succeeds([&](auto done, auto error) { call(*m_client->api, done, error); }, &message),
                 qPrintable(message));
        const TestHttpServer::Request request = m_client->transport.server.lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, path);
        if (!target.isEmpty())
            QCOMPARE(request.target, target);
        QCOMPARE(queryText(request), query);
        if (!body.isEmpty())
            QCOMPARE(compact(request.body), body);
        // Counting the header, instead of looking for it, also catches a request that carries it
        // twice.
        QCOMPARE(request.headerCount("X-PLATFORM"), 1);
    }

    // The `log` flag picks one of two calls, and `text` is what its success callback must receive.
    // A refusal is not an error here: the reply comes with status 200, and the outcome shows only
    // in the text.
    void outcomeTexts_data()
    {
        QTest::addColumn<bool>("log");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");

        QTest::newRow("log taken") << true << QByteArray(R"({"success":true})")
                                   << QStringLiteral("Лог успешно отправлен на сервер");
        QTest::newRow("log refused") << true << QByteArray("{}") << QStringLiteral("Лог не отправлен на сервер");
        // The flag must be a JSON boolean; the string "true" counts as a refusal, just like a
        // missing flag.
        QTest::newRow("log flag not a boolean") << true << QByteArray(R"({"success":"true"})")
                                                << QStringLiteral("Лог не отправлен на сервер");
        QTest::newRow("recording sent") << false << QByteArray(R"({"is_ready_to_send":true})")
                                        << QStringLiteral("Запись успешно отправлена на сервер");
        QTest::newRow("recording pending") << false << QByteArray("{}")
                                           << QStringLiteral("Запись получена сервером для обработки. Отправка может занять время.");
    }

    void outcomeTexts()
    {
        QFETCH(bool, log);
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);

        // Both paths get the row's reply, so the branch below alone decides which one is used.
        m_client->transport.server.setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/vks/r1/log"), 200, reply);
        m_client->transport.server.setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/vks/archive_request"), 200,
                                    reply);
        QString received;
        QVERIFY(succeeds([&](auto done, auto error) {
            if (log)
                m_client->api->sendVksLogRequest(QStringLiteral("r1"), {}, storing(&received, done), error);
            else
                m_client->api->sendVksVideoRecordEmail(QStringLiteral("r1"), QStringLiteral("a@b.c"),
                                                         storing(&received, done), error);
        }));
        QCOMPARE(received, text);
    }

    void repliesAreRead()
    {
        TestHttpServer &server = m_client->transport.server;
        RestApi &api = *m_client->api;
        // This path begins with the whole of the next one. The empty list expected from the first
        // call shows that the two replies are not mixed up.
        server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/addresses/components/"), 200, "[]");
        server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/addresses/"), 200,
                        R"([{"city":"г Москва"},{"city":"г Тула"}])");
        server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/executions/5"), 200,
                        R"({"execution_id":5,"name":"Проверка"})");
        server.setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/executions"), 200,
                        R"({"executions_assigned":[{"id":3,"tasks":[{"execution_id":8}]}]})");

        // Starts with one element, so that an empty list afterwards proves the reply was stored;
        // an empty start would pass even if nothing were written.
        QVector<ServerAddressResponse> addresses(1);
        QVERIFY(succeeds([&](auto done, auto error) {
            api.getAddressesByComponent(QStringLiteral("x"), QStringLiteral("city"), storing(&addresses, done), error);
        }));
        QVERIFY(addresses.isEmpty());

        QVERIFY(succeeds([&](auto done, auto error) {
            api.getAddresses(QStringLiteral("г"), storing(&addresses, done), error);
        }));
        QCOMPARE(addresses.size(), 2);
        QCOMPARE(addresses.at(1).city, QStringLiteral("г Тула"));

        TaskData task;
        QVERIFY(succeeds([&](auto done, auto error) { api.launchTaskRequest(5, storing(&task, done), error); }));
        QCOMPARE(task.executionId, 5);
        QCOMPARE(task.name, QStringLiteral("Проверка"));

        LocationsData locations;
        QVERIFY(succeeds([&](auto done, auto error) {
            api.launchLocationsRequest(OutgoingTaskFilters(), storing(&locations, done), error);
        }));
        // The reply names just the assigned list, and the call succeeds without the others.
        // Execution 8 is read from the task nested in the group with id 3.
        QCOMPARE(locations.assignedExecutions.size(), 1);
        QCOMPARE(locations.assignedExecutions.at(0).tasks.at(0).executionId, 8);
    }

    // Statuses 201 and 204 must lead to the success callback as 200 does, the latter without a
    // body.
    void eventsAndTrackTakeAnySuccess()
    {
        TestHttpServer &server = m_client->transport.server;
        server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/events"), 201,
                        R"([{"events":[{"id":1}],"links":[{"id":2}]}])");
        server.setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/daily_track"), 204);

        QList<ServerPlanningEventsResponse> responses;
        QVERIFY(succeeds([&](auto done, auto error) {
            m_client->api->launchGetMyEventsRequest(0, {}, {}, storing(&responses, done), error);
        }));
        // The response itself is kept, while its event and its link, which carry nothing but an
        // id, are left out: one response with two empty lists.
        QCOMPARE(responses.size(), 1);
        QVERIFY(responses.at(0).events.isEmpty() && responses.at(0).links.isEmpty());

        QVERIFY(succeeds([&](auto done, auto error) {
            m_client->api->sendDailyTrack(DailyTrackGeoJsonRequest({LocationData(1, 1, 55.5, 37.25, 100, 1, 2)}),
                                            done, error);
        }));
    }

    void failuresReachTheErrorCallback()
    {
        m_client->transport.server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/events"), 500,
                                    R"({"message":"Сервер недоступен"})");
        QString message;
        // A false result alone would also fit a call that never ended. The compared message shows
        // that the error callback ran, with the bare text of the reply's "message" field.
        QVERIFY(!succeeds(
            [&](auto done, auto error) {
                m_client->api->launchGetMyEventsRequest(
                    0, {}, {}, [done](const QList<ServerPlanningEventsResponse> &) { done(); }, error);
            },
            &message));
        QCOMPARE(message, QStringLiteral("Сервер недоступен"));
    }
};

// The class with Q_OBJECT is defined in a source file, so the generated moc code has to be
// included after it; without that include its meta-object would be undefined at link time.
TELVARION_TEST(TaskEndpointsTest)

#include "TaskEndpointsTest.moc"
