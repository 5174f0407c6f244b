/*
 * Runs activity, dimension, room and document calls of RestApi against a test HTTP server and
 * checks both directions. One table fixes the method, path, query and body sent by a call; other
 * slots fix what a reply turns into: a confirmation, bytes, a page of values or an error text. A
 * slot first sets the server's reply, then makes the call and waits for one of its two callbacks,
 * and only afterwards looks at the results. init gives each run a new client and server, so
 * neither replies nor recorded requests carry over.
 */
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "api/activities/ServerActivityData.h"
#include "api/activities/ServerActivityEventsData.h"
#include "api/activities/ServerEventData.h"
#include "api/activities/ServerVaskEventTasksData.h"
#include "api/activities/rooms/ServerCreateRoomVaskVKSData.h"
#include "api/activities/rooms/ServerGetRoomVaskVKSData.h"
#include "api/answers/ServerAnswersRequest.h"
#include "api/dimensions/DimensionsRequest.h"
#include "api/dimensions/VaskDimensionData.h"
#include "api/documents/ServerAttachmentData.h"
#include "api/documents/ServerRenderPaperTemplateResponce.h"
#include "api/notifications/PagingResponse.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QTest>

using Done = std::function<void()>;
using ActivityCall = std::function<void(RestApi &, const Done &, const ErrorCallback &)>;
// The calls themselves are table data: a lambda wrapped in this std::function type can sit in a
// column and be fetched by the slot.
Q_DECLARE_METATYPE(ActivityCall)
Q_DECLARE_METATYPE(PagingResponse)

namespace {

/** A success callback of any signature that only reports the call done. */
auto reporting(const Done &done)
{
    // done is captured by value, because the callback is run after this function has returned. The
    // parameter pack takes whatever arguments a call's success callback has, including none.
    return [done](const auto &...) { done(); };
}

// Called inside the row's lambda, so the form is built when the request is made and not when the
// table is filled.
QHttpMultiPart *pdfBody()
{
    return oneFileForm(QStringLiteral("document_file"), QStringLiteral("a.pdf"), "%PDF");
}

// The error expected when a reply lacks a true success flag and brings no message of its own. It
// is kept as UTF-8 bytes, so it has to be turned into a QString with fromUtf8.
const char unconfirmed[] = "Сервер не подтвердил выполнение операции";

} // namespace

class ActivityEndpointsTest : public QObject
{
    Q_OBJECT

private:
    // Owns the server and the api. The two pointers below only borrow from it, so they can be used
    // from init until cleanup.
    std::unique_ptr<RestClient> m_client;
    TestHttpServer *m_server = nullptr;
    RestApi *m_api = nullptr;

private slots:
    // Qt Test calls this before each test function and again before each data row, so a reply set
    // for one row cannot answer the next.
    void init()
    {
        m_client = std::make_unique<RestClient>();
        m_server = &m_client->transport.server;
        m_api = m_client->api.get();
    }

    // Destroys the server and the api together; the borrowed pointers must not be used again until
    // init has set them.
    void cleanup() { m_client.reset(); }

