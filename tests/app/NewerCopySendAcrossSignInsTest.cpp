#include "NewerCopyScene.h"
#include "TestRegistry.h"

#include "common/pages/InfoConnectionsModel.h"
#include "interactors/progress/ServerCopyReload.h"
#include "storage/database/NewerServerCopies.h"
#include "storage/database/UnsentExecutions.h"
#include "viewmodels/components/BaseComponentViewModel.h"
#include "viewmodels/progress/BackgroundSendingQueue.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

const int executionId = 8504;

/** Execution 8504: chain 40 with question 7 (text 100) and question 8 (text 101). */
const char content[] = R"({
  "execution": {"id": 8504, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 8504, "questions": [
      {"id": 7, "title": "first", "position": 1, "question_components": [
        {"id": 100, "type": "text", "position": 1, "header": "one", "executionId": 8504, "questionId": 7,
         "chainId": 40, "stageId": 1}]},
      {"id": 8, "title": "second", "position": 2, "question_components": [
        {"id": 101, "type": "text", "position": 1, "header": "two", "executionId": 8504, "questionId": 8,
         "chainId": 40, "stageId": 1}]}]}]
})";

/** How the sign-in of the inspector who pressed Send ends while the server's newer copy loads. */
enum class End
{
    /** The inspector signs out from the profile. */
    SignOut,
    /** The server refuses the token on the copy's own request. */
    RefusedToken,
};

/** Who signs in after it, before the copy's late reply comes. */
enum class Next
{
    Nobody,
    SameInspector,
    AnotherInspector,
};

/** The scene over execution 8504, whose two texts both phones answer. */
struct TextsScene : NewerCopyScene
{
    TextsScene()
        : NewerCopyScene(content)
    {
    }

    /**
     * The task opened, both texts answered and sent, which the server takes; another phone of the account sends it
     * again and the lists learn it. False where a step did not hold.
     */
    bool sentThenSentElsewhere()
    {
        open();
        if (!type(0, 100, QStringLiteral("A1"), true) || !type(1, 101, QStringLiteral("A2"), true) || !sendAndTake())
            return false;
        held.take(held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}));
        refreshLists();
        return learnedNewer();
    }

    /**
     * The page's Send after a cut, joined: one send more than posts, which the server takes, with the text typed on
     * this phone and the other phone's text beside it, told as a success, and nothing left waiting.
     */
    bool sendsJoined(int posts)
    {
        told.clear();
        return sendAndTake() && answerPosts() == posts + 1
            && ServerHeldExecution::answerIn(lastSent(), 100) == QJsonValue(QStringLiteral("typed on A"))
            && ServerHeldExecution::answerIn(lastSent(), 101) == QJsonValue(QStringLiteral("B2"))
            && told.filter(QStringLiteral("Данные успешно отправлены")).size() == 1
            && UnsentExecutions::waitingOf(executionId).waiting == UnsentExecutions::Waiting::Nothing;
    }
};

/** Where a Send over the newer copy is cut while the copy loads, before the next Send of the same inspector. */
enum class Cut
{
    /** The server refuses the token on another request (the lists' refresh); the inspector signs in again. */
    AnotherRequestRefused,
    /** The server refuses the token on the copy's own request; the inspector signs in again. */
    CopyRefused,
    /** The inspector signs out and signs in again. */
    SignOut,
    /** The program ends and starts again. */
    End,
    /** The connection drops in the middle of the copy's reply. */
    Drop,
    /** The copy loads; the server refuses the token on the answers that follow it; the inspector signs in again. */
    AnswersRefused,
};

} // namespace

Q_DECLARE_METATYPE(End)
Q_DECLARE_METATYPE(Cut)
Q_DECLARE_METATYPE(Next)

/**
 * A Send over the server's newer copy of an own task loads the copy first; when the sign-in ends while it loads, what
 * the inspector pressed Send for is neither lost nor sent over the newer answers, and the words reach that inspector
 * only.
 */
class NewerCopySendAcrossSignInsTest : public QObject
{
    Q_OBJECT

private slots:
    void aSendCutBySignInsEndGoesForItsInspector_data()
    {
        QTest::addColumn<End>("end");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<Next>("next");
        const QList<QPair<const char *, End>> ends = {{"signed out", End::SignOut},
                                                      {"token refused", End::RefusedToken}};
        const QList<QPair<const char *, Next>> nexts = {{"nobody signs in before the reply",
                                                         Next::Nobody},
                                                        {"the same inspector signs in before the reply",
                                                         Next::SameInspector},
                                                        {"another inspector signs in before the reply",
                                                         Next::AnotherInspector}};
        for (const auto &end : ends) {
            for (const bool saved : {true, false}) {
                for (const auto &next : nexts) {
                    if (end.second == End::RefusedToken && next.second != Next::Nobody)
                        continue;
                    QTest::addRow("%s, %s, %s", end.first, saved ? "typed and saved" : "typed, not saved",
                                  next.first)
                        << end.second << saved << next.second;
                }
            }
        }
    }

