#include "ServerCopyScenes.h"

#include "RequireWritten.h"

#include "interactors/progress/AnswersSender.h"
#include "model/convert/ReserveDataConversion.h"
#include "model/reply/ServerReserveData.h"
#include "model/account/AgentDataHeader.h"
#include "network/JsonNetworkManager.h"
#include "storage/database/NewerServerCopies.h"
#include "viewmodels/progress/BackgroundSendingQueue.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTimer>

using namespace ServerCopyScenes;

namespace {

/** What this phone did before the other phone of the account sent, the lists not refreshed since. */
enum class Earlier
{
    /** Sent, taken, and corrected on the page left open. */
    SentAndCorrected,
    /** Sent, taken, and sent again from the page left open, nothing changed. */
    SentUnchanged,
    /** Pressed Send where the server could not be reached. */
    SendMetNoServer,
};

/** How the ask for the task fails on the screen's Send. */
enum class AskFailure
{
    Status500,
    Status429,
    Refused,
    TimeOut,
    NotJson,
    Status403,
    Status404,
};

const QString queueName = QStringLiteral("«stage» (№42)");

/** One phone of the account with the task's page open and the queue, the server taking every send it accepts. */
struct AskScene : OpenPageScene
{
    AskScene()
    {
        REQUIRE_WRITTEN(settings()->setAuthHeaders(
            AgentDataHeader(QStringLiteral("c"), QStringLiteral("token"), QStringLiteral("u7"))));
        held.takeEveryAcceptedSend();
    }

    bool answerBoth()
    {
        open(Road::DetailsTake);
        return typeInto(7, 100, QStringLiteral("A1"), true) && typeInto(8, 101, QStringLiteral("A2"), true);
    }

    /** The page's Send, until it told that the answers went or failed; what it told. */
    QStringList pressSendUntilDone()
    {
        const int before = messages().size();
        invoke(&progressModel, "sendAnswers");
        const auto ended = [&] {
            const QStringList told = messages().mid(before);
            return busyBalanced()
                && std::any_of(told.cbegin(), told.cend(), [](const QString &message) {
                       return !message.startsWith(QStringLiteral("WARNING: ") + ServerCopyReload::overUnsentText(42))
                           && !message.startsWith(QStringLiteral("WARNING: ")
                                                  + ServerCopyReload::mayBeOwnText(42));
                   });
        };
        if (!QTest::qWaitFor(ended, EventWait::limitMs))
            return {QStringLiteral("<nothing told>")};
        return messages().mid(before);
    }

    /** The same where the server cannot be reached. */
    QStringList pressSendUnreached()
    {
        client.api->setServerHost(refusingHost);
        const QStringList told = pressSendUntilDone();
        client.api->setServerHost(serverHost);
        return told;
    }

    /** The answer the server's copy holds for the component now. */
    QJsonValue serverHolds(int componentId) const
    {
        return ServerHeldExecution::answerIn(QJsonObject{{QStringLiteral("question_chains"),
                                                          QJsonDocument::fromJson(held.reply())
                                                              .object()
                                                              .value(QStringLiteral("selected_chains"))}},
                                             componentId);
    }

    int asks() { return requests(QStringLiteral("GET"), held.taskPath()).size(); }

    /** The other phone of the account sends its answers, a minute after anything the server took. */
    void otherPhoneSends() { held.take(held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}})); }

    /** The main list's refresh while another request of the page may be under way, until the row names its list. */
    bool refreshListsNow()
    {
        return refreshListsAsked()
            && QTest::qWaitFor(
                [&] { return tasks->getTasksByExecutionId(42).value(0).completionTime == held.completedAt(); },
                EventWait::limitMs);
    }
};

/** A road of the program that sends a task's answers, and what drives it. */
struct SendRoad
{
    QString name;
    /** The function that hands the answers to the server's interface. */
    QString poster;
    /** Where the road is driven against the server's newer copy, or why it asks nothing. */
    QString testFile;
    QString testFunction;
};