    // A row binds fixed arguments to one call and lists the request expected from it. The query is
    // compared as exact text, and the rows write its names in alphabetical order. An empty body
    // means either that nothing may be sent or, for the document upload, that the form is not
    // compared.
    void requests_data()
    {
        QTest::addColumn<ActivityCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");

        const QString appeal = QStringLiteral("/api/v1/actor/activity_type/3/appeals/A-1");
        // This row and the next differ only in the flag before the callback: true adds
        // request_type=offline, while false leaves the parameter out.
        QTest::newRow("event tasks for display")
            << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
                   api.getEventTasks(3, QStringLiteral("A-1"), QStringLiteral("E"), QStringLiteral("G"),
                                     QStringLiteral("I"), false, reporting(done), error);
               })
            << "GET" << appeal + "/events/E/steps" << "subservice_guid=G&subservice_id=I" << QByteArray();
        QTest::newRow("event tasks for offline work")
            << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
                   api.getEventTasks(3, QStringLiteral("A-1"), QStringLiteral("E"), QStringLiteral("G"),
                                     QStringLiteral("I"), true, reporting(done), error);
               })
            << "GET" << appeal + "/events/E/steps" << "request_type=offline&subservice_guid=G&subservice_id=I"
            << QByteArray();
        // Empty search and view type are still sent as empty parameters. The activity type appears
        // both in the path and in the query.
        QTest::newRow("activity list without search")
            << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
                   api.getActivitiesList(3, 0, QString(), QString(), reporting(done), error);
               })
            << "GET" << "/api/v1/actor/activity_type/3/appeals" << "activity_type_id=3&page=0&search=&view_type="
            << QByteArray();
        QTest::newRow("activity card")
            << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
                   api.getActivityCard(3, QStringLiteral("A-1"), reporting(done), error);
               })
            << "GET" << appeal << "activity_type_id=3&id=A-1" << QByteArray();
        QTest::newRow("steps") << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
            api.getActivityEvents(3, QStringLiteral("A-1"), reporting(done), error);
        }) << "GET" << appeal + "/steps" << QString() << QByteArray();
        // This call's success callback takes no arguments, so done is passed directly without the
        // reporting wrapper.
        QTest::newRow("meeting time")
            << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
                   api.updateActivityPlanTime(3, QStringLiteral("A-1"), QStringLiteral("2024-05-01T10:00:00Z"), done,
                                              error);
               })
            << "POST" << appeal + "/meeting_plan" << QString()
            << QByteArray(R"({"meeting_time":"2024-05-01T10:00:00Z"})");
        // With nothing to send, the request still carries an empty JSON object as its body.
        QTest::newRow("whole activity completed")
            << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
                   api.completeAction(3, QStringLiteral("A-1"), done, error);
               })
            << "POST" << appeal + "/complete" << QString() << QByteArray("{}");
        // The ids are spread over the request: type and appeal go into the path, while G, 8 and X
        // become query parameters. A request without answers still sends an empty question_chains
        // list.
        QTest::newRow("answers of a step")
            << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
                   api.sendAnswersToVask(3, QStringLiteral("A-1"), QStringLiteral("G"), 8, QStringLiteral("X"),
                                         ServerAnswersRequest(), reporting(done), error);
               })
            << "PUT" << appeal + "/steps/update" << "execution_id=X&standard_entity_id=8&subservice_guid=G"
            << QByteArray(R"({"question_chains":[]})");
        // The collection, page and search text travel in the query, and the fields in the body.
        // The filters key is sent even when there are none.
        QTest::newRow("filtered dimensions")
            << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
                   api.getVaskDimensionsWithFilter(
                       DimensionsRequest(QStringLiteral("okved"), QStringLiteral("01"), 1, {QStringLiteral("code")}),
                       reporting(done), error);
               })
            << "POST" << "/api/v1/actor/dimensions" << "collection_name=okved&page=1&search=01"
            << QByteArray(R"({"fields":["code"],"filters":[]})");
        QTest::newRow("room opened")
            << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
                   api.createRoomVaskVKS(3, QStringLiteral("A-1"), reporting(done), error);
               })
            << "POST" << appeal + "/room" << QString() << QByteArray("{}");
        QTest::newRow("room info") << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
            api.getRoomVaskVKSInfo(3, QStringLiteral("A-1"), reporting(done), error);
        }) << "GET" << appeal + "/room" << QString() << QByteArray();
        // Unlike the POST calls with nothing to send, the DELETE must have no body at all, not
        // even {}.
        QTest::newRow("room closed without body")
            << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
                   api.closeRoomVaskVKS(3, QStringLiteral("A-1"), done, error);
               })
            << "DELETE" << appeal + "/room" << QString() << QByteArray();
        // The form number is text and becomes the last part of the path.
        QTest::newRow("print form")
            << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
                   api.vaskGetPaperTemplate(3, QStringLiteral("A-1"), QStringLiteral("12"), reporting(done), error);
               })
            << "GET" << appeal + "/print_forms/12" << QString() << QByteArray();
        // The body is a multipart form, so the row leaves its body empty and the slot skips the
        // comparison when it finds parts.
        QTest::newRow("document of an activity execution")
            << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
                   api.uploadDocumentToVask(pdfBody(), reporting(done), error);
               })
            << "POST" << "/api/v1/actor/document_files" << QString() << QByteArray();
    }

    void requests()
    {
        QFETCH(ActivityCall, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);

        // One reply serves the whole table: the flag satisfies calls that need a confirmation, and
        // the other keys are there for calls that read a url or a list.
        m_server->setReply(method, path, 200, R"({"success":true,"url":"u","content":[]})");
        QString message;
        // settles also succeeds when the error callback ran, as the slot for the cut document
        // relies on. The empty message is therefore what shows that the call succeeded.
        QVERIFY(settles([&](auto done, auto error) { call(*m_api, done, error); }, &message));
        QVERIFY2(message.isEmpty(), qPrintable(message));
        const TestHttpServer::Request request = m_server->lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, path);
        QCOMPARE(queryText(request), query);
        // Three cases: without an expected body or parts, nothing may be sent; an expected body is
        // compared as parsed JSON, so spacing and key order do not matter; a multipart form is not
        // compared here.
        if (body.isEmpty() && request.parts.isEmpty())
            QCOMPARE(request.body, QByteArray());
        else if (!body.isEmpty())
            QCOMPARE(QJsonDocument::fromJson(request.body), QJsonDocument::fromJson(body));
        // Counting the header catches its being added twice as well as its being left out.
        QCOMPARE(request.headerCount("X-PLATFORM"), 1);
    }

    // These calls have a success callback without data, so the flag in the reply is the only sign
    // that the operation was carried out.
    void confirmations_data()
    {
        QTest::addColumn<ActivityCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");

        QTest::newRow("event") << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
            api.competeEvent(3, QStringLiteral("A-1"), QStringLiteral("E"), done, error);
        }) << "POST" << "/api/v1/actor/activity_type/3/appeals/A-1/events/E/complete";
        QTest::newRow("meeting time") << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
            api.updateActivityPlanTime(3, QStringLiteral("A-1"), QString(), done, error);
        }) << "POST" << "/api/v1/actor/activity_type/3/appeals/A-1/meeting_plan";
        QTest::newRow("room") << ActivityCall([](RestApi &api, const Done &done, const ErrorCallback &error) {
            api.closeRoomVaskVKS(3, QStringLiteral("A-1"), done, error);
        }) << "DELETE" << "/api/v1/actor/activity_type/3/appeals/A-1/room";
    }

    // Each row tries four replies, all with status 200. The status alone does not confirm: the
    // flag must be a JSON true, so the text "true" fails just like an empty object. A message from
    // the server takes precedence over the standard text.
    void confirmations()
    {
        QFETCH(ActivityCall, call);
        QFETCH(QString, method);
        QFETCH(QString, path);

        // Only a true flag confirms; every other reply must still release the caller once.
        const QList<QPair<QByteArray, QString>> replies = {
            {R"({"success":true})", QString()},
            {R"({"success":"true"})", QString::fromUtf8(unconfirmed)},
            {"{}", QString::fromUtf8(unconfirmed)},
            {R"({"success":false,"message":"Событие уже закрыто"})", QStringLiteral("Событие уже закрыто")},
        };
        // The reply and the counters are set anew on each pass, so one case cannot hide the
        // outcome of another.
        for (const auto &reply : replies) {
            m_server->setReply(method, path, 200, reply.first);
            int successes = 0;
            int errors = 0;
            QString message;
            // The callbacks write to locals of this pass by reference, so the wait below has to
            // end before the pass does.
            call(*m_api, [&] { ++successes; },
                 [&](const QString &text) {
                     ++errors;
                     message = text;
                 });
            // Both counters are added up, so a call that reported success and an error would come
            // to two instead of one.
            QVERIFY(settlesOnce([&] { return successes + errors; }));
            QCOMPARE(successes, reply.second.isEmpty() ? 1 : 0);
            // On success the message is untouched and equals the empty expected text.
            QCOMPARE(message, reply.second);
        }
    }

    // The sample holds a zero byte, bytes that are not valid UTF-8 and mixed line ends, which a
    // detour through text would damage.
    void documentBytesPassUnchanged()
    {
        static const char bytes[] = "%PDF-1.4\n\0\xff\xfe binary\r\n%%EOF";
        // The explicit length is needed because of the zero inside: measured as a C string, the
        // data would end after the first line. The 1 removes the terminator added by the compiler.
        const QByteArray pdf(bytes, sizeof(bytes) - 1);
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/documents/d 7"), 200, pdf,
                           {{"Content-Type", "application/pdf"}});
        QByteArray received;
        QVERIFY(settles([&](auto done, auto error) {
            m_api->getActivityDocument(QStringLiteral("d 7"), storing(&received, done), error);
        }));
        QCOMPARE(received, pdf);
        // The space in the id is percent-encoded in the raw target, though the reply above was set
        // for the decoded path.
        QCOMPARE(m_server->lastRequest().target, QByteArray("/api/v1/actor/documents/d%207"));
    }

    // Part of a file must not be passed on as a document: the call has to end in its error
    // callback with no bytes delivered.
    void aDocumentCutShortIsNoDocument()
    {
        TestHttpServer::Reply reply;
        reply.body = "%PDF-1.4 0123456789abcdef";
        // The body text is 25 bytes long, so 4096 repeats come to 102400 bytes, far more than the
        // 5000 after which the transfer is cut.
        reply.repeat = 4096;
        reply.dropAfter = 5000;
        reply.headers = {{"Content-Type", "application/pdf"}};
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/documents/cut"), reply);
        QByteArray received;
        QString message;
        QVERIFY(settles([&](auto done, auto error) {
            m_api->getActivityDocument(QStringLiteral("cut"), storing(&received, done), error);
        }, &message));
        QVERIFY(received.isEmpty());
        // The wording depends on the network layer, so the test asks only that there is some text.
        QVERIFY(!message.isEmpty());
    }

    // The expected paging lists total elements, total pages and page in that order, with 0 for a
    // key the reply lacks: total_pages 2 alone gives (0, 2, 0).
    void dimensionPages_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<PagingResponse>("paging");

        QTest::newRow("empty content") << QByteArray(R"({"content":[],"total_pages":2})") << QStringList()
                                       << PagingResponse(0, 2, 0);
        // The codes stay in the server's order, 02 before 01, and the empty object still counts as
        // a value with an empty code.
        QTest::newRow("content in its order")
            << QByteArray(R"({"content":[{"code":"02"},{"code":"01"},{}],"total_elements":3,"page":1})")
            << QStringList({QStringLiteral("02"), QStringLiteral("01"), QString()}) << PagingResponse(3, 0, 1);
    }

    void dimensionPages()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, codes);
        QFETCH(PagingResponse, paging);

        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/dimensions"), 200, reply);
        QStringList received;
        // Starts at -1, which neither row expects, so the zeros in the expected paging can come
        // only from the callback.
        PagingResponse receivedPaging(-1, -1, -1);
        QVERIFY(settles([&](auto done, auto error) {
            m_api->getVaskDimensions(DimensionsRequest(QStringLiteral("okved"), QString(), 0, {}),
                                     [&, done](const QList<VaskDimensionData> &values, const PagingResponse &page) {
                                         for (const VaskDimensionData &value : values)
                                             received.append(value.code);
                                         receivedPaging = page;
                                         // Called last, because it ends the wait and the results
                                         // have to be stored by then.
                                         done();
                                     },
                                     error);
        }));
        QCOMPARE(received, codes);
        QCOMPARE(receivedPaging, paging);
        // Page 0 and an empty search are sent explicitly rather than left out.
        QCOMPARE(queryText(m_server->lastRequest()), QStringLiteral("collection_name=okved&page=0&search="));
    }

    // The activity type is taken from the request, not from the reply: list items come without
    // one, and the card's 99 is replaced by the 3 that was asked for.
    void activitiesTakeTheRequestedType()
    {
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/activity_type/3/appeals"), 200,
                           R"({"total_pages":4,"content":[{"id":"A-1"},{"id":"A-2"}]})");
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/activity_type/3/appeals/A-1"), 200,
                           R"({"id":"A-1","activity_type_id":99})");

        QList<ServerActivityData> activities;
        QVERIFY(settles([&](auto done, auto error) {
            m_api->getActivitiesList(3, 1, QStringLiteral("газ"), QStringLiteral("visible"), storing(&activities, done),
                                     error);
        }));
        QCOMPARE(activities.size(), 2);
        QCOMPARE(activities.at(1).id, QStringLiteral("A-2"));
        QCOMPARE(activities.at(1).activityTypeId, 3);

        ServerActivityData card;
        QVERIFY(settles([&](auto done, auto error) {
            m_api->getActivityCard(3, QStringLiteral("A-1"), storing(&card, done), error);
        }));
        QCOMPARE(card.id, QStringLiteral("A-1"));
        QCOMPARE(card.activityTypeId, 3);
    }

    // The text of a 422 reply must reach the error callback as the server wrote it, without a
    // prefix or a general message in its place.
    void failuresPassUnchanged()
    {
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/activity_type/3/appeals/A-1/room"),
                           422, R"({"message":"Комната уже открыта"})");
        QString message;
        QVERIFY(settles([&](auto done, auto error) {
            m_api->createRoomVaskVKS(3, QStringLiteral("A-1"), reporting(done), error);
        }, &message));
        QCOMPARE(message, QStringLiteral("Комната уже открыта"));
    }
};

TELVARION_TEST(ActivityEndpointsTest)
#include "ActivityEndpointsTest.moc"
