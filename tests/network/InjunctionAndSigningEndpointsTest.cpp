/*
 * Checks the injunction, violation, signing and identity calls of the repository against a local
 * HTTP server that answers with canned JSON. Each test registers replies by method and path,
 * starts a call inside settles, which supplies the done and error callbacks, and lets storing put
 * the parsed result into a local variable. It then compares that result and, where the request
 * matters, what the server recorded. lastRequest describes the latest call, so it has to be read
 * before the next one starts.
 */
#include "MessageCatcher.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "api/activities/ServerDocumentFileJournalData.h"
#include "api/documents/ServerAddDocumentRequest.h"
#include "api/injunctions/ServerInjunctionData.h"
#include "api/injunctions/ServerViolationData.h"
#include "api/injunctions/ServerViolationDocumentData.h"
#include "api/signing/ServerActorEsiaOidRequest.h"
#include "api/signing/ServerSignSignersResponse.h"

#include <QJsonDocument>
#include <QTest>

class InjunctionAndSigningEndpointsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RestClient> m_client;
    // Both raw pointers lead into m_client, so they hold only between init and cleanup.
    TestHttpServer *m_server = nullptr;
    ApiRepository *m_repository = nullptr;

private slots:
    // Qt Test runs this before each test function and each data row, so replies and recorded
    // requests do not carry over from one to the next.
    void init()
    {
        m_client = std::make_unique<RestClient>();
        m_server = &m_client->transport.server;
        m_repository = m_client->repository.get();
        // Set as a bare host name, yet the Host checks below expect localhost with the test
        // server's port: the port still comes from elsewhere in the client.
        m_client->api->setInjunctionsHost(QStringLiteral("localhost"));
    }

    void cleanup() { m_client.reset(); }

    // Only an array under "results" yields entries. The other two rows carry an entry with id i1
    // in the wrong shape, and must still settle with an empty list. A numeric id turns into text,
    // so 2 is expected as "2".
    void injunctionListComesFromItsOwnHost_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("ids");

        QTest::newRow("results") << QByteArray(R"({"results":[{"id":"i1"},{"id":2}]})")
                                 << QStringList{QStringLiteral("i1"), QStringLiteral("2")};
        QTest::newRow("bare array") << QByteArray(R"([{"id":"i1"}])") << QStringList();
        QTest::newRow("results not an array") << QByteArray(R"({"results":{"id":"i1"}})") << QStringList();
    }

    void injunctionListComesFromItsOwnHost()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, ids);

        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/injunctions"), 200, reply);
        QList<ServerInjunctionData> injunctions;
        QVERIFY(settles([&](auto done, auto error) { m_repository->getInjunctionsList(storing(&injunctions, done), error); }));
        QStringList received;
        for (const ServerInjunctionData &injunction : injunctions)
            received.append(injunction.id);
        QCOMPARE(received, ids);
        QCOMPARE(m_server->lastRequest().header("Host"), QStringLiteral("localhost:%1").arg(m_server->port()).toUtf8());
    }

    // Walks one violation through its life: list, mark the injunction as viewed, confirm the fix,
    // then change and delete an attachment. The id "i 1" holds a space on purpose: replies are
    // registered under the plain path, while the raw target must show it as i%201.
    void violationRequests()
    {
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/injunctions/i 1/violations"), 200,
                           R"({"results":[{"id":"v1","fix_methods":["text","photo","photo"]}]})");
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/injunctions/i 1/viewed"), 200, "{}");
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/violations/v1/corrections"), 200,
                           R"({"id":"v1","status":"awaiting_evaluation"})");
        m_server->setReply(QStringLiteral("PATCH"), QStringLiteral("/api/v1/documents/42"), 200,
                           R"({"id":"42","description":"Новое"})");
        m_server->setReply(QStringLiteral("DELETE"), QStringLiteral("/api/v1/documents/42"), 200, R"({"ok":1})");

        QList<ServerViolationData> violations;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->getViolations(QStringLiteral("i 1"), storing(&violations, done), error);
        }));
        QCOMPARE(m_server->lastRequest().target, QByteArray("/api/v1/injunctions/i%201/violations"));
        QCOMPARE(violations.size(), 1);
        // The reply lists text, photo, photo. The result has each method once with photo first, so
        // neither repeats nor the server's order survive parsing.
        QCOMPARE(violations.at(0).fixMethods, QStringList({QStringLiteral("photo"), QStringLiteral("text")}));

        QVERIFY(settles([&](auto done, auto error) { m_repository->setViewedToInjunction(QStringLiteral("i 1"), done, error); }));
        // The call has nothing to say but must still send a JSON object. An empty body would parse
        // to a null document, which does not equal the document of an empty object.
        QCOMPARE(QJsonDocument::fromJson(m_server->lastRequest().body), QJsonDocument(QJsonObject()));

        ServerViolationData fixed;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->confirmViolationFix(QStringLiteral("v1"), storing(&fixed, done), error);
        }));
        QCOMPARE(fixed.status, ViolationStatus::AwaitingEvaluation);

        ServerViolationDocumentData document;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->updateViolationAttachmentFile(
                QStringLiteral("42"), ServerAddDocumentRequest(QStringLiteral("Новое"), QStringLiteral("a.jpg"), boost::none),
                storing(&document, done), error);
        }));
        QCOMPARE(document.description, QStringLiteral("Новое"));
        QCOMPARE(m_server->lastRequest().method, QStringLiteral("PATCH"));

        QVERIFY(settles([&](auto done, auto error) {
            m_repository->deleteViolationAttachmentFile(QStringLiteral("42"), done, error);
        }));
        QCOMPARE(m_server->lastRequest().method, QStringLiteral("DELETE"));
        QCOMPARE(m_server->lastRequest().body, QByteArray());
        // Goes over the whole request record, so the corrections and documents calls are held to
        // the injunctions host too, not just those with injunctions in their path.
        for (const TestHttpServer::Request &request : m_server->requests())
            QCOMPARE(request.header("Host"), QStringLiteral("localhost:%1").arg(m_server->port()).toUtf8());
    }

    // The look-up takes two calls: the POST returns the id of an envelope, here 15, and the GET
    // asks for the result under that id. The result's oid arrives as the text "123" and is handed
    // over as the number 123.
    void identityLookUp()
    {
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/smev_converts/findEsia/envelopes"), 200,
                           R"({"id":15})");
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/smev_converts/envelopes/15"), 200,
                           R"({"result":{"oid":"123"}})");

        int envelope = 0;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->findEsiaOidByActorInfo(ServerActorEsiaOidRequest(), storing(&envelope, done), error);
        }));
        QCOMPARE(envelope, 15);
        QVERIFY(QJsonDocument::fromJson(m_server->lastRequest().body).object().contains(QLatin1String("envelope")));

        int oid = 0;
        QVERIFY(settles([&](auto done, auto error) { m_repository->getEsiaOidFindStatus(envelope, storing(&oid, done), error); }));
        QCOMPARE(oid, 123);

        // Replaces the earlier reply for the same path with a result that has no oid. The variable
        // still holds 123 from the call before, so the -1 can only come from this one.
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/smev_converts/envelopes/15"), 200,
                           R"({"result":{}})");
        QVERIFY(settles([&](auto done, auto error) { m_repository->getEsiaOidFindStatus(15, storing(&oid, done), error); }));
        QCOMPARE(oid, -1);
    }

    // The organisation number travels as the ogrn query item. The second signer has only an id and
    // must stay in the list, with empty texts for its label and oid.
    void signers()
    {
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/sign_requests/signers"), 200,
                           R"([{"id":4,"label":"Иванов","esia_oid":"1000"},{"id":7}])");
        QList<ServerSignSignersResponse> signers;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->getSignRequestSigners(QStringLiteral("1027700132195"), storing(&signers, done), error);
        }));
        QCOMPARE(m_server->lastRequest().target, QByteArray("/api/v1/actor/sign_requests/signers?ogrn=1027700132195"));
        QCOMPARE(signers, QList<ServerSignSignersResponse>({{4, QStringLiteral("Иванов"), QStringLiteral("1000")},
                                                            {7, QString(), QString()}}));
    }

    void documentFile()
    {
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/document_files/3"), 200,
                           R"({"id":3,"name":"Акт"})");
        ServerDocumentFileJournalData file;
        QVERIFY(settles([&](auto done, auto error) { m_repository->getDocumentFile(3, storing(&file, done), error); }));
        QCOMPARE(file.name, QStringLiteral("Акт"));
    }

    // Compares two runs of the same failing request: first through the api object alone, then
    // through the repository on top of it. Equal line counts mean the repository passes the error
    // on without logging it again. settles also accepts a call that ends in error, which is why
    // the message is compared afterwards.
    void forwardedFailureCallsErrorOnceWithoutALogLine()
    {
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/injunctions"), 500);
        MessageCatcher transportOnly;
        QVERIFY(settles([&](auto done, auto error) {
            m_client->api->getInjunctionsList([done](const QList<ServerInjunctionData> &) { done(); }, error);
        }));
        // The count is copied before the second call, because transportOnly stays alive until the
        // test ends.
        const int transportLines = transportOnly.messages().size();

        MessageCatcher catcher;
        QString message;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->getInjunctionsList([done](const QList<ServerInjunctionData> &) { done(); }, error);
        }, &message));
        QCOMPARE(message, QStringLiteral("500. Ошибка сервера."));
        QCOMPARE(catcher.messages().size(), transportLines);
    }
};

// The Q_OBJECT class is declared in a .cpp file, so the moc output has to be included here, after
// the class.
TELVARION_TEST(InjunctionAndSigningEndpointsTest)
#include "InjunctionAndSigningEndpointsTest.moc"
