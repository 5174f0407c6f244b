/*
 * Runs the support, profile, notification and version calls of ApiRepository against a local HTTP
 * server, and checks what the caller receives, what was sent and what was logged. A test sets its
 * replies by method and path, makes the call inside settles, and then reads the stored result, the
 * last request or the caught messages. The client is rebuilt before each test and each data row,
 * so replies set by one do not reach the next.
 */
#include "MessageCatcher.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "api/account/ServerProfileResponse.h"
#include "api/account/UpdatePasswordRequest.h"
#include "api/notifications/PagingResponse.h"
#include "api/planning/LatestVersionInfo.h"
#include "api/support/IssueItem.h"
#include "api/support/ReportRequest.h"
#include "api/support/SupportProject.h"
#include "api/support/SupportSystemInfo.h"
#include "model/account/ProfileData.h"
#include "model/tasks/notifications/NotificationItem.h"

#include <QJsonDocument>
#include <QTest>

class SupportUseCasesTest : public QObject
{
    Q_OBJECT

private:
    // Owns the server and the repository that the two pointers below borrow, so those are valid
    // only from init to cleanup.
    std::unique_ptr<RestClient> m_client;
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

    // The system info handed to sendReport must arrive as request headers, while the id of the
    // reply must come back in the issue.
    void reportCarriesTheDeviceFacts()
    {
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/support/issues"), 201,
                           R"({"id":5,"ticket":"T-5"})");
        // Set up before the call, since the line it has to catch is logged while the request runs.
        MessageCatcher catcher;
        IssueItem issue;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->sendReport(ReportRequest(),
                                     SupportSystemInfo(QStringLiteral("TestOS"), QStringLiteral("4.5"), "tok",
                                                       QStringLiteral("1.2.3"), QStringLiteral("Phone")),
                                     storing(&issue, done), error);
        }));
        QCOMPARE(issue.id, 5);
        QVERIFY(catcher.contains(QStringLiteral("Sending report issue - succesfully.")));
        const TestHttpServer::Request request = m_server->lastRequest();
        // Counted apart from its value, so that a platform header sent twice fails the test.
        QCOMPARE(request.headerCount("X-PLATFORM"), 1);
        QCOMPARE(request.header("X-PLATFORM"), QByteArray("TestOS"));
        QCOMPARE(request.header("X-PLATFORM-VERSION"), QByteArray("4.5"));
        QCOMPARE(request.header("X-DEVICE-NAME"), QByteArray("Phone"));
        QCOMPARE(request.header("X-UNIQUE-TOKEN"), QByteArray("tok"));
    }

    // The flag picks the call, the text is what its warning must hold. The second row's text ends
    // at the colon, as the server's message is looked for separately.
    void failureLines_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("line");

        QTest::newRow("cancel") << true << QStringLiteral("Cancel support issue error: Нельзя");
        QTest::newRow("issue list, streamed") << false << QStringLiteral("Getting support issues error: ");
    }

    void failureLines()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, line);

        // Both routes are prepared for both rows; a row asks only one of them.
        m_server->setReply(QStringLiteral("PUT"), QStringLiteral("/api/v1/support/issues/5/cancel"), 422,
                           R"({"message":"Нельзя"})");
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/support/issues"), 422, R"({"message":"Нельзя"})");
        MessageCatcher catcher;
        QString message;
        // settles holds for a refused request too, so the 422 is proved by the message it hands
        // out, not by its result.
        QVERIFY(settles([&](auto done, auto error) {
            if (cancel)
                m_repository->cancelIssue(5, [done](const IssueItem &) { done(); }, error);
            else
                m_repository->getSupportIssues([done](const QList<IssueItem> &) { done(); }, error);
        }, &message));
        QCOMPARE(message, QStringLiteral("Нельзя"));
        bool found = false;
        // One and the same warning must hold both the row's text and the server's message; two
        // warnings with one half each do not count.
        for (const MessageCatcher::Message &logged : catcher.messagesOfType(QtWarningMsg))
            found = found || (logged.text.contains(line) && logged.text.contains(message));
        QVERIFY2(found, qPrintable(line));
    }

    // The same refusal is met twice, first through the api alone and then through the repository,
    // to show that the repository passes the message on without logging a line of its own.
    void passwordChange()
    {
        m_server->setReply(QStringLiteral("PUT"), QStringLiteral("/api/v1/actor/profile"), 422, R"({"message":"Слабый"})");
        MessageCatcher transportOnly;
        QVERIFY(settles([&](auto done, auto error) {
            m_client->api->changePassword(UpdatePasswordRequest(), [done](const ServerProfileResponse &) { done(); },
                                          error);
        }));
        // The baseline: what is logged for a 422 with no repository involved.
        const int transportLines = transportOnly.messages().size();

        MessageCatcher catcher;
        QString message;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->changePassword(QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new"),
                                         [done](const ProfileData &) { done(); }, error);
        }, &message));
        QCOMPARE(message, QStringLiteral("Слабый"));
        // If the api alone logs n lines, an extra one from the repository would make n + 1 and
        // fail here.
        QCOMPARE(catcher.messages().size(), transportLines);

        // Takes the place of the 422 on the same route, so the next call succeeds.
        m_server->setReply(QStringLiteral("PUT"), QStringLiteral("/api/v1/actor/profile"), 200, R"({"id":31})");
        ProfileData profile;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->changePassword(QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new"),
                                         storing(&profile, done), error);
        }));
        QCOMPARE(profile.id, 31);
        QVERIFY(catcher.contains(QStringLiteral("Profile updated - succesfully.")));
    }

    void notificationHistory()
    {
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/notifications"), 200,
                           R"({"notifications":[{"id":1,"title":"А"},{"id":2,"title":"Б"}],"total_pages":3,)"
                           R"("unread_count":4})");
        QList<NotificationItem> items;
        PagingResponse paging;
        int unread = 0;
        QVERIFY(settles([&](auto done, auto error) {
            // The arguments are the page and the updated_from value, as the query checked below
            // shows; a zero is sent, not left out.
            m_repository->getNotificationHistory(
                2, 0,
                [&, done](const QList<NotificationItem> &received, const PagingResponse &page, int count) {
                    // The values are stored before done is called, because done is what lets
                    // settles finish and the checks begin.
                    items = received;
                    paging = page;
                    unread = count;
                    done();
                },
                error);
        }));
        QCOMPARE(queryText(m_server->lastRequest()), QStringLiteral("page=2&updated_from=0"));
        // The numbers differ on purpose of the check: 2 items, 3 pages, 4 unread, so a mix-up
        // between them cannot pass.
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(1).title, QStringLiteral("Б"));
        QCOMPARE(paging.totalPages, 3);
        QCOMPARE(unread, 4);
    }

    void readMarks_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("unread");

        // An empty object has neither a success flag nor a count: it is logged as not marked, and
        // the unread count is 0.
        QTest::newRow("all refused by an empty reply")
            << true << QByteArray("{}")
            << QStringList{QStringLiteral("Уведомления "), QStringLiteral(" не помечены прочитанными")} << 0;
        // A refusal sent with status 200 still delivers its count, here 5, through the success
        // callback; only the log tells it from a marked one.
        QTest::newRow("one refused")
            << false << QByteArray(R"({"success":false,"unread_count":5})")
            << QStringList{QStringLiteral("Уведомление"), QStringLiteral("7"), QStringLiteral(" не помечено прочитанным")}
            << 5;
        QTest::newRow("one marked") << false << QByteArray(R"({"success":true,"unread_count":4})")
                                    << QStringList{QStringLiteral(" успешно помечено прочитанным")} << 4;
    }

    void readMarks()
    {
        QFETCH(bool, all);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, lines);
        QFETCH(int, unread);

        m_server->setReply(QStringLiteral("POST"),
                           all ? QStringLiteral("/api/v1/actor/notifications/all/read")
                               : QStringLiteral("/api/v1/actor/notifications/7/read"),
                           200, reply);
        MessageCatcher catcher;
        // Starts at -1, a value no row expects, so that the first row's 0 has to come from the
        // callback.
        int received = -1;
        QVERIFY(settles([&](auto done, auto error) {
            if (all)
                m_repository->markAllNotificationsAsReaded([&, done](int count) { received = count; done(); }, error);
            else
                m_repository->markNotificationAsReaded(7, [&, done](int count) { received = count; done(); }, error);
        }));
        QCOMPARE(received, unread);
        // Each piece is looked for on its own, which leaves open what stands between them, such as
        // around the id 7.
        for (const QString &line : lines)
            QVERIFY2(catcher.contains(line), qPrintable(line));
    }

    void supportListsAndVersion()
    {
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/support/dimensions"), 200,
                           R"([{"id":1,"name":"Приложение"}])");
        // The route is given with a plain space, though the request carries it encoded.
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/appstore/current/aurora os/beta"), 200,
                           R"({"latest_version_name":"2.0"})");
        QList<SupportProject> projects;
        QVERIFY(settles([&](auto done, auto error) { m_repository->getDimensions(storing(&projects, done), error); }));
        QCOMPARE(projects.size(), 1);

        LatestVersionInfo version;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->latestVersion(QStringLiteral("aurora os"), QStringLiteral("beta"), storing(&version, done),
                                        error);
        }));
        // The raw target shows that the space in the platform name goes out as %20 and the slashes
        // between the parts stay as they are.
        QCOMPARE(m_server->lastRequest().target, QByteArray("/api/v1/appstore/current/aurora%20os/beta"));
        QCOMPARE(version.latestVersionName, QStringLiteral("2.0"));
    }

};

// The moc include that follows is needed because a Q_OBJECT class is declared in this .cpp, so its
// generated code must be compiled with it.
TELVARION_TEST(SupportUseCasesTest)
#include "SupportUseCasesTest.moc"
