#include "EventWait.h"
#include "FakeDBusService.h"
#include "AcrossSignInsFixture.h"
#include "TestRegistry.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

using namespace InFlight;

/** What the server takes late, phase by phase: each phase is one send whose reply comes after its sign-in ended. */
const QString lateAnswers = QStringLiteral("the answers");
const QString latePhoto = QStringLiteral("a photo");
const QString photoThenAnswers = QStringLiteral("a photo, then the answers");

const QString signOut = QStringLiteral("a sign-out");
const QString refusedToken = QStringLiteral("a 401");

const QString screenSend = QStringLiteral("Send");
const QString queueSend = QStringLiteral("the queue");

/** Who signs in next, and when the held reply comes. */
const QString againSignedOut = QStringLiteral("A again, answered signed out");
const QString againSignedIn = QStringLiteral("A again, answered after the sign-in");
const QString otherBetween = QStringLiteral("B, then A, answered under B");

/** When A's late reply comes, against B's sign-in and B's own Send. */
const QString beforeB = QStringLiteral("before B signs in");
const QString withB = QStringLiteral("with the reply to B's own Send");
const QString afterB = QStringLiteral("after the reply to B's own Send");

/** The words of a message as the fixture keeps them: its type, then its text. */
QString shownAs(InfoConnectionsModel::MessageType type, const QString &text)
{
    return QStringLiteral("%1: %2").arg(int(type)).arg(text);
}

} // namespace

/**
 * What the server took of an execution (its answers, a photo) after the sign-in it was sent under ended, by a
 * sign-out or a refused token, is recorded for its inspector whoever signs in meanwhile: the next sign-in of that
 * inspector sends none of it again, tells once what the server took, and sends what it did not; nothing of A's goes
 * under B's token.
 */
class SendingAcrossSignInsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void whatTheServerTookLateIsNotSentAgain_data()
    {
        QTest::addColumn<QString>("late");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("next");
        for (const QString &late : {lateAnswers, latePhoto, photoThenAnswers}) {
            for (const QString &end : {signOut, refusedToken}) {
                for (const QString &road : {screenSend, queueSend}) {
                    for (const QString &next : {againSignedOut, againSignedIn, otherBetween})
                        QTest::newRow(qPrintable(QStringLiteral("%1 after %2 by %3, then %4").arg(late, end, road, next)))
                            << late << end << road << next;
                }
            }
        }
    }

    void whatTheServerTookLateIsNotSentAgain()
    {
        QFETCH(QString, late);
        QFETCH(QString, end);
        QFETCH(QString, road);
        QFETCH(QString, next);
        AcrossSignInsFixture f;
        if (late != lateAnswers)
            f.attachPhoto();
        f.acceptEverything();

        // Each phase: a send whose reply the server holds after taking what came, the sign-in's end, the reply.
        const QStringList phases = late == photoThenAnswers ? QStringList{latePhoto, lateAnswers} : QStringList{late};
        const auto pathOf = [](const QString &phase) { return phase == latePhoto ? imagesPath : answersPath; };
        const auto holdFor = [&f, &pathOf](const QString &phase) {
            f.holdAccepted(pathOf(phase), phase == latePhoto ? uploadReply(901) : QByteArray(R"({"success":true})"));
        };
        holdFor(phases.first());
        if (road == screenSend)
            f.sendFromScreen();
        else
            f.sendByQueue();
        for (int phase = 0; phase < phases.size(); ++phase) {
            const QString heldPath = pathOf(phases.at(phase));
            // A later phase is the queue's at the sign-in before, as the lists start it.
            if (phase > 0)
                emit f.progressPage.restartBackgroundSending();
            TRY_COMPARE(f.received(heldPath), 1);
            QVERIFY(f.progressInteractor.isSendOnItsWay(5));
            f.endSignIn(end == refusedToken);
            if (QTest::currentTestFailed())
                return;
            f.acceptEverything();
            const bool last = phase == phases.size() - 1;
            if (!last)
                holdFor(phases.at(phase + 1));
            if (next == againSignedOut) {
                f.answer();
                f.signInA();
            } else if (next == againSignedIn) {
                f.signInA();
                // The queue leaves the execution alone while the earlier send is on its way.
                emit f.progressPage.restartBackgroundSending();
                QTest::qWait(300);
                QCOMPARE(f.received(heldPath), 1);
                f.answer();
            } else {
                const int toldBefore = f.toldTaken().size();
                f.tokenOfB = f.signInAs({4, true, true});
                QVERIFY(!f.tokenOfB.isEmpty());
                f.answer();
                QTest::qWait(200);
                // Nothing of A's reaches B: neither sent under B's token nor told to B.
                QCOMPARE(f.executionRequestsUnder(f.tokenOfB), 0);
                QVERIFY2(f.toldTaken().size() == toldBefore, qPrintable(f.messages.join("; ")));
                call(f.currentUser.get(), "logout");
                TRY_VERIFY(!f.settings()->hasAuthHeaders());
                f.signInA();
            }
            if (QTest::currentTestFailed())
                return;
        }
        f.runQueue();

        // The server holds A's answers once and the photo once, each under one of A's tokens.
        QCOMPARE(f.received(answersPath), 1);
        QCOMPARE(f.received(imagesPath), late == lateAnswers ? 0 : 1);
        int underA = 0;
        for (const QByteArray &token : qAsConst(f.tokensOfA))
            underA += f.executionRequestsUnder(token);
        QCOMPARE(underA, f.received(answersPath) + f.received(imagesPath));
        if (!f.tokenOfB.isEmpty())
            QCOMPARE(f.executionRequestsUnder(f.tokenOfB), 0);
        // A is told once of each reply the server gave late, and nothing of A's waits any more.
        QVERIFY2(f.toldTaken().size() == phases.size(), qPrintable(f.messages.join("; ")));
        QVERIFY(f.settings()->lateAcceptances().isEmpty());
        QCOMPARE(UnsentExecutions::waitingOf(5).waiting, UnsentExecutions::Waiting::Nothing);
        if (late != lateAnswers)
            QVERIFY(!f.progressInteractor.hasPendingUploads(5));
    }

    void anotherInspectorIsToldNothingOfALateReply_data()
    {
        QTest::addColumn<QString>("when");
        for (const QString &when : {beforeB, withB, afterB})
            QTest::newRow(qPrintable(QStringLiteral("A's reply ") + when)) << when;
    }

    /**
     * A's Send is on its way when A signs out and B signs in; the server takes A's answers and its reply comes before
     * B's sign-in, with the reply to B's own Send of B's execution 5, or after it. B hears of B's own Send only; A
     * is told once, at A's next sign-in, that the server took A's answers; the server holds each inspector's answers
     * once, under that inspector's token.
     */
    void anotherInspectorIsToldNothingOfALateReply()
    {
        QFETCH(QString, when);
        AcrossSignInsFixture f;
        f.acceptEverything();
        f.holdAccepted(answersPath, R"({"success":true})");
        f.sendFromScreen();
        TRY_COMPARE(f.received(answersPath), 1);
        f.endSignIn(false);
        // From here on nobody is A: the sign-in page, then B.
        const int shownSinceA = f.messages.size();
        if (when == beforeB)
            f.answer();

        f.tokenOfB = f.signInAs({4, true, true});
        QVERIFY(!f.tokenOfB.isEmpty());
        f.openOwnExecution(QStringLiteral("B's answer"));
        if (when == withB)
            f.holdAccepted(answersPath, R"({"success":true})");
        else
            f.acceptEverything();
        f.sendFromScreen();
        TRY_COMPARE(f.received(answersPath), 2);
        if (when != beforeB)
            f.server().releaseHeld();
        TRY_VERIFY(!f.progressInteractor.isSendOnItsWay(5) && !f.info.isBlockInput());
        // Nothing more comes to B later.
        QTest::qWait(200);
        const QStringList toB = f.messages.mid(shownSinceA);
        QVERIFY2(toB.count(shownAs(InfoConnectionsModel::INFO, QStringLiteral("Данные успешно отправлены"))) == 1,
                 qPrintable(toB.join("; ")));
        QVERIFY2(toB.filter(QRegularExpression(QStringLiteral("^[23]: "))).isEmpty(), qPrintable(toB.join("; ")));
        QVERIFY2(toB.filter(SignInSession::changedText()).isEmpty(), qPrintable(toB.join("; ")));
        QVERIFY2(f.toldTaken().isEmpty(), qPrintable(toB.join("; ")));
        QCOMPARE(f.executionRequestsUnder(f.tokenOfB), 1);
        QCOMPARE(f.tasks->getTasksByExecutionId(5).first().type, QStringLiteral("executed"));

        // A's next sign-in tells A once that the server took A's answers, and sends none of them again.
        call(f.currentUser.get(), "logout");
        TRY_VERIFY(!f.settings()->hasAuthHeaders());
        f.signInA();
        f.runQueue();
        QVERIFY2(f.toldTaken().size() == 1, qPrintable(f.messages.join("; ")));
        QCOMPARE(f.received(answersPath), 2);
        const QByteArray sentUnder = f.server().requests(post, answersPath).first().header("access-token");
        QVERIFY(f.tokensOfA.contains(sentUnder) && sentUnder != f.tokensOfA.last());
        QCOMPARE(f.executionRequestsUnder(sentUnder), 1);
        QCOMPARE(f.executionRequestsUnder(f.tokensOfA.last()), 0);
        QCOMPARE(f.executionRequestsUnder(f.tokenOfB), 1);
        QVERIFY(f.settings()->lateAcceptances().isEmpty());
    }

    void aLateReplyToASendMarksNothingInTheNextInspectorsData_data()
    {
        QTest::addColumn<bool>("markRefused");
        QTest::newRow("A's ready mark stored at the Send") << false;
        // The Send goes on without the mark; the sending may try it again, but never in data that is not A's.
        QTest::newRow("A's ready mark refused at the Send") << true;
    }

    /**
     * A's Send is on its way when A signs out and B signs in and works on the same execution 5, handed over; the
     * server takes A's answers and the reply comes under B. B's data holds no ready mark it did not set, nothing of B's
     * goes to the server before B presses Send, B hears nothing of A's Send, and B's Send sends B's answer once.
     */
    void aLateReplyToASendMarksNothingInTheNextInspectorsData()
    {
        QFETCH(bool, markRefused);
        AcrossSignInsFixture f;
        f.acceptEverything();
        f.holdAccepted(answersPath, R"({"success":true})");
        {
            QSqlQuery refuse;
            if (markRefused)
                QVERIFY(refuse.exec(QStringLiteral(
                    "CREATE TEMP TRIGGER refuse_ready_mark BEFORE UPDATE OF isReadyToSend ON executiondata "
                    "WHEN NEW.isReadyToSend BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
            f.sendFromScreen();
            TRY_COMPARE(f.received(answersPath), 1);
            if (markRefused)
                QVERIFY(refuse.exec(QStringLiteral("DROP TRIGGER refuse_ready_mark")));
        }
        QCOMPARE(readyMarks(), markRefused ? QList<int>() : QList<int>{5});
        f.endSignIn(false);

        f.tokenOfB = f.signInAs({4, true, true});
        QVERIFY(!f.tokenOfB.isEmpty());
        f.openOwnExecution(QStringLiteral("B's answer"));
        QCOMPARE(readyMarks(), QList<int>());
        const int shownToB = f.messages.size();
        f.answer();
        // The lists start the queue, as after every sign-in and return to them.
        emit f.progressPage.restartBackgroundSending();
        QTest::qWait(300);
        QCOMPARE(readyMarks(), QList<int>());
        QCOMPARE(f.executionRequestsUnder(f.tokenOfB), 0);
        const QStringList toB = f.messages.mid(shownToB);
        QVERIFY2(toB.filter(QRegularExpression(QStringLiteral("^[23]: "))).isEmpty(), qPrintable(toB.join("; ")));
        QVERIFY2(f.toldTaken().isEmpty(), qPrintable(toB.join("; ")));

        // B's own Send: B's answer, once, under B's token.
        f.sendFromScreen();
        TRY_COMPARE(f.received(answersPath), 2);
        TRY_VERIFY(!f.progressInteractor.isSendOnItsWay(5) && !f.info.isBlockInput());
        QCOMPARE(f.executionRequestsUnder(f.tokenOfB), 1);
        const QList<TestHttpServer::Request> sent = f.server().requests(post, answersPath);
        QVERIFY(sent.last().body.contains("B's answer"));
        QVERIFY(!sent.last().body.contains("A's answer"));
    }

    void aLateReplyKeepsTheServersTime_data()
    {
        QTest::addColumn<qint64>("serverAhead");
        QTest::addColumn<bool>("signedInFirst");
        QTest::newRow("server an hour ahead, answered signed out") << qint64(3600) << false;
        QTest::newRow("server an hour behind, answered after the sign-in") << qint64(-3600) << true;
    }

    /**
     * The answers the server took after A's sign-in ended are recorded for A, at A's next sign-in or at once, as
     * completed when the server answered by its own clock (its reply's Date), the clock its lists name completions
     * in; not by the phone's clock when they are recorded.
     */
    void aLateReplyKeepsTheServersTime()
    {
        QFETCH(qint64, serverAhead);
        QFETCH(bool, signedInFirst);
        AcrossSignInsFixture f;
        f.server().setClockOffset(serverAhead);
        f.acceptEverything();
        f.holdAccepted(answersPath, R"({"success":true})");
        f.sendFromScreen();
        TRY_COMPARE(f.received(answersPath), 1);
        f.endSignIn(false);
        if (signedInFirst)
            f.signInA();
        const qint64 before = f.server().now();
        f.answer();
        const qint64 after = f.server().now();
        if (!signedInFirst)
            f.signInA();
        TRY_VERIFY(f.settings()->lateAcceptances().isEmpty());
        QCOMPARE(UnsentExecutions::waitingOf(5).waiting, UnsentExecutions::Waiting::Nothing);
        // What the phone knows the server took from it is the late reply's time, by the server's clock.
        const qint64 completed = UnsentExecutions::knownCompletion(5);
        QVERIFY2(completed >= before && completed <= after,
                 qPrintable(QStringLiteral("%1 not within %2..%3").arg(completed).arg(before).arg(after)));
    }

private:
    /** The executions of the data in place marked ready to send. */
    static QList<int> readyMarks()
    {
        QList<int> marked;
        QSqlQuery query;
        if (!query.exec(QStringLiteral("SELECT id FROM executiondata WHERE isReadyToSend ORDER BY id")))
            return {-1};
        while (query.next())
            marked << query.value(0).toInt();
        return marked;
    }
};

TELVARION_TEST(SendingAcrossSignInsTest)

#include "SendingAcrossSignInsTest.moc"
