#include "QueueScene.h"

#include "network/ReplySizeLimit.h"
#include "storage/database/MigrationManager.h"
#include "storage/database/NewerServerCopies.h"

using namespace QueueScenes;

namespace {

/** How the try after the dropped one ends. */
enum class Retry
{
    /** The Send meets no server: the work is queued. */
    NoNetwork,
    /** The server answers 429. */
    TooManyRequests,
    /** The server answers 500. */
    ServerFault,
};

/** A reply to a send the server took that the phone cannot read. */
enum class Unreadable
{
    NotJson,
    NoSuccess,
    TooLarge,
    Redirect,
};

/** What the other phone of the account sends after this phone's lost reply. */
enum class OtherPhone
{
    /** It clears the second answer and keeps the first as this phone sent it. */
    ClearsAnAnswer,
    /** It changes the first answer (its uuid stays, its end time moves) and keeps the second. */
    ChangesAnAnswer,
    /** It answers both anew. */
    AnswersAnew,
};

/** Which send the release before left without a known outcome in its database. */
enum class LeftBefore
{
    /** Its reply was dropped after the server took it. */
    CutSend,
    /** The same, then a correction the Send could not send (no network). */
    CutSendCorrected,
    /** A field changed while the send was on its way; the reply said taken, and that release did not record it. */
    ChangedWhileSent,
};

const QString droppedWords = QStringLiteral("Соединение с сервером прервано");
const QString newerWords = QStringLiteral("более новые");

/** What the queue tells of a task held for the screen's Send where the server's answers may be this phone's own. */
QString mayBeOwnText()
{
    return QStringLiteral("WARNING: ")
        + BackgroundSendingQueue::mayBeOwnOnServerText(QStringLiteral("«stage» (№42)"));
}

/** The queue's scene, with the roads of a send whose outcome the phone did not hear. */
struct TriesScene : QueueScene
{
    /** The server takes the next answers send, and the link drops before its reply is out. */
    void dropNextReply()
    {
        TestHttpServer::Reply dropped;
        dropped.body = R"({"success":true})";
        dropped.dropAfter = 2;
        server().setNextReply(QStringLiteral("POST"), held.answersPath(), dropped);
    }

    /** The page's Send, taken by the server, whose reply the link dropped; the words the page told. */
    QStringList sendDropped()
    {
        dropNextReply();
        return pressSendUntilTold();
    }

    /** The page's Send where no server can be reached; the words the page told. */
    QStringList sendUnreached()
    {
        client.api->setServerHost(refusingHost);
        const QStringList told = pressSendUntilTold();
        client.api->setServerHost(serverHost);
        return told;
    }

    bool correct() { return typeInto(7, 100, QStringLiteral("A1 corrected"), true); }

    /** The answers this phone's last send gave, as the server received them. */
    QJsonObject ownSend() { return lastPost(); }
};

} // namespace

Q_DECLARE_METATYPE(Retry)
Q_DECLARE_METATYPE(Unreadable)
Q_DECLARE_METATYPE(OtherPhone)
Q_DECLARE_METATYPE(LeftBefore)

/**
 * Each try of a send keeps its own marks, and the server's copy is this phone's own only where it holds exactly the
 * answers of one kept try: a later try, an unreadable reply or a reply without the server's time never make the
 * phone's own answers another phone's, and another phone's are never taken for the phone's own.
 */
class OwnSendTriesTest : public QObject
{
    Q_OBJECT