    void aSendCutBySignInsEndGoesForItsInspector()
    {
        QFETCH(End, end);
        QFETCH(bool, saved);
        QFETCH(Next, next);
        TextsScene scene;
        QVERIFY(scene.sentThenSentElsewhere());
        QVERIFY(scene.type(0, 100, QStringLiteral("typed on A"), saved));
        const int gets = scene.contentGets();
        const int posts = scene.answerPosts();
        TestHttpServer::Reply copy;
        if (end == End::RefusedToken) {
            copy.status = 401;
            copy.body = "{}";
        } else {
            copy.body = scene.held.reply();
        }
        copy.held = true;
        scene.fixture.server.setNextReply(QStringLiteral("GET"), scene.held.contentPath(), copy);
        scene.told.clear();
        scene.screen->sendAnswers();
        TRY_COMPARE(scene.contentGets(), gets + 1);
        if (end == End::SignOut) {
            scene.models->currentUserModel()->logout();
        } else {
            scene.fixture.server.releaseHeld();
        }
        TRY_VERIFY(!scene.fixture.root->settingsStore()->hasAuthHeaders());
        // The sign-out tells what waits, as it is: the inspector's Send, after the next sign-in.
        QVERIFY2(scene.told.filter(QStringLiteral("Ждут кнопки «Отправить» на экране задания после следующего входа: 1."))
                         .size() == 1,
                 qPrintable(scene.told.join(QLatin1String(" | "))));
        scene.told.clear();
        if (next == Next::AnotherInspector)
            scene.signIn(2, "TB");
        else if (next == Next::SameInspector)
            scene.signIn(1, "T1");
        // The copy's late reply changes nothing, and tells no one of the task.
        scene.fixture.server.releaseHeld();
        QTest::qWait(300);
        QCOMPARE(scene.answerPosts(), posts);
        QVERIFY2(scene.told.filter(QStringLiteral("8504")).isEmpty(), qPrintable(scene.told.join(QLatin1String(" | "))));
        if (next == Next::AnotherInspector) {
            QCOMPARE(scene.fixture.root->localStorage()->getExecutions(executionId).size(), 0);
            for (const TestHttpServer::Request &request : scene.fixture.server.requests()) {
                QVERIFY2(!(request.header("access-token") == "TB" && request.path.contains(QLatin1String("8504"))),
                         qPrintable(request.path));
            }
            scene.models->currentUserModel()->logout();
            TRY_VERIFY(!scene.fixture.root->settingsStore()->hasAuthHeaders());
        }
        if (next != Next::SameInspector)
            scene.signIn(1, "T1");

        // At the inspector's next sign-in the task waits for the Send, which nothing made for it: nothing goes over
        // the other phone's newer answers.
        QTest::qWait(300);
        QCOMPARE(scene.answerPosts(), posts);
        const UnsentExecutions::WaitingWork waiting = UnsentExecutions::waitingOf(executionId);
        QCOMPARE(waiting.waiting, UnsentExecutions::Waiting::ForSend);
        QCOMPARE(scene.fixture.root->localStorage()->getExecutions(executionId).value(0).isReadyToSend, false);

        // Opened again, the field shows what the inspector typed, and the Send loads the newer copy first: the
        // server then holds the inspector's text over the other phone's answers.
        scene.reopen();
        QVERIFY(scene.field(100));
        QCOMPARE(scene.field(100)->property("answerLiveData").toString(), QStringLiteral("typed on A"));
        const int getsBefore = scene.contentGets();
        QVERIFY2(scene.sendsJoined(posts), qPrintable(scene.told.join(QLatin1String(" | "))));
        QCOMPARE(scene.contentGets(), getsBefore + 1);
        QCOMPARE(scene.fixture.server.requests(QStringLiteral("POST"), scene.held.answersPath()).last().header(
                     "access-token"),
                 QByteArray("T1"));
    }

