/*
 * Drives the ApiRepository calls that send answer chains, build paper templates and fetch print
 * forms against a test HTTP server. Before a test or table row, init() builds a new RestClient,
 * and the tests reach its server and repository through two borrowed pointers until cleanup()
 * destroys it. A test scripts the reply for a method and path first, then starts the call inside
 * settles(), and afterwards compares the parsed result, the request the server recorded and the
 * messages caught. Calls with differing signatures are wrapped in one AnswerCall type, so a data
 * table can carry the call itself as a column.
 */
#include "MessageCatcher.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"
#include "TimeZoneGuard.h"

#include "api/answers/ServerAnswersRequest.h"
#include "api/documents/ServerPaperTemplateRequest.h"
#include "api/documents/ServerRenderPaperTemplateResponce.h"
#include "model/reply/progress/ServerAnswerResponseData.h"
#include "model/tasks/documents/PaperTemplateItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using AnswerCall = std::function<void(ApiRepository &, const ServerAnswersRequest &,
                                      const ApiRepository::AnswersReply &, const ErrorCallback &)>;
// QTest keeps table cells by meta-type, so addColumn and QFETCH need this for a std::function. The
// macro takes a single argument, which the alias provides by hiding the commas of the template,
// and it has to stay outside the namespace below.
Q_DECLARE_METATYPE(AnswerCall)

namespace {

// Two chains let the tests tell from an array size of 2 that the whole list was sent. The
// arguments 5 and 6 are not compared anywhere in these tests.
ServerAnswersRequest twoChains()
{
    ServerAnswersRequest request;
    request.questionChains = {ServerAnswerChainData(5), ServerAnswerChainData(6)};
    return request;
}

// The bound 9 has to match the path scripted in the tables, /api/v1/executions/9/answers;
// otherwise the request would miss the prepared reply.
const AnswerCall answers = [](ApiRepository &repository, const ServerAnswersRequest &request, auto success,
                              auto error) { repository.sendAnswers(9, request, success, error); };
const AnswerCall backups = [](ApiRepository &repository, const ServerAnswersRequest &request, auto success,
                              auto error) { repository.sendBackups(9, request, success, error); };
// K and S are the notice and submission parts of the expected path,
// /api/v3/notices/K/submissions/S/answers, in that order.
const AnswerCall submission = [](ApiRepository &repository, const ServerAnswersRequest &request, auto success,
                                 auto error) {
    repository.sendSubmissionAnswers(QStringLiteral("K"), QStringLiteral("S"), request, success, error);
};

// A body that is not JSON gives a null document and so an empty object, which makes the later size
// comparisons fail instead of crashing the test.
QJsonObject lastBody(const TestHttpServer &server)
{
    return QJsonDocument::fromJson(server.lastRequest().body).object();
}

} // namespace

class AnswerUseCasesTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RestClient> m_client;
    // Both pointers lead into what m_client owns. They hold only between init() and cleanup(), so
    // nothing may keep them for longer than one test.
    TestHttpServer *m_server = nullptr;
    ApiRepository *m_repository = nullptr;