    /**
     * The queue's tick sends the correction, told as sent and nothing else; the server holds it, no list calls
     * anything newer, and nothing waits.
     */
    static void queueSendsTheCorrection(TriesScene &scene, int posts)
    {
        const int told = scene.messages().size();
        QVERIFY(scene.start(Start::Tick));
        TRY_VERIFY(scene.messages().size() > told);
        QVERIFY2(scene.messages().mid(told) == QStringList{queueSentText},
                 qPrintable(scene.messages().mid(told).join('\n')));
        QCOMPARE(scene.answerPosts(), posts + 1);
        QCOMPARE(ServerHeldExecution::answerIn(scene.lastPost(), 100), QJsonValue(QStringLiteral("A1 corrected")));
        QCOMPARE(ServerHeldExecution::answerIn(scene.lastPost(), 101), QJsonValue(QStringLiteral("A2")));
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));
        QCOMPARE(scene.serverHolds(100), QJsonValue(QStringLiteral("A1 corrected")));
        const int listed = scene.messages().size();
        scene.refreshLists();
        QCOMPARE(scene.messages().mid(listed).filter(QStringLiteral("№42")), QStringList());
        QCOMPARE(NewerServerCopies::standingOf(42).kind, NewerServerCopies::Standing::Kind::None);
    }

    /**
     * The queue's tick holds the correction for the screen's Send with the words given, and sends nothing; the Send
     * then sends the phone's answers with words that name the cause, and nothing waits.
     */
    static void queueHoldsForTheSend(TriesScene &scene, const QString &words, const QJsonValue &serverKeeps)
    {
        const int posts = scene.answerPosts();
        const int told = scene.messages().size();
        QVERIFY(scene.start(Start::Tick));
        QVERIFY2(scene.messages().mid(told) == QStringList{words}, qPrintable(scene.messages().mid(told).join('\n')));
        QCOMPARE(scene.answerPosts(), posts);
        QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForSend);
        QCOMPARE(scene.serverHolds(100), serverKeeps);
        const QStringList sendTold = scene.pressSendUntilTold();
        QVERIFY2(sendTold.filter(QStringLiteral("WARNING: ")).size() == 1 && sendTold.contains(sentText),
                 qPrintable(sendTold.join('\n')));
        TRY_COMPARE(scene.answerPosts(), posts + 1);
        QCOMPARE(ServerHeldExecution::answerIn(scene.lastPost(), 100), QJsonValue(QStringLiteral("A1 corrected")));
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aLaterTryForgetsOnlyItsOwnMarks_data()
    {
        QTest::addColumn<Retry>("retry");
        QTest::addColumn<bool>("listsFirst");
        const QList<QPair<const char *, Retry>> retries = {{"sent with no network", Retry::NoNetwork},
                                                           {"meeting a 429", Retry::TooManyRequests},
                                                           {"meeting a 500", Retry::ServerFault}};
        for (const auto &retry : retries) {
            QTest::addRow("corrected, %s; the queue's tick", retry.first) << retry.second << false;
            QTest::addRow("corrected, %s; the lists, then the queue's tick", retry.first) << retry.second << true;
        }
    }

    void aLaterTryForgetsOnlyItsOwnMarks()
    {
        // One phone, a flaky link: the server takes the Send and the link drops its reply; the inspector corrects a
        // field and presses Send again, which the server does not take.
        QFETCH(Retry, retry);
        QFETCH(bool, listsFirst);
        TriesScene scene;
        QVERIFY(scene.answerBoth());
        const QStringList dropped = scene.sendDropped();
        QVERIFY2(dropped.size() == 1 && dropped.first().contains(droppedWords), qPrintable(dropped.join('\n')));
        QVERIFY(scene.held.completedAt() > 0);
        QVERIFY(scene.correct());
        QStringList told;
        if (retry == Retry::NoNetwork) {
            told = scene.sendUnreached();
        } else {
            TestHttpServer::Reply failing;
            failing.status = retry == Retry::TooManyRequests ? 429 : 500;
            failing.body = R"({"message":"later"})";
            scene.server().setNextReply(QStringLiteral("POST"), scene.held.answersPath(), failing);
            told = scene.pressSendUntilTold();
        }
        QVERIFY2(told.size() == 1 && !told.first().contains(QStringLiteral("успешно")), qPrintable(told.join('\n')));
        QCOMPARE(scene.serverHolds(100), QJsonValue(QStringLiteral("A1")));
        // Whatever the Send met, the correction waits for the queue.
        QVERIFY(scene.isReady());
        const int posts = scene.answerPosts();

        if (listsFirst) {
            const int before = scene.messages().size();
            scene.refreshLists();
            // The lists may say the correction waits on the phone (the server holds the first send); never that the
            // server holds newer answers than the phone's.
            const QStringList told = scene.messages().mid(before).filter(QStringLiteral("№42"));
            QVERIFY2(told.filter(QStringLiteral("более новые")).isEmpty(), qPrintable(told.join('\n')));
            for (const QString &line : told)
                QVERIFY2(line.contains(QStringLiteral("ваши ответы по нему не отправлены. Они сохранены на телефоне")),
                         qPrintable(line));
            QVERIFY(scene.isReady());
        }
        queueSendsTheCorrection(scene, posts);
    }

    void theQueuesOwnDroppedTryIsKept()
    {
        // The Send met no server; the queue's own try is taken and its reply dropped; the inspector corrects a field,
        // and the queue's next tick finds the server's copy is its own try.
        TriesScene scene;
        QVERIFY2(scene.answerAndSendUnreached(), qPrintable(scene.messages().join('\n')));
        scene.held.takeEveryAcceptedSend();
        scene.dropNextReply();
        const int before = scene.messages().size();
        QVERIFY(scene.start(Start::Tick));
        TRY_VERIFY(scene.held.completedAt() > 0);
        QCOMPARE(scene.messages().mid(before).filter(QStringLiteral("успешно")), QStringList());
        QVERIFY(scene.isReady());
        QVERIFY(scene.correct());
        queueSendsTheCorrection(scene, scene.answerPosts());
    }

    void anUnreadableReplyToATakenSendKeepsItsMarks_data()
    {
        QTest::addColumn<Unreadable>("reply");
        QTest::addRow("a 200 that is no JSON") << Unreadable::NotJson;
        QTest::addRow("a 200 without success true") << Unreadable::NoSuccess;
        QTest::addRow("a reply over the size limit") << Unreadable::TooLarge;
        QTest::addRow("a redirect") << Unreadable::Redirect;
    }

    void anUnreadableReplyToATakenSendKeepsItsMarks()
    {
        // The server takes the Send; what comes back cannot be read as its acceptance. The correction is left to the
        // queue (a Send with no network).
        QFETCH(Unreadable, reply);
        TriesScene scene;
        QVERIFY(scene.answerBoth());
        TestHttpServer::Reply unreadable;
        switch (reply) {
        case Unreadable::NotJson:
            unreadable.body = "<html><body>portal</body></html>";
            break;
        case Unreadable::NoSuccess:
            unreadable.body = R"({"success":false})";
            break;
        case Unreadable::TooLarge:
            unreadable.body = QByteArray(1024 * 1024, ' ');
            unreadable.repeat = ReplySizeLimit::maxJsonReplyBytes / unreadable.body.size() + 2;
            break;
        case Unreadable::Redirect:
            unreadable.status = 302;
            unreadable.headers = {{"Location", scene.server().url(QStringLiteral("/elsewhere")).toUtf8()}};
            break;
        }
        scene.server().setNextReply(QStringLiteral("POST"), scene.held.answersPath(), unreadable);
        const QStringList told = scene.pressSendUntilTold();
        QVERIFY2(!told.join('\n').contains(QStringLiteral("успешно")), qPrintable(told.join('\n')));
        // The server took it, whatever it answered.
        QVERIFY(scene.held.takeLastSend());
        QVERIFY(scene.correct());
        QVERIFY(scene.sendUnreached().first().contains(QStringLiteral("сразу же после появления доступа")));
        queueSendsTheCorrection(scene, scene.answerPosts());
    }

    void anAcceptanceWithoutTheServersTimeIsTheOwn_data()
    {
        QTest::addColumn<bool>("lateAfterRenewal");
        QTest::addRow("its follow-up ask fails") << false;
        QTest::addRow("settled after the same inspector's sign-in was renewed") << true;
    }

    void anAcceptanceWithoutTheServersTimeIsTheOwn()
    {
        // One phone: the server takes the Send and answers without a Date; the completion it lists for it is not
        // learned (the ask fails, or the reply lands after the sign-in was renewed and no ask is made).
        QFETCH(bool, lateAfterRenewal);
        TriesScene scene;
        QVERIFY(scene.answerBoth());
        TestHttpServer::Reply undated;
        undated.body = R"({"success":true})";
        undated.dated = false;
        // Held until the ask the Send makes first has been answered: only the follow-up ask is the one that fails.
        undated.held = true;
        scene.server().setNextReply(QStringLiteral("POST"), scene.held.answersPath(), undated);
        if (lateAfterRenewal) {
            const int posts = scene.answerPosts();
            invoke(&scene.progressModel, "sendAnswers");
            TRY_COMPARE(scene.answerPosts(), posts + 1);
            scene.settings()->session()->renew();
            scene.server().releaseHeld();
            // Recorded for the inspector who sent it, whose sign-in it is still.
            TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));
            TRY_VERIFY(scene.busyBalanced());
        } else {
            const int posts = scene.answerPosts();
            const int before = scene.messages().size();
            invoke(&scene.progressModel, "sendAnswers");
            TRY_COMPARE(scene.answerPosts(), posts + 1);
            TestHttpServer::Reply failing;
            failing.status = 500;
            scene.server().setNextReply(QStringLiteral("GET"), scene.held.taskPath(), failing);
            const int asked = scene.requests(QStringLiteral("GET"), scene.held.taskPath()).size();
            scene.server().releaseHeld();
            TRY_VERIFY(scene.messages().size() > before && scene.busyBalanced());
            QCOMPARE(scene.messages().mid(before), QStringList{sentText});
            TRY_COMPARE(scene.requests(QStringLiteral("GET"), scene.held.taskPath()).size(), asked + 1);
        }
        QVERIFY(scene.held.completedAt() > 0);
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));

        // The lists leave the completion to the ask: nothing is called newer, nothing is told.
        int told = scene.messages().size();
        scene.refreshLists();
        QCOMPARE(scene.messages().mid(told).filter(QStringLiteral("№42")), QStringList());
        QCOMPARE(NewerServerCopies::standingOf(42).kind, NewerServerCopies::Standing::Kind::None);
        if (lateAfterRenewal)
            return;
        // A correction left to the queue goes: the server's copy holds that try.
        QVERIFY(scene.correct());
        QVERIFY(scene.sendUnreached().first().contains(QStringLiteral("сразу же после появления доступа")));
        queueSendsTheCorrection(scene, scene.answerPosts());
    }

    void anotherPhonesSendAfterALostReplyIsHeld_data()
    {
        QTest::addColumn<OtherPhone>("other");
        QTest::addRow("it clears an answer") << OtherPhone::ClearsAnAnswer;
        QTest::addRow("it changes an answer under its uuid") << OtherPhone::ChangesAnAnswer;
        QTest::addRow("it answers anew") << OtherPhone::AnswersAnew;
    }

    void anotherPhonesSendAfterALostReplyIsHeld()
    {
        // Two phones of one account: the link drops this phone's reply after the server took the Send; the other
        // phone loads the server's copy and sends; this phone corrects a field and leaves it to the queue.
        QFETCH(OtherPhone, other);
        TriesScene scene;
        QVERIFY(scene.answerBoth());
        const QStringList dropped = scene.sendDropped();
        QVERIFY2(dropped.size() == 1 && dropped.first().contains(droppedWords), qPrintable(dropped.join('\n')));
        const QJsonObject own = scene.ownSend();
        QJsonObject others;
        QJsonValue keeps;
        switch (other) {
        case OtherPhone::ClearsAnAnswer:
            others = ServerHeldExecution::withAnswer(own, 101, QJsonValue::Null);
            keeps = QStringLiteral("A1");
            break;
        case OtherPhone::ChangesAnAnswer: {
            const qint64 ended = ServerHeldExecution::componentIn(own, 100).value(QStringLiteral("end_time")).toVariant()
                                     .toLongLong();
            others = ServerHeldExecution::withField(ServerHeldExecution::withAnswer(own, 100, QStringLiteral("B1")), 100,
                                                    QStringLiteral("end_time"), ended + 60);
            keeps = QStringLiteral("B1");
            break;
        }
        case OtherPhone::AnswersAnew:
            others = scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}});
            keeps = QStringLiteral("B1");
            break;
        }
        scene.held.take(others);
        // The dropped Send left the work to the queue; the correction goes with it.
        QVERIFY(scene.correct());
        QVERIFY(scene.isReady());
        queueHoldsForTheSend(scene, heldText(), keeps);
        if (other == OtherPhone::ClearsAnAnswer)
            QCOMPARE(scene.stored(101), QStringLiteral("A2"));
    }

    void aCopyTheServerWillNotGiveMayBeTheOwn()
    {
        // The link drops the reply after the server took the Send; the queue's ask finds a later completion and the
        // server does not give its copy: held, with words that the answers may be the phone's own.
        TriesScene scene;
        QVERIFY(scene.answerBoth());
        QVERIFY(scene.sendDropped().first().contains(droppedWords));
        QVERIFY(scene.correct());
        QVERIFY(scene.isReady());
        TestHttpServer::Reply refused;
        refused.status = 403;
        refused.body = R"({"message":"Нет доступа"})";
        scene.server().setNextReply(QStringLiteral("GET"), scene.held.contentPath(), refused);
        queueHoldsForTheSend(scene, mayBeOwnText(), QJsonValue(QStringLiteral("A1")));
    }

    void aSendInTheSameSecondIsToldByTheMarks_data()
    {
        QTest::addColumn<bool>("otherPhone");
        QTest::addRow("the other phone's send in that second") << true;
        QTest::addRow("nothing sent elsewhere") << false;
    }

    void aSendInTheSameSecondIsToldByTheMarks()
    {
        // This phone's Send is taken at a second the server names; the other phone's send is taken in the same
        // second; this phone corrects a field and leaves it to the queue.
        QFETCH(bool, otherPhone);
        TriesScene scene;
        QVERIFY(scene.answerBoth());
        QCOMPARE(scene.pressSendUntilTold(), QStringList{sentText});
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));
        const qint64 second = UnsentExecutions::knownCompletion(42);
        QVERIFY(second > 0);
        if (otherPhone)
            scene.held.takeAtSecond(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}),
                                    second);
        else
            scene.held.takeAtSecond(scene.ownSend(), second);
        QVERIFY(scene.correct());
        QVERIFY(scene.sendUnreached().first().contains(QStringLiteral("сразу же после появления доступа")));
        if (otherPhone)
            queueHoldsForTheSend(scene, heldText(), QJsonValue(QStringLiteral("B1")));
        else
            queueSendsTheCorrection(scene, scene.answerPosts());
    }

    void aSendTheReleaseBeforeLeftIsToldAfterTheUpdate_data()
    {
        QTest::addColumn<LeftBefore>("left");
        QTest::addRow("a cut send") << LeftBefore::CutSend;
        QTest::addRow("a cut send corrected") << LeftBefore::CutSendCorrected;
        QTest::addRow("a change while it was sent") << LeftBefore::ChangedWhileSent;
    }

    void aSendTheReleaseBeforeLeftIsToldAfterTheUpdate()
    {
        // The release before the update (schema 23) kept no marks: what it left is the database below, and this code
        // starts on it.
        QFETCH(LeftBefore, left);
        TriesScene scene;
        QVERIFY(scene.answerBoth());
        qint64 takenBefore = 0;
        {
            QSqlQuery taken;
            QVERIFY(taken.exec(QStringLiteral("SELECT COALESCE(MAX(revision), 0) FROM takenrevision "
                                              "WHERE executionId = 42"))
                    && taken.next());
            takenBefore = taken.value(0).toLongLong();
        }
        if (left == LeftBefore::ChangedWhileSent) {
            TestHttpServer::Reply slow;
            slow.body = R"({"success":true})";
            slow.held = true;
            scene.server().setNextReply(QStringLiteral("POST"), scene.held.answersPath(), slow);
            const int posts = scene.answerPosts();
            invoke(&scene.progressModel, "sendAnswers");
            TRY_COMPARE(scene.answerPosts(), posts + 1);
            QVERIFY(scene.correct());
            const int before = scene.messages().size();
            scene.server().releaseHeld();
            TRY_VERIFY(scene.messages().size() > before && scene.busyBalanced());
        } else {
            QVERIFY(scene.sendDropped().first().contains(droppedWords));
            if (left == LeftBefore::CutSendCorrected) {
                QVERIFY(scene.correct());
                QVERIFY(scene.sendUnreached().first().contains(QStringLiteral("сразу же после появления доступа")));
            }
        }
        QVERIFY(scene.isReady());
        QVERIFY(scene.held.completedAt() > 0);
        QString error;
        QVERIFY2(MigrationManager::unrollTo(&error, 23), qPrintable(error));
        // That release did not record a send that changed while it was on its way as taken.
        {
            QSqlQuery back;
            back.prepare(QStringLiteral("UPDATE takenrevision SET revision = :revision WHERE executionId = 42"));
            back.bindValue(QStringLiteral(":revision"), takenBefore);
            QVERIFY(back.exec());
        }

        QVERIFY2(MigrationManager::migrate(&error), qPrintable(error));
        QCOMPARE(MigrationManager::currentVersion(), MigrationManager::latestVersion());
        if (left == LeftBefore::CutSend) {
            // Exactly what the phone holds is on the server: the queue sends what waited, told as sent.
            const int posts = scene.answerPosts();
            const int told = scene.messages().size();
            QVERIFY(scene.start(Start::Tick));
            TRY_VERIFY(scene.messages().size() > told);
            QCOMPARE(scene.messages().mid(told), QStringList{queueSentText});
            QCOMPARE(scene.answerPosts(), posts + 1);
            QCOMPARE(ServerHeldExecution::answerIn(scene.lastPost(), 100), QJsonValue(QStringLiteral("A1")));
            TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));
            return;
        }
        // The server holds the send before a change the phone made since, which no mark of that release tells from
        // another phone's: held for the Send, with words that say they may be the phone's own.
        queueHoldsForTheSend(scene, mayBeOwnText(), QJsonValue(QStringLiteral("A1")));
    }
};

TELVARION_TEST(OwnSendTriesTest)

#include "OwnSendTriesTest.moc"
