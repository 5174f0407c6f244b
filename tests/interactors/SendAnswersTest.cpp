/*
 * Checks which answers may leave the device and what a reply does to the local task. The task
 * source, execution id and string ids held in the context must agree with the execution that is
 * opened; otherwise the error callback reports it and no request is made. An accepted reply moves
 * an own task to "executed", while a reply whose success flag is false counts as an error even
 * with HTTP status 200. A run is also tied to the account signed in when it began.
 */
#include "RequireWritten.h"
#include "SendAnswersFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

const QByteArray accepted = R"({"success":true})";
const QByteArray refused = R"({"success":false})";

} // namespace

class SendAnswersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void ownTaskAnswersMoveItToExecuted()
    {
        SendAnswersFixture fixture;
        fixture.openOwnTask();
        const QString path = QStringLiteral("/api/v1/executions/5/answers");
        fixture.server().setReply(QStringLiteral("POST"), path, 200, accepted);

        Sent outcome;
        send(fixture.sender, 5, outcome);
        // The reply arrives through the event loop, so the callbacks have to be waited for before
        // they are counted.
        QVERIFY(settlesOnce([&] { return outcome.calls(); }));
        QCOMPARE(outcome.successes, 1);
        // The sent body must equal what the open execution yields, leaving aside the question
        // uuids, which differ between two writings.
        QCOMPARE(bodyOf(fixture.server().lastRequest().body), bodyOf(fixture.progress.answeredChains()));
        QCOMPARE(fixture.tasks->getTasksByExecutionId(5).first().type, QStringLiteral("executed"));
    }

    void nothingIsSentForAnotherExecution()
    {
        SendAnswersFixture fixture;
        Sent none;
        fixture.context.setTaskSource(QStringLiteral("OUR_TASKS"));
        send(fixture.sender, 5, none);
        // Checked right after the call without waiting: a sending refused locally must report its
        // error before it returns.
        QCOMPARE(none.errors.size(), 1);

        fixture.openOwnTask();
        Sent other;
        // Execution 5 is open and 6 is asked for, so the ids disagree.
        send(fixture.sender, 6, other);
        QCOMPARE(other.errors.size(), 1);
        QCOMPARE(other.successes, 0);

        // The id matches again here; the unknown task source alone must stop the sending.
        fixture.context.setTaskSource(QStringLiteral("ELSEWHERE"));
        Sent unknown;
        send(fixture.sender, 5, unknown);
        QCOMPARE(unknown.errors.size(), 1);
        // Gives a wrongly started request time to reach the server, as a count taken at once could
        // miss it.
        QTest::qWait(50);
        QCOMPARE(fixture.server().requestCount(), 0);
        QCOMPARE(fixture.tasks->getTasksByExecutionId(5).first().type, QStringLiteral("my"));
    }

    void noticeAnswersGoToTheOpenedSubmission()
    {
        SendAnswersFixture fixture;
        const int executionId = fixture.openSubmission();
        // Also rules out -1, which the fixture returns when the submission could not be opened.
        QVERIFY(executionId < -1); // a local number
        const QString path = QStringLiteral("/api/v3/notices/K/submissions/exec-7f3a/answers");
        // The submission's reply confirms as the task's does: a false flag leaves it unsent.
        fixture.server().setReply(QStringLiteral("POST"), path, 200, refused);
        Sent unconfirmed;
        send(fixture.sender, executionId, unconfirmed);
        QVERIFY(settlesOnce([&] { return unconfirmed.calls(); }));
        QCOMPARE(unconfirmed.successes, 0);
        QCOMPARE(unconfirmed.errors.size(), 1);

        fixture.server().setReply(QStringLiteral("POST"), path, 200, accepted);
        Sent outcome;
        // Sent again without reopening: a refused submission must stay sendable, which gives two
        // posts to the same path.
        send(fixture.sender, executionId, outcome);
        QVERIFY(settlesOnce([&] { return outcome.calls(); }));
        QCOMPARE(outcome.successes, 1);
        QCOMPARE(fixture.postsTo(path), 2);
        QCOMPARE(bodyOf(fixture.server().lastRequest().body), bodyOf(fixture.progress.answeredChains()));
    }

    void noticeWithoutItsOwnKeysSendsNothing()
    {
        SendAnswersFixture fixture;
        const int executionId = fixture.openSubmission();
        QVERIFY(executionId < -1); // a local number
        // Receiving the submission has already made requests, so the later check compares with
        // this count and not with zero.
        const int requests = fixture.server().requestCount();

        fixture.context.setSExecutionId(QStringLiteral("another-submission"));
        Sent otherSubmission;
        send(fixture.sender, executionId, otherSubmission);
        QCOMPARE(otherSubmission.errors.size(), 1);

        // The right string id is put back so that the missing extra id is the only reason left for
        // the second refusal.
        fixture.context.setSExecutionId(QStringLiteral("exec-7f3a"));
        fixture.context.setExtraId(boost::none);
        Sent noKey;
        send(fixture.sender, executionId, noKey);
        QCOMPARE(noKey.errors.size(), 1);
        QTest::qWait(50);
        QCOMPARE(fixture.server().requestCount(), requests);
    }

    void activityStepWithoutCachedTaskSendsNothing()
    {
        SendAnswersFixture fixture;
        const int executionId = fixture.openSubmission();
        QVERIFY(executionId < -1); // a local number
        const int requests = fixture.server().requestCount();
        // Only the source changes: the submission stays open, but this source also needs appeals
        // from the database, and the sending must end with that error.
        fixture.context.setTaskSource(QStringLiteral("VASK_ACTIVITIES"));
        Sent outcome;
        send(fixture.sender, executionId, outcome);
        QCOMPARE(outcome.errors, QStringList{QStringLiteral("Не удалось получить appeals из бд")});
        QTest::qWait(50);
        QCOMPARE(fixture.server().requestCount(), requests);
    }

    void changedAccountStopsTheRun()
    {
        SendAnswersFixture fixture;
        fixture.openOwnTask();
        REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("first"),
                                                           QStringLiteral("u"))));
        // Must come after the first account's headers are stored and before they are replaced, so
        // that the run belongs to the first account.
        fixture.sender.beginRun();
        REQUIRE_WRITTEN(fixture.settings()->clearCredentials());
        REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("second"),
                                                           QStringLiteral("v"))));
        Sent outcome;
        // The answers and the context still fit execution 5; the account change alone makes this
        // fail.
        send(fixture.sender, 5, outcome);
        QCOMPARE(outcome.errors.size(), 1);
        QTest::qWait(50);
        QCOMPARE(fixture.server().requestCount(), 0);
        // Nothing of the first account's run is written into the storage of the account signed in now.
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT isReadyToSend FROM executiondata WHERE id = 5"))
                     .value(0).toInt(),
                 0);

        // The next run starts with the account now signed in.
        fixture.server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/5/answers"), 200,
                                  R"({"success":true})");
        // Without a new run the sender would still be bound to the first account and refuse again.
        fixture.sender.beginRun();
        Sent next;
        send(fixture.sender, 5, next);
        QVERIFY(settlesOnce([&] { return next.calls(); }));
        QCOMPARE(next.successes, 1);
    }
};

TELVARION_TEST(SendAnswersTest)

#include "SendAnswersTest.moc"