QList<SendRoad> sendRoads()
{
    return {
        {QStringLiteral("the screen's Send of an own task"), QStringLiteral("AnswersSender::sendLoaded"),
         QStringLiteral("SendAsksFirstTest.cpp"), QStringLiteral("theScreensSendAsksWhatTheServerHolds")},
        {QStringLiteral("the queue's send of an own task"), QStringLiteral("AnswersSender::sendStored"),
         QStringLiteral("QueueOverNewerCopyTest.cpp"), QStringLiteral("theQueueHoldsWhatTheServerHoldsNewer")},
        // Activities and notices have no listed completion to ask: their own pages send them.
        {QStringLiteral("an activity's step"), QStringLiteral("AnswersSender::sendToActivity"), {}, {}},
        {QStringLiteral("a notice's submission"), QStringLiteral("AnswersSender::sendToNotice"), {}, {}},
        {QStringLiteral("a queued notice's submission"), QStringLiteral("AnswersSender::sendStored"), {}, {}},
    };
}

/** Every function of src/ that hands a task's answers to the server's interface. */
QSet<QString> answerPosters()
{
    static const QRegularExpression call(
        QStringLiteral(R"(\bm_api->(sendAnswers|sendAnswersToVask|sendSubmissionAnswers)\()"));
    static const QRegularExpression definition(QStringLiteral(R"(^(?![ \t])[\w:<>,*& ]*?\b(\w+::\w+)\()"),
                                               QRegularExpression::MultilineOption);
    QSet<QString> posters;
    QDirIterator files(QStringLiteral(TELVARION_SOURCE_ROOT "/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto calls = call.globalMatch(text); calls.hasNext();) {
            const QRegularExpressionMatch match = calls.next();
            QString owner;
            for (auto definitions = definition.globalMatch(text.left(match.capturedStart())); definitions.hasNext();)
                owner = definitions.next().captured(1);
            if (!owner.isEmpty() && !owner.endsWith(QStringLiteral("::") + match.captured(1)))
                posters.insert(owner);
        }
    }
    return posters;
}