    /**
     * However a Send over the newer copy is cut while the copy loads, the next Send of the same inspector loads it
     * again and sends the page's answers over it: the field the inspector wrote goes as written, the other as the
     * other phone sent it, and nothing is sent before that Send.
     */
    void theNextSendAfterACutJoinsThePagesAnswers_data()
    {
        QTest::addColumn<Cut>("cut");
        QTest::addColumn<bool>("saved");
        const QList<QPair<const char *, Cut>> cuts = {{"a 401 of another request, signed in again",
                                                       Cut::AnotherRequestRefused},
                                                      {"a 401 of the copy's request, signed in again", Cut::CopyRefused},
                                                      {"signed out and in again", Cut::SignOut},
                                                      {"the program's end and a start", Cut::End},
                                                      {"the connection dropped", Cut::Drop},
                                                      {"the copy loaded, a 401 of its answers, signed in again",
                                                       Cut::AnswersRefused}};
        for (const auto &cut : cuts) {
            for (const bool saved : {true, false})
                QTest::addRow("%s, %s", cut.first, saved ? "typed and saved" : "typed, not saved") << cut.second << saved;
        }
    }

    void theNextSendAfterACutJoinsThePagesAnswers()
    {
        QFETCH(Cut, cut);
        QFETCH(bool, saved);
        TextsScene scene;
        QVERIFY(scene.sentThenSentElsewhere());
        QVERIFY(scene.type(0, 100, QStringLiteral("typed on A"), saved));
        const int posts = scene.answerPosts();

        TestHttpServer::Reply copy = cut == Cut::CopyRefused ? refusedToken() : TestHttpServer::Reply();
        if (cut != Cut::CopyRefused)
            copy.body = scene.held.reply();
        if (cut == Cut::Drop)
            copy.dropAfter = 10;
        else if (cut != Cut::AnswersRefused)
            copy.held = true;
        if (cut == Cut::AnswersRefused)
            scene.fixture.server.setNextReply(QStringLiteral("POST"), scene.held.answersPath(), refusedToken());
        scene.fixture.server.setNextReply(QStringLiteral("GET"), scene.held.contentPath(), copy);
        const int gets = scene.contentGets();
        scene.screen->sendAnswers();
        TRY_COMPARE(scene.contentGets(), gets + 1);
        switch (cut) {
        case Cut::AnotherRequestRefused:
            scene.fixture.server.setNextReply(QStringLiteral("POST"), executionsListPath(), refusedToken());
            scene.models->taskListModel()->refreshTasks();
            TRY_VERIFY(!scene.fixture.root->settingsStore()->hasAuthHeaders());
            scene.signIn(1, "T1");
            scene.fixture.server.releaseHeld();
            break;
        case Cut::CopyRefused:
            scene.fixture.server.releaseHeld();
            TRY_VERIFY(!scene.fixture.root->settingsStore()->hasAuthHeaders());
            scene.signIn(1, "T1");
            break;
        case Cut::SignOut:
            scene.models->currentUserModel()->logout();
            TRY_VERIFY(!scene.fixture.root->settingsStore()->hasAuthHeaders());
            scene.signIn(1, "T1");
            scene.fixture.server.releaseHeld();
            break;
        case Cut::End:
            scene.restart();
            scene.fixture.server.releaseHeld();
            break;
        case Cut::Drop:
            TRY_VERIFY(scene.told.filter(QStringLiteral("8504")).size() >= 1);
            break;
        case Cut::AnswersRefused:
            TRY_VERIFY(!scene.fixture.root->settingsStore()->hasAuthHeaders());
            scene.signIn(1, "T1");
            break;
        }
        if (cut == Cut::AnswersRefused) {
            // The joined answers kept their ready mark through the refusal: they go at the sign-in, as joined.
            TRY_COMPARE(scene.answerPosts(), posts + 2);
            QCOMPARE(ServerHeldExecution::answerIn(scene.lastSent(), 100), QJsonValue(QStringLiteral("typed on A")));
            QCOMPARE(ServerHeldExecution::answerIn(scene.lastSent(), 101), QJsonValue(QStringLiteral("B2")));
            TRY_COMPARE(UnsentExecutions::waitingOf(executionId).waiting, UnsentExecutions::Waiting::Nothing);
            return;
        }
        QTest::qWait(300);
        QCOMPARE(scene.answerPosts(), posts);

        // The inspector opens the task again where the cut closed it, and sends.
        if (cut == Cut::Drop)
            scene.showQuestion(0);
        else
            scene.reopen();
        QVERIFY(scene.field(100));
        QCOMPARE(scene.field(100)->property("answerLiveData").toString(), QStringLiteral("typed on A"));
        QVERIFY2(scene.sendsJoined(posts), qPrintable(scene.told.join(QLatin1String(" | "))));
    }