private slots:
    void init()
    {
        m_client = std::make_unique<RestClient>();
        m_server = &m_client->transport.server;
        m_repository = m_client->repository.get();
    }

    void cleanup() { m_client.reset(); }

    // The flag column is the outcome the caller should see, which need not equal the "success" in
    // the reply. The chainsKey column names the top-level key of the request body under which the
    // chains are looked for.
    void answerSendings_data()
    {
        QTest::addColumn<AnswerCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("chainsKey");

        // Of the bound values, 3 and A-1 appear in the expected path; G, 8 and X are passed along
        // but not compared.
        const AnswerCall vask = [](ApiRepository &repository, const ServerAnswersRequest &request, auto success,
                                   auto error) {
            repository.sendAnswersToVask(3, QStringLiteral("A-1"), QStringLiteral("G"), 8, QStringLiteral("X"), request,
                                         success, error);
        };

        QTest::newRow("answers refused") << answers << "POST" << "/api/v1/executions/9/answers"
                                         << QByteArray(R"({"success":false})") << false << "question_chains";
        QTest::newRow("answers taken") << answers << "POST" << "/api/v1/executions/9/answers"
                                       << QByteArray(R"({"success":true})") << true << "question_chains";
        QTest::newRow("backups under data") << backups << "POST" << "/api/v1/executions/9/backups"
                                            << QByteArray(R"({"success":true})") << true << "data";
        QTest::newRow("submission answers") << submission << "POST" << "/api/v3/notices/K/submissions/S/answers"
                                            << QByteArray(R"({"success":false})") << false << "question_chains";
        // Here the reply says "success":false but names event E-77, and the row still expects
        // true. It pins down that this endpoint is judged differently from the others, where false
        // stays false.
        QTest::newRow("step answers: the event of the appeal is success")
            << vask << "PUT" << "/api/v1/actor/activity_type/3/appeals/A-1/steps/update"
            << QByteArray(R"({"appeal_id":"A-1","event_id":"E-77","success":false})") << true << "question_chains";
    }

    void answerSendings()
    {
        QFETCH(AnswerCall, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, reply);
        QFETCH(bool, flag);
        QFETCH(QString, chainsKey);

        m_server->setReply(method, path, 200, reply);
        MessageCatcher catcher;
        // Starts as the opposite of the expected outcome, so a result that is never stored cannot
        // pass by chance: a row expecting true begins with false.
        ServerAnswerResponseData received(!flag);
        QVERIFY(settles([&](auto done, auto error) { call(*m_repository, twoChains(), storing(&received, done), error); }));
        QCOMPARE(received.isSuccess(), flag);
        const QJsonValue chains = lastBody(*m_server).value(chainsKey);
        // The key may hold the array itself or an object with the array one level deeper. Both
        // {"question_chains":[a,b]} and {"data":{"question_chains":[a,b]}} count as 2, while a
        // missing key gives an empty array and fails the comparison.
        const QJsonArray list = chains.isObject() ? chains.toObject().value(QLatin1String("question_chains")).toArray()
                                                  : chains.toArray();
        QCOMPARE(list.size(), 2);
        // Of the rows, only the step answers reply has an appeal_id, so only there must the caught
        // messages name the appeal A-1.
        if (reply.contains("appeal_id"))
            QVERIFY(catcher.contains(QStringLiteral("A-1")));
    }

    /**
     * An accepted answers reply hands over when the server answered by its own clock, as its Date says in any form
     * HTTP allows, whatever the phone's zone; a reply without a readable Date hands over none and is accepted all
     * the same.
     */
    void theServersTimeComesWithTheAnswers_data()
    {
        QTest::addColumn<AnswerCall>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("zone");
        /** The reply's Date; null for the server's own, "none" for none. */
        QTest::addColumn<QByteArray>("date");
        /** The time handed over; 0 for none, -1 for the server's clock when it answered. */
        QTest::addColumn<qint64>("expected");

        const QString answersPath = QStringLiteral("/api/v1/executions/9/answers");
        // Seconds since 1970 for 6 November 1994, 08:49:37 GMT: 9075 full days make 784080000, and
        // 8 h 49 min 37 s add 31777.
        const qint64 sixthOfNovember = 784111777;
        const QByteArray fixdate = "Sun, 06 Nov 1994 08:49:37 GMT";
        QTest::newRow("the server's own Date, its clock an hour ahead")
            << answers << answersPath << QByteArray() << QByteArray() << qint64(-1);
        QTest::newRow("fixed form") << answers << answersPath << QByteArray() << fixdate << sixthOfNovember;
        // New York was five hours behind GMT on that day. Reading the Date as local time would
        // give 784129777, 18000 seconds too many; the Vladivostok row catches the same mistake in
        // the other direction.
        QTest::newRow("fixed form, the phone in New York")
            << answers << answersPath << QByteArray("America/New_York") << fixdate << sixthOfNovember;
        QTest::newRow("fixed form, the phone in Vladivostok")
            << answers << answersPath << QByteArray("Asia/Vladivostok") << fixdate << sixthOfNovember;
        // The year 94 has to come out as 1994, not 2094, for this row to match.
        QTest::newRow("obsolete form of two-digit years")
            << answers << answersPath << QByteArray() << QByteArray("Sunday, 06-Nov-94 08:49:37 GMT") << sixthOfNovember;
        // This form pads a one-digit day with a second space and names no zone, yet it still has
        // to be read as GMT.
        QTest::newRow("asctime form") << answers << answersPath << QByteArray()
                                      << QByteArray("Sun Nov  6 08:49:37 1994") << sixthOfNovember;
        QTest::newRow("submission answers") << submission << QStringLiteral("/api/v3/notices/K/submissions/S/answers")
                                            << QByteArray() << fixdate << sixthOfNovember;
        QTest::newRow("backups") << backups << QStringLiteral("/api/v1/executions/9/backups") << QByteArray() << fixdate
                                 << sixthOfNovember;
        QTest::newRow("no Date") << answers << answersPath << QByteArray() << QByteArray("none") << qint64(0);
        // QByteArray("") is empty but not null, so a Date header without a value is sent. The null
        // QByteArray() of the first row leaves the server's own Date in place instead.
        QTest::newRow("empty Date") << answers << answersPath << QByteArray() << QByteArray("") << qint64(0);
        QTest::newRow("words") << answers << answersPath << QByteArray() << QByteArray("yesterday") << qint64(0);
        QTest::newRow("no such day") << answers << answersPath << QByteArray()
                                     << QByteArray("Mon, 31 Feb 2025 08:49:37 GMT") << qint64(0);
        QTest::newRow("no such hour") << answers << answersPath << QByteArray()
                                      << QByteArray("Sun, 06 Nov 1994 24:49:37 GMT") << qint64(0);
        // A numeric offset is not converted: the row expects no time at all rather than one
        // shifted by three hours.
        QTest::newRow("a zone other than GMT") << answers << answersPath << QByteArray()
                                               << QByteArray("Sun, 06 Nov 1994 08:49:37 +0300") << qint64(0);
        QTest::newRow("a month unknown") << answers << answersPath << QByteArray()
                                         << QByteArray("Sun, 06 Noy 1994 08:49:37 GMT") << qint64(0);
        QTest::newRow("cut short") << answers << answersPath << QByteArray() << QByteArray("Sun, 06 Nov 1994")
                                   << qint64(0);
    }

    void theServersTimeComesWithTheAnswers()
    {
        QFETCH(AnswerCall, call);
        QFETCH(QString, path);
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, date);
        QFETCH(qint64, expected);
        // Held until the end of the test, so that the zone covers both the sending and the parsing
        // of the reply. Rows without a zone run in the zone the process already has.
        std::unique_ptr<TimeZoneGuard> elsewhere = zone.isEmpty() ? nullptr : std::make_unique<TimeZoneGuard>(zone);

        TestHttpServer::Reply reply;
        reply.body = R"({"success":true})";
        reply.dated = date != "none";
        // The test is for null, not for empty; with isEmpty() the "empty Date" row would silently
        // get the server's own Date.
        if (reply.dated && !date.isNull())
            reply.headers = {{"Date", date}};
        m_server->setReply(QStringLiteral("POST"), path, reply);
        // An hour between the two clocks shows which one was used: a time taken from the device's
        // clock would be about 3600 seconds too small and fall below the lower bound. The offset
        // must be set before that bound is read.
        m_server->setClockOffset(3600);
        const qint64 before = m_server->now();

        ServerAnswerResponseData received;
        QString message;
        QVERIFY(settles(
            [&](auto done, auto error) { call(*m_repository, twoChains(), storing(&received, done), error); }, &message));
        QCOMPARE(message, QString());
        QVERIFY(received.isSuccess());
        // Zero and negative values of expected are markers, not times; only a positive one is
        // compared as seconds.
        if (expected == 0) {
            QVERIFY(!received.serverTime);
        } else if (expected < 0) {
            QVERIFY(received.serverTime);
            // A range rather than one value, because the server's second may change between the
            // sending and the reply.
            QVERIFY(*received.serverTime >= before && *received.serverTime <= m_server->now());
        } else {
            // If no time was handed over, value_or(0) makes this a plain mismatch, since expected
            // is positive in this branch, and avoids reading an empty optional.
            QCOMPARE(received.serverTime.value_or(0), expected);
        }
    }

    // Measures the same refusal twice, first through the api object alone and then through the
    // repository. Equal numbers of warnings mean that the repository layer logged none of its own.
    void failedSendingCallsErrorOnceAndAddsNoLogLine()
    {
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/9/answers"), 422,
                           R"({"message":"Ответы не приняты"})");
        MessageCatcher transportOnly;
        QVERIFY(settles([&](auto done, auto error) {
            m_client->api->sendAnswers(9, twoChains(), [done](const ServerAnswerResponseData &) { done(); }, error);
        }));
        // Read before the second sending starts, so that the count belongs to the first call
        // alone.
        const int transportWarnings = transportOnly.count(QtWarningMsg);

        MessageCatcher catcher;
        QString message;
        QVERIFY(settles([&](auto done, auto error) {
            // The success callback ends the wait too. A refusal wrongly taken for success would
            // therefore leave message empty and fail the comparison below instead of hanging.
            m_repository->sendAnswers(9, twoChains(), [done](const ServerAnswerResponseData &) { done(); }, error);
        }, &message));
        QCOMPARE(message, QStringLiteral("Ответы не приняты"));
        QCOMPARE(catcher.count(QtWarningMsg), transportWarnings);
    }

    void generatedPaperTemplate()
    {
        m_server->setReply(QStringLiteral("PUT"), QStringLiteral("/api/v1/executions/7/paper_templates/3"), 200,
                           R"({"document_url":"h/doc.pdf"})");
        MessageCatcher catcher;
        QString url;
        bool loggedFirst = false;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->generatePaperTemplates(7, 3, twoChains(),
                                                 [&, done](const QString &documentUrl) {
                                                     // Looked up inside the callback, because only there
                                                     // can the test tell that the message was logged
                                                     // before the caller got the address; after settles()
                                                     // the order would be lost.
                                                     loggedFirst = catcher.contains(
                                                         QStringLiteral("Get paper template - succesfully."));
                                                     url = documentUrl;
                                                     done();
                                                 },
                                                 error);
        }));
        QVERIFY(loggedFirst);
        QCOMPARE(url, QStringLiteral("h/doc.pdf"));
        const TestHttpServer::Request request = m_server->lastRequest();
        QCOMPARE(request.method, QStringLiteral("PUT"));
        // For this request the chains lie two levels down, in question_chains inside data.
        const QJsonObject data = lastBody(*m_server).value(QLatin1String("data")).toObject();
        QCOMPARE(data.value(QLatin1String("question_chains")).toArray().size(), 2);
    }

    void failedPaperTemplatesAreLogged_data()
    {
        QTest::addColumn<bool>("render");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");

        // The status is 200, yet without a document_url the call has to fail, with the text taken
        // from the "file" array as its message.
        QTest::newRow("generate without document") << false << 200
                                                   << QByteArray(R"({"file":["Шаблон не найден"]})")
                                                   << QStringLiteral("Шаблон не найден");
        QTest::newRow("render refused") << true << 422 << QByteArray(R"({"message":"Нет шаблона"})")
                                        << QStringLiteral("Нет шаблона");
    }

    void failedPaperTemplatesAreLogged()
    {
        QFETCH(bool, render);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);

        // The reply is scripted for the one endpoint the row uses. The template number 3 is in
        // both paths, while 7 shows only in the path for generating.
        m_server->setReply(render ? QStringLiteral("POST") : QStringLiteral("PUT"),
                           render ? QStringLiteral("/api/v3/paper_templates/3/render_paper_template")
                                  : QStringLiteral("/api/v1/executions/7/paper_templates/3"),
                           status, reply);
        MessageCatcher catcher;
        QString received;
        QVERIFY(settles([&](auto done, auto error) {
            if (render)
                m_repository->renderPaperTemplates(ServerPaperTemplateRequest(3, QString(), PaperTemplateFormat::Docx, 7),
                                                   [done](const ServerRenderPaperTemplateResponce &) { done(); }, error);
            else
                m_repository->generatePaperTemplates(7, 3, twoChains(), [done](const QString &) { done(); }, error);
        }, &received));
        // An unexpected success would also settle the call, but with received left empty, so it is
        // this line that catches it.
        QCOMPARE(received, message);
        QVERIFY(catcher.contains(QStringLiteral("Failed to get paper template: ") + message));
    }

    void paperTemplateItems()
    {
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/executions/7/paper_templates"), 200,
                           R"([{"id":3,"name":"Акт","size":500,"flag":true},{"id":4,"name":"Протокол"}])");
        QList<PaperTemplateItem> items;
        QVERIFY(settles([&](auto done, auto error) { m_repository->getPaperTemplates(7, storing(&items, done), error); }));
        // The first entry of the reply has size 500 and flag true, the second has neither, and
        // both items are expected with 0 and false: the list must not take these values from the
        // reply.
        QCOMPARE(items, QList<PaperTemplateItem>({PaperTemplateItem(3, QStringLiteral("Акт"), 0, false),
                                                  PaperTemplateItem(4, QStringLiteral("Протокол"), 0, false)}));
    }

    void printFormOfAnActivity()
    {
        m_server->setReply(QStringLiteral("GET"),
                           QStringLiteral("/api/v1/actor/activity_type/3/appeals/A-1/print_forms/12"), 200,
                           R"({"id":12,"name":"Форма","url":"h/f.pdf","size":2048,"images":"p1 p2"})");
        ServerRenderPaperTemplateResponce form;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->vaskGetPaperTemplate(3, QStringLiteral("A-1"), QStringLiteral("12"), storing(&form, done),
                                               error);
        }));
        QCOMPARE(form.url, QStringLiteral("h/f.pdf"));
        QCOMPARE(form.size, qint64(2048));
        // The reply carries the images as one string, "p1 p2", which has to arrive split at the
        // space into two entries.
        QCOMPARE(form.images, QStringList({QStringLiteral("p1"), QStringLiteral("p2")}));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
TELVARION_TEST(AnswerUseCasesTest)
#include "AnswerUseCasesTest.moc"