QString sourceOf(const QString &relative)
{
    QFile file(QStringLiteral(TELVARION_SOURCE_ROOT "/") + relative);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

Q_DECLARE_METATYPE(Earlier)
Q_DECLARE_METATYPE(AskFailure)

/**
 * Every road that sends an own task's answers asks the server what it lists for the task first, the screen's Send as
 * well as the queue: two phones of one account, this one's lists not told of the other's send, never replace the
 * other phone's answers without words; a failed ask keeps the work as a Send that meets no server does.
 */
class SendAsksFirstTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void theScreensSendAsksWhatTheServerHolds_data()
    {
        QTest::addColumn<Earlier>("before");
        QTest::addColumn<bool>("otherPhone");
        for (const bool otherPhone : {true, false}) {
            const char *other = otherPhone ? "the other phone sent" : "nothing sent elsewhere";
            QTest::addRow("sent, the page left open and corrected, %s", other) << Earlier::SentAndCorrected << otherPhone;
            QTest::addRow("a Send that met no server sent again, %s", other) << Earlier::SendMetNoServer << otherPhone;
            QTest::addRow("sent, and sent again unchanged, %s", other) << Earlier::SentUnchanged << otherPhone;
        }
    }

    void theScreensSendAsksWhatTheServerHolds()
    {
        QFETCH(Earlier, before);
        QFETCH(bool, otherPhone);
        AskScene scene;
        QVERIFY(scene.answerBoth());
        QString first = QStringLiteral("A1");
        QString second = QStringLiteral("A2");
        if (before == Earlier::SentAndCorrected) {
            QCOMPARE(scene.pressSendUntilDone(), QStringList{sentText});
            QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1 corrected"), true));
            first = QStringLiteral("A1 corrected");
        } else if (before == Earlier::SentUnchanged) {
            QCOMPARE(scene.pressSendUntilDone(), QStringList{sentText});
            // Nothing of the phone's is there to go over the other phone's: its answers come back and stay.
            if (otherPhone) {
                first = QStringLiteral("B1");
                second = QStringLiteral("B2");
            }
        } else {
            const QStringList told = scene.pressSendUnreached();
            QVERIFY2(told.size() == 1 && told.first().contains(QStringLiteral("сразу же после появления доступа")),
                     qPrintable(told.join('\n')));
            QVERIFY(scene.isReady());
        }
        if (otherPhone)
            scene.otherPhoneSends();
        const int posts = scene.answerPosts();
        const int asks = scene.asks();

        const QStringList told = scene.pressSendUntilDone();
        QStringList expected{sentText};
        // The server's copy is another phone's: the words say the phone's answers replace it, before they go.
        if (otherPhone && before != Earlier::SentUnchanged)
            expected.prepend(QStringLiteral("WARNING: ") + ServerCopyReload::overUnsentText(42));
        QCOMPARE(told, expected);
        QVERIFY(scene.asks() > asks);
        QCOMPARE(scene.answerPosts(), posts + 1);
        QCOMPARE(scene.serverHolds(100), QJsonValue(first));
        QCOMPARE(scene.serverHolds(101), QJsonValue(second));
        QCOMPARE(scene.stored(100), first);
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));
        QCOMPARE(NewerServerCopies::standingOf(42).kind, NewerServerCopies::Standing::Kind::None);
    }

    void aFailedAskKeepsTheWorkAsAFailedSendDoes_data()
    {
        QTest::addColumn<AskFailure>("failure");
        QTest::addRow("500") << AskFailure::Status500;
        QTest::addRow("429") << AskFailure::Status429;
        QTest::addRow("connection refused") << AskFailure::Refused;
        QTest::addRow("time-out") << AskFailure::TimeOut;
        QTest::addRow("not JSON") << AskFailure::NotJson;
        QTest::addRow("403") << AskFailure::Status403;
        QTest::addRow("404") << AskFailure::Status404;
    }

    void aFailedAskKeepsTheWorkAsAFailedSendDoes()
    {
        // The other phone sent; this phone's Send meets a failing ask. What a failure of the answers' own request
        // would tell, the failed ask tells, and the work stays for the queue, which asks again.
        QFETCH(AskFailure, failure);
        const auto failing = [failure](AskScene &scene, const QString &method, const QString &path) {
            TestHttpServer::Reply reply;
            switch (failure) {
            case AskFailure::Status500:
                reply.status = 500;
                break;
            case AskFailure::Status429:
                reply.status = 429;
                break;
            case AskFailure::Status403:
                reply.status = 403;
                reply.body = R"({"message":"Нет доступа"})";
                break;
            case AskFailure::Status404:
                reply.status = 404;
                reply.body = R"({"message":"Не найдено"})";
                break;
            case AskFailure::TimeOut:
                reply.held = true;
                scene.client.transport.manager.setReplyTimeoutMs(300);
                break;
            case AskFailure::NotJson:
                reply.body = "<html><body>502 Bad Gateway</body></html>";
                break;
            case AskFailure::Refused:
                scene.client.api->setServerHost(refusingHost);
                return;
            }
            scene.server().setNextReply(method, path, reply);
        };
        const bool refusal = failure == AskFailure::Status403 || failure == AskFailure::Status404;

        // What the same failure of the answers' request tells (the ask answered), as a Send meeting no server.
        QStringList sendFailed;
        // A time-out's own limit is too short for the ask of such a Send to pass on a loaded machine: its words are
        // the time-out's, below.
        if (!refusal && failure != AskFailure::Refused && failure != AskFailure::TimeOut) {
            AskScene plain;
            QVERIFY(plain.answerBoth());
            failing(plain, QStringLiteral("POST"), plain.held.answersPath());
            sendFailed = plain.pressSendUntilDone();
            plain.server().releaseHeld();
            QVERIFY(plain.isReady());
        }

        AskScene scene;
        QVERIFY(scene.answerBoth());
        scene.otherPhoneSends();
        const int posts = scene.answerPosts();
        failing(scene, QStringLiteral("GET"), scene.held.taskPath());
        const QStringList told = scene.pressSendUntilDone();
        scene.server().releaseHeld();
        scene.client.api->setServerHost(serverHost);
        scene.client.transport.manager.setReplyTimeoutMs(JsonNetworkManager::timeoutMs);
        if (refusal) {
            // A server that will not give the task, and no copy recorded newer: its answer to the answers decides.
            QCOMPARE(told, QStringList{sentText});
            QCOMPARE(scene.answerPosts(), posts + 1);
            QCOMPARE(scene.serverHolds(100), QJsonValue(QStringLiteral("A1")));
            return;
        }
        if (failure == AskFailure::Refused || failure == AskFailure::TimeOut)
            QVERIFY2(told.size() == 1 && told.first().contains(QStringLiteral("сразу же после появления доступа"))
                         && (failure != AskFailure::TimeOut || told.first().contains(QStringLiteral("Таймаут"))),
                     qPrintable(told.join('\n')));
        else
            QCOMPARE(told, sendFailed);
        QCOMPARE(scene.answerPosts(), posts);
        QVERIFY(scene.isReady());
        QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForNetwork);
        QCOMPARE(scene.serverHolds(100), QJsonValue(QStringLiteral("B1")));

        // The queue asks again, learns of the other phone's answers and holds the work for the Send, told once.
        const int before = scene.messages().size();
        QVERIFY(scene.tick());
        QCOMPARE(scene.answerPosts(), posts);
        QCOMPARE(scene.messages().mid(before),
                 QStringList{QStringLiteral("WARNING: ") + BackgroundSendingQueue::newerOnServerText(queueName)});
        QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForSend);
        QCOMPARE(scene.pressSendUntilDone(),
                 QStringList({QStringLiteral("WARNING: ") + ServerCopyReload::overUnsentText(42), sentText}));
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));
    }

    void aListLandingWhileTheContentComesIsNews()
    {
        // The other phone sent; this phone opens the task from the executed list, and while the content's reply is on
        // its way, the other phone sends again and this phone's lists learn of it.
        AskScene scene;
        scene.otherPhoneSends();
        QVERIFY(scene.refreshListsNow());
        const qint64 askedAt = scene.held.completedAt();
        scene.listAs(QStringLiteral("executed"));
        TestHttpServer::Reply slow;
        slow.body = scene.held.reply();
        slow.held = true;
        scene.server().setNextReply(QStringLiteral("GET"), scene.held.contentPath(), slow);
        const int gets = scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size();
        QSignalSpy pushed(&scene.router, &GlobalRouter::push);
        invoke(&scene.detailsModel, "onClickedExecuteButton");
        TRY_COMPARE(scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size(), gets + 1);
        scene.held.take(scene.held.sendOf({{100, QStringLiteral("C1")}, {101, QStringLiteral("C2")}}));
        QVERIFY(scene.refreshListsNow());
        QVERIFY(scene.held.completedAt() > askedAt);
        scene.server().releaseHeld();
        TRY_VERIFY(pushed.count() >= 1);
        TRY_VERIFY(scene.busyBalanced());
        QCOMPARE(scene.stored(100), QStringLiteral("B1"));
        // What the phone knows the server took is what it knew when it asked: the later send is news.
        QCOMPARE(UnsentExecutions::knownCompletion(42), askedAt);

        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1"), true));
        const int posts = scene.answerPosts();
        const QStringList told = scene.pressSendUntilDone();
        QCOMPARE(told, QStringList({QStringLiteral("WARNING: ") + ServerCopyReload::overUnsentText(42), sentText}));
        QCOMPARE(scene.answerPosts(), posts + 1);
        QCOMPARE(scene.serverHolds(100), QJsonValue(QStringLiteral("A1")));
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));
    }

    void aCopyRecordedNewerStaysNewerWhateverTheAskMeets_data()
    {
        QTest::addColumn<int>("status");
        QTest::addRow("403") << 403;
        QTest::addRow("404") << 404;
        QTest::addRow("410") << 410;
    }

    void aCopyRecordedNewerStaysNewerWhateverTheAskMeets()
    {
        // Sent and taken; corrected; the other phone sends and this phone's lists learn of it; the Send, told that the
        // phone's answers replace the server's, meets no server. The queue's ask then meets a refusing server.
        QFETCH(int, status);
        AskScene scene;
        QVERIFY(scene.answerBoth());
        QCOMPARE(scene.pressSendUntilDone(), QStringList{sentText});
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1 corrected"), true));
        scene.otherPhoneSends();
        scene.refreshLists();
        QCOMPARE(NewerServerCopies::standingOf(42).kind, NewerServerCopies::Standing::Kind::Blocked);
        const QStringList unreached = scene.pressSendUnreached();
        QVERIFY2(unreached.size() == 2 && unreached.last().contains(QStringLiteral("сразу же после появления доступа")),
                 qPrintable(unreached.join('\n')));
        QVERIFY(scene.isReady());
        const int posts = scene.answerPosts();

        scene.server().setReply(QStringLiteral("GET"), scene.held.taskPath(), status, R"({"message":"Нет доступа"})");
        const int before = scene.messages().size();
        QVERIFY(scene.tick());
        QCOMPARE(scene.answerPosts(), posts);
        QCOMPARE(scene.messages().mid(before),
                 QStringList{QStringLiteral("WARNING: ") + BackgroundSendingQueue::newerOnServerText(queueName)});
        QCOMPARE(scene.serverHolds(100), QJsonValue(QStringLiteral("B1")));
        QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForSend);

        // The work keeps its road: the screen's Send says again what it replaces, and sends it.
        QCOMPARE(scene.pressSendUntilDone(),
                 QStringList({QStringLiteral("WARNING: ") + ServerCopyReload::overUnsentText(42), sentText}));
        QCOMPARE(scene.answerPosts(), posts + 1);
        QCOMPARE(scene.serverHolds(100), QJsonValue(QStringLiteral("A1 corrected")));
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));
    }

    void aTaskTheScreenSentMeanwhileIsNotSentAgain()
    {
        // Two tasks wait for the queue: another one (41), taken whole from the server and marked, goes first; while
        // the server is asked about it, the inspector sends task 42 from its page. The run took its list at its start.
        AskScene scene;
        QVERIFY(scene.answerBoth());
        QVERIFY(scene.pressSendUnreached().value(0).contains(QStringLiteral("сразу же после появления доступа")));
        QVERIFY(scene.isReady());
        // The queue tried task 42 once already, where the server could not be reached: the other task goes first now.
        scene.client.api->setServerHost(refusingHost);
        QVERIFY(scene.tick());
        scene.client.api->setServerHost(serverHost);
        QVERIFY(scene.isReady());
        const int posts = scene.answerPosts();
        ServerHeldExecution other(scene.server(), QByteArray(content).replace("42", "41"));
        other.take(other.sendOf({{100, QStringLiteral("C1")}, {101, QStringLiteral("C2")}}));
        TaskItem task = storedTask(41);
        task.taskSource = QStringLiteral("OUR_TASKS");
        task.completionTime = other.completedAt();
        scene.store(task);
        QVERIFY(scene.storage()->saveReserveData(
            makeReserveData(ServerReserveData::fromJson(QJsonDocument::fromJson(other.reply()).object()))));
        QVERIFY(scene.storage()->setExecutionReadyToSend(41, true));
        TestHttpServer::Reply slow;
        slow.body = other.taskRecord();
        slow.held = true;
        scene.server().setNextReply(QStringLiteral("GET"), other.taskPath(), slow);

        QSignalSpy hidden(&scene.progressModel, &TaskProgressViewModel::hideBackgroundSendNotify);
        const int asked = scene.requests(QStringLiteral("GET"), other.taskPath()).size();
        QTimer *retry = scene.progressModel.findChild<QTimer *>(QStringLiteral("retryTimer"));
        QVERIFY(retry && QMetaObject::invokeMethod(retry, "timeout"));
        TRY_COMPARE(scene.requests(QStringLiteral("GET"), other.taskPath()).size(), asked + 1);
        QCOMPARE(scene.answerPosts(), posts);
        QCOMPARE(scene.pressSendUntilDone(), QStringList{sentText});
        QCOMPARE(scene.answerPosts(), posts + 1);
        QVERIFY(!scene.isReady());

        const int told = scene.messages().size();
        scene.server().releaseHeld();
        TRY_VERIFY(hidden.count() > 0 && scene.busyBalanced());
        TRY_COMPARE(scene.requests(QStringLiteral("POST"), other.answersPath()).size(), 1);
        // The queue sent the other task and not this one again: the server took it once, told once.
        QCOMPARE(scene.answerPosts(), posts + 1);
        QCOMPARE(scene.messages().mid(told),
                 QStringList{QStringLiteral("INFO: Отложенное задание «stage» (№41) успешно отправлено")});
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
        QVERIFY(!UnsentExecutions::holdsUnsent(41));
    }

    void everyRoadThatSendsAnswersHasARow()
    {
        QSet<QString> tabled;
        for (const SendRoad &road : sendRoads())
            tabled.insert(road.poster);
        const QSet<QString> posters = answerPosters();
        QVERIFY(posters.size() >= 3);
        QCOMPARE(QSet<QString>(posters).subtract(tabled), QSet<QString>());
        QCOMPARE(QSet<QString>(tabled).subtract(posters), QSet<QString>());
        for (const SendRoad &road : sendRoads()) {
            if (road.testFile.isEmpty())
                continue;
            QVERIFY2(sourceOf(QStringLiteral("tests/viewmodels/") + road.testFile)
                         .contains(QStringLiteral("void ") + road.testFunction + QStringLiteral("()")),
                     qPrintable(road.name + QStringLiteral(" has no row")));
        }
        // An own task's posters are reached only once the server was asked: each call of them stands inside the
        // answer of the ask (an argument of askFirst), or in the block of a task that is none of the own.
        const QString sender = sourceOf(QStringLiteral("src/interactors/progress/AnswersSender.cpp"));
        const auto insideAsk = [&sender](int at) {
            const int ask = sender.lastIndexOf(QStringLiteral("askFirst("), at);
            if (ask < 0)
                return false;
            int depth = 0;
            for (int index = ask + int(qstrlen("askFirst")); index < at; ++index) {
                if (sender.at(index) == QLatin1Char('('))
                    ++depth;
                else if (sender.at(index) == QLatin1Char(')') && --depth == 0)
                    return false;
            }
            return depth > 0;
        };
        const auto inNotOwnBlock = [&sender](int at) {
            const int notOwn = sender.lastIndexOf(QStringLiteral("!= ourTasks)"), at);
            return notOwn >= 0 && !sender.mid(notOwn, at - notOwn).contains(QLatin1Char('}'));
        };
        for (const QString &poster : {QStringLiteral("sendLoaded"), QStringLiteral("sendStored")}) {
            const QRegularExpression call(QStringLiteral(R"((?<!::)\b%1\()").arg(poster));
            int calls = 0;
            for (auto found = call.globalMatch(sender); found.hasNext();) {
                const int at = found.next().capturedStart();
                QVERIFY2(insideAsk(at) || inNotOwnBlock(at),
                         qPrintable(poster + QStringLiteral(" is called without the ask: ")
                                    + sender.mid(qMax(0, at - 120), 160)));
                ++calls;
            }
            QVERIFY(calls >= 2);
        }
    }
};

TELVARION_TEST(SendAsksFirstTest)

#include "SendAsksFirstTest.moc"
