/*
 * Calls the notice operations of RestApi against a local server and checks two things: the address
 * and body that were sent, and the values read from the reply. A test sets the replies first, then
 * runs an operation inside settles(), with storing() putting the parsed result into a local
 * variable, and then compares. lastRequest() changes with the next call, so its checks stand
 * directly after the call they belong to.
 */
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "api/answers/ServerAnswersRequest.h"
#include "api/notices/ServerFormData.h"
#include "api/notices/ServerNoticeData.h"
#include "api/notices/ServerSubmissionData.h"
#include "model/reply/progress/ServerAnswerResponseData.h"
#include "model/reply/vask/ServerVaskReserveData.h"

#include <QJsonDocument>
#include <QTest>

class NoticeEndpointsTest : public QObject
{
    Q_OBJECT

private:
    // Owns the client; the two pointers below lead into it and are set anew by init().
    std::unique_ptr<RestClient> m_client;
    TestHttpServer *m_server = nullptr;
    RestApi *m_api = nullptr;

private slots:
    void init()
    {
        m_client = std::make_unique<RestClient>();
        m_server = &m_client->transport.server;
        m_api = m_client->api.get();
    }

    void cleanup() { m_client.reset(); }

    void lists()
    {
        // The id is a number in the JSON but is expected as the text "12", so ids of either kind
        // can be used in later paths.
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/notices"), 200,
                           R"([{"id":12,"name":"Уведомление","key":"K"}])");
        // The server sees the decoded path; the target shows the key stayed one segment.
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/notices/a/b/forms"), 200,
                           R"([{"id":"F","name":7}])");
        // The second record has no status. It must still be kept, which the size of 2 below
        // checks.
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/notices/K/submissions"), 200,
                           R"([{"id":"S","status":"sent"},{"id":"T"}])");

        QList<ServerNoticeData> notices;
        QVERIFY(settles([&](auto done, auto error) { m_api->getNotices(storing(&notices, done), error); }));
        QCOMPARE(notices, QList<ServerNoticeData>({{QStringLiteral("12"), QStringLiteral("Уведомление"),
                                                    QStringLiteral("K")}}));

        QList<ServerFormData> forms;
        QVERIFY(settles([&](auto done, auto error) {
            m_api->getNoticeForms(QStringLiteral("a/b"), storing(&forms, done), error);
        }));
        // The slash inside the key is sent as %2F. Sent as it is, the key a/b would become two
        // segments and name another address.
        QCOMPARE(m_server->lastRequest().target, QByteArray("/api/v3/notices/a%2Fb/forms"));
        QCOMPARE(forms, QList<ServerFormData>({{QStringLiteral("F"), QStringLiteral("7")}}));

        QList<ServerSubmissionData> submissions;
        QVERIFY(settles([&](auto done, auto error) {
            // Page comes before page size: 2 and 20 give ?page=2&per_page=20. The reply above is
            // set for the path alone, without the query.
            m_api->getNoticeSubmissions(QStringLiteral("K"), 2, 20, storing(&submissions, done), error);
        }));
        QCOMPARE(m_server->lastRequest().target, QByteArray("/api/v3/notices/K/submissions?page=2&per_page=20"));
        QCOMPARE(submissions.size(), 2);
        QCOMPARE(submissions.at(0).considerationStatus, QStringLiteral("sent"));
    }

    void submissionContent()
    {
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v3/notices/K/submissions"), 201,
                           R"({"guid":"g-new","name":"Новая","standard_entity_id":4})");
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/notices/K/submissions/S 1"), 200,
                           R"({"guid":"g-old"})");

        // Shared by both calls on purpose: the guid has to change from g-new to g-old, so a second
        // call that stored nothing would be noticed.
        ServerVaskReserveData content;
        QVERIFY(settles([&](auto done, auto error) {
            m_api->createNewSubmission(QStringLiteral("K"), QStringLiteral("F"), storing(&content, done), error);
        }));
        const TestHttpServer::Request created = m_server->lastRequest();
        // The form id goes in the query, while the body is an empty JSON object.
        QCOMPARE(created.target, QByteArray("/api/v3/notices/K/submissions?form_id=F"));
        // Compared as parsed documents, so spacing does not matter. A request without a body would
        // give a null document and fail.
        QCOMPARE(QJsonDocument::fromJson(created.body), QJsonDocument(QJsonObject()));
        QCOMPARE(content.guid, QStringLiteral("g-new"));
        QCOMPARE(content.standardEntityId, 4);

        QVERIFY(settles([&](auto done, auto error) {
            m_api->getSubmissionAnswers(QStringLiteral("K"), QStringLiteral("S 1"), storing(&content, done), error);
        }));
        // The space in the id is sent as %20, though the reply was registered under the decoded
        // path.
        QCOMPARE(m_server->lastRequest().target, QByteArray("/api/v3/notices/K/submissions/S%201"));
        QCOMPARE(content.guid, QStringLiteral("g-old"));
    }

    void sentAnswersHandTheFlagOver_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("flag");

        QTest::newRow("taken") << QByteArray(R"({"success":true})") << true;
        QTest::newRow("refused") << QByteArray(R"({"success":false})") << false;
        // A reply without the flag counts as a refusal, so answers are not taken as stored unless
        // the server says so.
        QTest::newRow("without flag") << QByteArray("{}") << false;
    }

    void sentAnswersHandTheFlagOver()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, flag);

        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v3/notices/K/submissions/S/answers"), 200,
                           reply);
        // Starts with the opposite of the expected flag. For "taken" it begins as false and must
        // become true, so a callback that leaves the variable alone cannot pass.
        ServerAnswerResponseData response(!flag);
        QVERIFY(settles([&](auto done, auto error) {
            m_api->sendSubmissionAnswers(QStringLiteral("K"), QStringLiteral("S"), ServerAnswersRequest(),
                                         storing(&response, done), error);
        }));
        QCOMPARE(response.isSuccess(), flag);
        // Even an empty request has to write its question_chains key.
        QVERIFY(QJsonDocument::fromJson(m_server->lastRequest().body).object().contains(QLatin1String("question_chains")));
    }
};

TELVARION_TEST(NoticeEndpointsTest)
#include "NoticeEndpointsTest.moc"
