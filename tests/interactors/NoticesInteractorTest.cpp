/*
 * Runs the notice calls against a local HTTP server and checks the addresses requested, the lists
 * parsed from the replies and the execution that a submission leaves in the database. A test sets
 * the reply, waits for the call through settles and, on success, reads the value that storing has
 * placed in a local variable. The interactor works on objects owned by the fixture, so the fixture
 * is built before it and destroyed after it.
 */
#include "FakeDBusService.h"
#include "TaskDetailsFixture.h"
#include "TestRegistry.h"

#include "api/notices/ServerFormData.h"
#include "api/notices/ServerNoticeData.h"
#include "api/notices/ServerSubmissionData.h"
#include "interactors/notices/NoticesInteractor.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

class NoticesInteractorTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TaskDetailsFixture> m_fixture;
    std::unique_ptr<NoticesInteractor> m_interactor;

    TestHttpServer &server() { return m_fixture->server(); }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void init()
    {
        m_fixture = std::make_unique<TaskDetailsFixture>();
        m_interactor = std::make_unique<NoticesInteractor>(m_fixture->client.repository.get(), &m_fixture->paths,
                                                           m_fixture->interactor.get(), m_fixture->tasks.get());
    }

    void cleanup()
    {
        m_interactor.reset();
        m_fixture.reset();
    }

    // The target is compared rather than the path because it includes the query, where page 2 and
    // size 20 must appear. The server's reply is fixed, so two entries come back whatever size is
    // asked for.
    void submissionsArePaged()
    {
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/notices/K/submissions"), 200,
                          R"([{"id":"s1"},{"id":"s2"}])");
        QList<ServerSubmissionData> submissions;
        QVERIFY(settles([&](auto done, auto error) {
            m_interactor->loadSubmissions(QStringLiteral("K"), 2, storing(&submissions, done), error, 20);
        }));
        QCOMPARE(server().lastRequest().target, QByteArray("/api/v3/notices/K/submissions?page=2&per_page=20"));
        QCOMPARE(submissions.size(), 2);
        QCOMPARE(submissions.at(1).id, QStringLiteral("s2"));
    }

    // The notice has both id 12 and key K, and the key is what addresses its forms.
    void noticesAndForms()
    {
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/notices"), 200,
                          R"([{"id":12,"key":"K"}])");
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/notices/K/forms"), 200,
                          R"([{"id":"f1"},{"id":"f2"}])");
        QList<ServerNoticeData> notices;
        QVERIFY(settles([&](auto done, auto error) { m_interactor->loadNotices(storing(&notices, done), error); }));
        QCOMPARE(notices.size(), 1);
        QList<ServerFormData> forms;
        QVERIFY(settles([&](auto done, auto error) {
            m_interactor->loadForms(QStringLiteral("K"), storing(&forms, done), error);
        }));
        QCOMPARE(forms.size(), 2);
        QCOMPARE(server().lastRequest().path, QStringLiteral("/api/v3/notices/K/forms"));
    }

    // Both submission roads end in the stored execution whose string id the notice screens open.
    void submissionsOpenThroughTheTaskDetails_data()
    {
        // Both rows get the same reply and expect the same execution; they differ in the method
        // and in whether the path names a submission.
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("existing") << false << QStringLiteral("GET") << QStringLiteral("/api/v3/notices/K/submissions/S1");
        QTest::newRow("new") << true << QStringLiteral("POST") << QStringLiteral("/api/v3/notices/K/submissions");
    }

    void submissionsOpenThroughTheTaskDetails()
    {
        QFETCH(bool, create);
        QFETCH(QString, method);
        QFETCH(QString, path);
        const QByteArray reply = noticeSubmissionReply();
        // Guards the setup: with an empty body the test would fail further down for a reason that
        // has nothing to do with the interactor.
        QVERIFY(!reply.isEmpty());
        server().setReply(method, path, 200, reply);
        QString executionId;
        QVERIFY(settles([&](auto done, auto error) {
            // An existing submission is fetched by its own id S1, while a new one is created from
            // the form F1, which does not appear in the path.
            if (create)
                m_interactor->createNewSubmission(QStringLiteral("K"), QStringLiteral("F1"),
                                                  storing(&executionId, done), error);
            else
                m_interactor->getSubmissionAnswers(QStringLiteral("K"), QStringLiteral("S1"),
                                                   storing(&executionId, done), error);
        }));
        QCOMPARE(executionId, QStringLiteral("exec-7f3a"));
        QCOMPARE(server().lastRequest().path, path);
        // Comparing with a list of one value checks both that the execution was stored under the
        // returned id and that no second row was added.
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT sId FROM executiondata")), QVariantList{executionId});
    }

    void failureReachesTheCaller()
    {
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/notices/K/forms"), 500);
        QString message;
        QVERIFY(settles([&](auto done, auto error) {
            // The success callback also ends the wait, so an unexpected success would not hang the
            // test; the message comparison below is what tells the two apart.
            m_interactor->loadForms(QStringLiteral("K"), [done](const QList<ServerFormData> &) { done(); }, error);
        }, &message));
        // The text handed to the caller begins with the HTTP status, so 500 shows up as the
        // leading number.
        QCOMPARE(message, QStringLiteral("500. Ошибка сервера."));
    }
};

TELVARION_TEST(NoticesInteractorTest)
#include "NoticesInteractorTest.moc"