    /**
     * One phone, two inspectors: A's Send meets a server failing for now and is kept for the queue; B is given the
     * task and sends; at A's next sign-in the queue learns the server holds B's answers, sends nothing over them and
     * tells A once. A's Send then says A's answers replace the server's, and sends them.
     */
    void aHeldSendOfOneInspectorMeetsAnothersLaterSend()
    {
        TextsScene scene;
        scene.open();
        QVERIFY(scene.type(0, 100, QStringLiteral("A1"), true));
        QVERIFY(scene.type(1, 101, QStringLiteral("A2"), true));
        TestHttpServer::Reply down;
        down.status = 503;
        down.body = "{}";
        scene.fixture.server.setNextReply(QStringLiteral("POST"), scene.held.answersPath(), down);
        const int refused = scene.answerPosts();
        scene.screen->sendAnswers();
        TRY_COMPARE(scene.answerPosts(), refused + 1);
        TRY_VERIFY(!scene.told.isEmpty());
        QVERIFY(scene.fixture.root->localStorage()->getExecutions(executionId).value(0).isReadyToSend);
        scene.models->currentUserModel()->logout();
        TRY_VERIFY(!scene.fixture.root->settingsStore()->hasAuthHeaders());

        // B is given the task on the same phone and sends it; B hears nothing of A's work.
        scene.told.clear();
        scene.signIn(2, "TB");
        scene.open();
        QVERIFY(scene.type(0, 100, QStringLiteral("B1"), true));
        QVERIFY(scene.type(1, 101, QStringLiteral("B2"), true));
        QVERIFY(scene.sendAndTake());
        QCOMPARE(ServerHeldExecution::answerIn(scene.lastSent(), 100), QJsonValue(QStringLiteral("B1")));
        QVERIFY2(scene.told.filter(QStringLiteral("Отложенное")).isEmpty(), qPrintable(scene.told.join(" | ")));
        scene.screen->leaveExecution();
        scene.models->currentUserModel()->logout();
        TRY_VERIFY(!scene.fixture.root->settingsStore()->hasAuthHeaders());

        // A's next sign-in: nothing goes over B's answers, and A is told once, naming the task.
        const int posts = scene.answerPosts();
        scene.told.clear();
        const QString held = BackgroundSendingQueue::newerOnServerText(QStringLiteral("«stage» (№8504)"));
        scene.signIn(1, "T1");
        TRY_COMPARE(scene.told.filter(held).size(), 1);
        QCOMPARE(scene.answerPosts(), posts);
        QCOMPARE(ServerHeldExecution::answerIn(scene.lastSent(), 100), QJsonValue(QStringLiteral("B1")));
        QCOMPARE(UnsentExecutions::waitingOf(executionId).waiting, UnsentExecutions::Waiting::ForSend);
        QVERIFY(!scene.fixture.root->localStorage()->getExecutions(executionId).value(0).isReadyToSend);
        QVERIFY2(scene.told.filter(QStringLiteral("успешно отправлено")).isEmpty(), qPrintable(scene.told.join(" | ")));

        // A opens it again: A's answers are there, and the Send says they replace the server's before it sends them.
        scene.screen->loadDataAndBuildChains(executionId, QStringLiteral("my"));
        scene.showQuestion(0);
        QVERIFY(scene.field(100));
        QCOMPARE(scene.field(100)->property("answerLiveData").toString(), QStringLiteral("A1"));
        scene.told.clear();
        QVERIFY(scene.sendAndTake());
        QCOMPARE(scene.answerPosts(), posts + 1);
        QCOMPARE(ServerHeldExecution::answerIn(scene.lastSent(), 100), QJsonValue(QStringLiteral("A1")));
        QCOMPARE(scene.fixture.server.requests(QStringLiteral("POST"), scene.held.answersPath()).last().header(
                     "access-token"),
                 QByteArray("T1"));
        QVERIFY2(scene.told.contains(ServerCopyReload::overUnsentText(executionId)), qPrintable(scene.told.join(" | ")));
        QCOMPARE(scene.told.filter(QStringLiteral("Данные успешно отправлены")).size(), 1);
        QCOMPARE(UnsentExecutions::waitingOf(executionId).waiting, UnsentExecutions::Waiting::Nothing);
    }
};

TELVARION_TEST(NewerCopySendAcrossSignInsTest)

#include "NewerCopySendAcrossSignInsTest.moc"
