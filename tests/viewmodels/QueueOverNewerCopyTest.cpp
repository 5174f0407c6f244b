#include "QueueScene.h"

#include "network/JsonNetworkManager.h"
#include "storage/database/NewerServerCopies.h"

using namespace QueueScenes;

namespace {

/** How the server answers the queue's question for the task, before it answers as it should. */
enum class TaskReply
{
    Good,
    Status500,
    NotJson,
    TimeOut,
    Refused,
};

} // namespace

Q_DECLARE_METATYPE(TaskReply)

/**
 * The queue never sends a phone's answers over those the server took for the task since this phone took the content:
 * it asks the task's completion first, holds the work for the screen's Send and says so once; where nothing newer is
 * there it sends as before.
 */
class QueueOverNewerCopyTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void theQueueHoldsWhatTheServerHoldsNewer_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<bool>("otherPhone");
        const QList<QPair<const char *, Start>> starts = {{"the network back", Start::NetworkBack},
                                                          {"a start's retry tick", Start::Tick},
                                                          {"a sign-in", Start::SignIn}};
        for (const auto &start : starts) {
            QTest::addRow("%s, the other phone sent", start.first) << start.second << true;
            QTest::addRow("%s, nothing sent elsewhere", start.first) << start.second << false;
        }
    }

    void theQueueHoldsWhatTheServerHoldsNewer()
    {
        QFETCH(Start, start);
        QFETCH(bool, otherPhone);
        QueueScene scene;
        QVERIFY2(scene.answerAndSendUnreached(), qPrintable(scene.messages().join('\n')));
        if (otherPhone)
            scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}));
        const int posts = scene.answerPosts();
        const int told = scene.messages().size();

        QVERIFY(scene.start(start));
        if (!otherPhone) {
            // Nothing newer on the server: the queue sends the phone's answers, as before.
            TRY_COMPARE(scene.answerPosts(), posts + 1);
            QCOMPARE(ServerHeldExecution::answerIn(scene.lastPost(), 100), QJsonValue(QStringLiteral("A1")));
            TRY_COMPARE(scene.messages().mid(told), QStringList{queueSentText});
            TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));
            return;
        }
        // The other phone's answers stay on the server; the inspector is told once, naming the task, and the work
        // waits for the Send, as the lists and the card say.
        QCOMPARE(scene.answerPosts(), posts);
        QCOMPARE(scene.messages().mid(told), QStringList{heldText()});
        QVERIFY(!scene.isReady());
        QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForSend);
        QCOMPARE(scene.stored(100), QStringLiteral("A1"));
        // Nothing is queued any more: a later tick sends nothing and tells nothing again.
        QTimer *retry = scene.progressModel.findChild<QTimer *>(QStringLiteral("retryTimer"));
        QVERIFY(retry && QMetaObject::invokeMethod(retry, "timeout"));
        QTest::qWait(200);
        QCOMPARE(scene.answerPosts(), posts);
        QCOMPARE(scene.messages().mid(told), QStringList{heldText()});

        // The screen's Send meets the server's copy as newer: it says the phone's answers replace it, and sends them.
        const QStringList sendTold = scene.pressSendUntilTold();
        QVERIFY2(sendTold.contains(QStringLiteral("WARNING: ") + ServerCopyReload::overUnsentText(42)),
                 qPrintable(sendTold.join('\n')));
        TRY_COMPARE(scene.answerPosts(), posts + 1);
        QCOMPARE(ServerHeldExecution::answerIn(scene.lastPost(), 100), QJsonValue(QStringLiteral("A1")));
        TRY_VERIFY(scene.messages().contains(sentText));
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));
    }

    void theQueueWaitsUntilItKnows_data()
    {
        QTest::addColumn<TaskReply>("reply");
        QTest::addRow("500") << TaskReply::Status500;
        QTest::addRow("not JSON") << TaskReply::NotJson;
        QTest::addRow("time-out") << TaskReply::TimeOut;
        QTest::addRow("connection refused") << TaskReply::Refused;
    }

    void theQueueWaitsUntilItKnows()
    {
        QFETCH(TaskReply, reply);
        QueueScene scene;
        QVERIFY2(scene.answerAndSendUnreached(), qPrintable(scene.messages().join('\n')));
        scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}));
        const int posts = scene.answerPosts();
        const int told = scene.messages().size();
        const int asked = scene.requests(QStringLiteral("GET"), scene.held.taskPath()).size();
        TestHttpServer::Reply failing;
        switch (reply) {
        case TaskReply::Status500:
            failing.status = 500;
            break;
        case TaskReply::NotJson:
            failing.body = "<html><body>502 Bad Gateway</body></html>";
            break;
        case TaskReply::TimeOut:
            failing.held = true;
            scene.client.transport.manager.setReplyTimeoutMs(300);
            break;
        case TaskReply::Refused:
        case TaskReply::Good:
            break;
        }
        if (reply == TaskReply::Refused) {
            // Asked once the page is gone from the server's reach; the answers never go.
            scene.client.api->setServerHost(refusingHost);
        } else {
            scene.server().setNextReply(QStringLiteral("GET"), scene.held.taskPath(), failing);
        }
        QVERIFY(scene.start(Start::Tick));
        if (reply != TaskReply::Refused)
            QCOMPARE(scene.requests(QStringLiteral("GET"), scene.held.taskPath()).size(), asked + 1);
        scene.server().releaseHeld();
        // Not known, nothing goes, and the work keeps its place for the next run.
        QCOMPARE(scene.answerPosts(), posts);
        QVERIFY(scene.isReady());
        QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForNetwork);
        QCOMPARE(scene.messages().mid(told).filter(QStringLiteral("42")), QStringList());
        scene.client.api->setServerHost(serverHost);
        scene.client.transport.manager.setReplyTimeoutMs(JsonNetworkManager::timeoutMs);

        // The next run knows, and holds it.
        QVERIFY(scene.start(Start::Tick));
        QCOMPARE(scene.answerPosts(), posts);
        QCOMPARE(scene.messages().mid(told).filter(QStringLiteral("42")), QStringList{heldText()});
        QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForSend);
    }

    void aTaskTheServerWillNotGiveIsLeftToTheAnswersReply()
    {
        // The server that refuses the task says nothing newer: the answers go, and its reply to them decides.
        QueueScene scene;
        QVERIFY2(scene.answerAndSendUnreached(), qPrintable(scene.messages().join('\n')));
        scene.server().setReply(QStringLiteral("GET"), scene.held.taskPath(), 404, R"({"message":"Не найдено"})");
        const int posts = scene.answerPosts();
        QVERIFY(scene.start(Start::Tick));
        TRY_COMPARE(scene.answerPosts(), posts + 1);
        TRY_VERIFY(scene.messages().contains(queueSentText));
    }

    void aFieldShowingAnUnstoredValueHoldsTheQueue()
    {
        // The inspector typed on the page and saved nothing: the queue leaves the execution alone, and sends the
        // value once it is stored.
        QueueScene scene;
        QVERIFY2(scene.answerAndSendUnreached(), qPrintable(scene.messages().join('\n')));
        BaseComponentViewModel *typed = scene.typeInto(7, 100, QStringLiteral("A1 corrected"), false);
        QVERIFY(typed);
        const int posts = scene.answerPosts();
        const int told = scene.messages().size();
        QVERIFY(scene.start(Start::Tick));
        QCOMPARE(scene.answerPosts(), posts);
        QCOMPARE(scene.messages().mid(told).filter(QStringLiteral("Отложенное задание")), QStringList());
        QVERIFY(scene.isReady());
        QCOMPARE(typed->property("answerLiveData").toString(), QStringLiteral("A1 corrected"));

        QVERIFY(scene.components.storeShownValues().isEmpty());
        QVERIFY(scene.start(Start::Tick));
        TRY_COMPARE(scene.answerPosts(), posts + 1);
        QCOMPARE(ServerHeldExecution::answerIn(scene.lastPost(), 100), QJsonValue(QStringLiteral("A1 corrected")));
        TRY_VERIFY(scene.messages().contains(queueSentText));
    }

    void theListsTellUnsentWorkTheServerHoldsNewer_data()
    {
        QTest::addColumn<bool>("queued");
        QTest::addColumn<bool>("otherPhone");
        for (const bool queued : {false, true}) {
            for (const bool otherPhone : {true, false}) {
                QTest::addRow("%s, %s", queued ? "kept for the queue" : "saved, not sent",
                              otherPhone ? "the other phone sent" : "nothing sent elsewhere")
                    << queued << otherPhone;
            }
        }
    }

    void theListsTellUnsentWorkTheServerHoldsNewer()
    {
        // The phone's send is taken, the inspector corrects a text (and presses Send where the server cannot be
        // reached, or does not); the other phone of the account sends; the lists' refresh learns of it.
        QFETCH(bool, queued);
        QFETCH(bool, otherPhone);
        FilesPageScene scene;
        // The queue sends under a sign-in only.
        REQUIRE_WRITTEN(scene.settings()->setAuthHeaders(
            AgentDataHeader(QStringLiteral("c"), QStringLiteral("token"), QStringLiteral("u7"))));
        QVERIFY(scene.sendBothTexts(false));
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1 again"), true));
        if (queued) {
            scene.client.api->setServerHost(refusingHost);
            const QStringList told = scene.pressSendUntilTold();
            scene.client.api->setServerHost(serverHost);
            QVERIFY2(told.size() == 1 && told.first().contains(QStringLiteral("сразу же после появления доступа")),
                     qPrintable(told.join('\n')));
        }
        if (otherPhone)
            scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}));
        const int posts = scene.answerPosts();
        int told = scene.messages().size();
        scene.refreshLists();
        const QString name = QStringLiteral("«Проверка» (№42)");
        const QString closed = QStringLiteral("WARNING: ") + UnsentExecutions::closedWithUnsentText({name});
        const QString newer = QStringLiteral("WARNING: ") + UnsentExecutions::newerOverUnsentText({name});
        const QStringList listsTold = scene.messages().mid(told).filter(QStringLiteral("№42"));
        QCOMPARE(listsTold, QStringList{otherPhone ? newer : closed});
        QCOMPARE(scene.answerPosts(), posts);
        QCOMPARE(scene.stored(100), QStringLiteral("A1 again"));
        // Told once: the next refresh says nothing more of it.
        told = scene.messages().size();
        scene.refreshLists();
        QCOMPARE(scene.messages().mid(told).filter(QStringLiteral("№42")), QStringList());

        // Where the other phone's answers are on the server, nothing goes over them by itself: the work waits for
        // the screen's Send, which says the phone's answers replace them.
        told = scene.messages().size();
        QTimer *retry = scene.progressModel.findChild<QTimer *>(QStringLiteral("retryTimer"));
        QVERIFY(retry && QMetaObject::invokeMethod(retry, "timeout"));
        if (queued && !otherPhone) {
            TRY_COMPARE(scene.answerPosts(), posts + 1);
            const QByteArray last = scene.requests(QStringLiteral("POST"), scene.held.answersPath()).last().body;
            QCOMPARE(ServerHeldExecution::answerIn(QJsonDocument::fromJson(last).object(), 100),
                     QJsonValue(QStringLiteral("A1 again")));
            TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));
            return;
        }
        QTest::qWait(200);
        QCOMPARE(scene.answerPosts(), posts);
        QCOMPARE(scene.messages().mid(told).filter(QStringLiteral("№42")), QStringList());
        QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForSend);

        told = scene.messages().size();
        const QJsonObject body = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(QStringLiteral("A1 again")));
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(QStringLiteral("A2")));
        QStringList sendTold{sentText};
        if (otherPhone)
            sendTold.prepend(QStringLiteral("WARNING: ") + ServerCopyReload::overUnsentText(42));
        QCOMPARE(scene.messages().mid(told), sendTold);
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));
    }

    void aChangeSavedWhileTheSendIsOnItsWayGoesByItself_data()
    {
        QTest::addColumn<bool>("listsFirst");
        QTest::addRow("the queue's tick") << false;
        QTest::addRow("the lists' refresh, then the queue's tick") << true;
    }

    void aChangeSavedWhileTheSendIsOnItsWayGoesByItself()
    {
        // One phone: the inspector presses Send and corrects a field before the reply comes.
        QFETCH(bool, listsFirst);
        QueueScene scene;
        QVERIFY(scene.answerBoth());
        TestHttpServer::Reply slow;
        slow.body = R"({"success":true})";
        slow.held = true;
        scene.server().setNextReply(QStringLiteral("POST"), scene.held.answersPath(), slow);
        const int posts = scene.answerPosts();
        int told = scene.messages().size();
        invoke(&scene.progressModel, "sendAnswers");
        TRY_COMPARE(scene.answerPosts(), posts + 1);
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1 corrected"), true));
        scene.server().releaseHeld();
        TRY_VERIFY(scene.messages().size() > told && scene.busyBalanced());
        QCOMPARE(ServerHeldExecution::answerIn(scene.lastPost(), 100), QJsonValue(QStringLiteral("A1")));
        QVERIFY2(scene.messages().mid(told).first().contains(QStringLiteral("изменилось во время отправки")),
                 qPrintable(scene.messages().mid(told).join('\n')));
        QVERIFY(scene.isReady());

        // What the server took of this phone is known: no list and no ask finds it news.
        if (listsFirst) {
            told = scene.messages().size();
            scene.refreshLists();
            QCOMPARE(scene.messages().mid(told).filter(QStringLiteral("более новые")), QStringList());
            QVERIFY(scene.isReady());
            QCOMPARE(NewerServerCopies::standingOf(42).kind, NewerServerCopies::Standing::Kind::None);
        }
        told = scene.messages().size();
        QVERIFY(scene.start(Start::Tick));
        TRY_COMPARE(scene.answerPosts(), posts + 2);
        QCOMPARE(ServerHeldExecution::answerIn(scene.lastPost(), 100), QJsonValue(QStringLiteral("A1 corrected")));
        TRY_COMPARE(scene.messages().mid(told), QStringList{queueSentText});
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));
        QCOMPARE(scene.serverHolds(100), QJsonValue(QStringLiteral("A1 corrected")));
        QCOMPARE(scene.stored(100), QStringLiteral("A1 corrected"));
    }

    void aSendWhoseReplyTheLinkDroppedIsTheOwn_data()
    {
        QTest::addColumn<bool>("listsFirst");
        QTest::addRow("the queue's tick") << false;
        QTest::addRow("the lists' refresh, then the queue's tick") << true;
    }

    void aSendWhoseReplyTheLinkDroppedIsTheOwn()
    {
        // One phone: the server takes the Send, and the link drops before its reply is out; the inspector corrects a
        // field, and leaves it to the queue.
        QFETCH(bool, listsFirst);
        QueueScene scene;
        QVERIFY(scene.answerBoth());
        TestHttpServer::Reply dropped;
        dropped.body = R"({"success":true})";
        dropped.dropAfter = 2;
        scene.server().setNextReply(QStringLiteral("POST"), scene.held.answersPath(), dropped);
        const int posts = scene.answerPosts();
        const QStringList sendTold = scene.pressSendUntilTold();
        QVERIFY2(sendTold.size() == 1 && sendTold.first().contains(QStringLiteral("Соединение с сервером прервано")),
                 qPrintable(sendTold.join('\n')));
        QCOMPARE(scene.answerPosts(), posts + 1);
        QVERIFY(scene.held.completedAt() > 0);
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1 corrected"), true));

        int told = scene.messages().size();
        if (listsFirst) {
            scene.refreshLists();
            QCOMPARE(scene.messages().mid(told).filter(QStringLiteral("№42")), QStringList());
            QVERIFY(scene.isReady());
        }
        // The server's copy holds what this phone sent: the correction goes by itself, told as sent.
        told = scene.messages().size();
        QVERIFY(scene.start(Start::Tick));
        TRY_COMPARE(scene.answerPosts(), posts + 2);
        QCOMPARE(ServerHeldExecution::answerIn(scene.lastPost(), 100), QJsonValue(QStringLiteral("A1 corrected")));
        QCOMPARE(ServerHeldExecution::answerIn(scene.lastPost(), 101), QJsonValue(QStringLiteral("A2")));
        TRY_COMPARE(scene.messages().mid(told), QStringList{queueSentText});
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));
        QCOMPARE(scene.serverHolds(100), QJsonValue(QStringLiteral("A1 corrected")));
        // Nothing is newer on the server afterwards.
        told = scene.messages().size();
        scene.refreshLists();
        QCOMPARE(scene.messages().mid(told).filter(QStringLiteral("№42")), QStringList());
        QCOMPARE(NewerServerCopies::standingOf(42).kind, NewerServerCopies::Standing::Kind::None);
    }

    void aDroppedSendOvertakenByAnotherPhoneIsHeld()
    {
        // The link drops after the server took this phone's send; the other phone sends after it: the server's copy
        // is not this phone's, and the queue holds the correction for the Send.
        QueueScene scene;
        QVERIFY(scene.answerBoth());
        TestHttpServer::Reply dropped;
        dropped.body = R"({"success":true})";
        dropped.dropAfter = 2;
        scene.server().setNextReply(QStringLiteral("POST"), scene.held.answersPath(), dropped);
        const QStringList sendDropped = scene.pressSendUntilTold();
        QVERIFY2(sendDropped.size() == 1 && sendDropped.first().contains(QStringLiteral("Соединение с сервером прервано")),
                 qPrintable(sendDropped.join('\n')));
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1 corrected"), true));
        scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}));
        const int posts = scene.answerPosts();
        const int told = scene.messages().size();
        QVERIFY(scene.start(Start::Tick));
        QCOMPARE(scene.answerPosts(), posts);
        QCOMPARE(scene.messages().mid(told), QStringList{heldText()});
        QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForSend);
        QCOMPARE(scene.serverHolds(100), QJsonValue(QStringLiteral("B1")));
        // The Send names the cause that is there, and sends the phone's answers over the other phone's.
        const QStringList sendTold = scene.pressSendUntilTold();
        QVERIFY2(sendTold.contains(QStringLiteral("WARNING: ") + ServerCopyReload::overUnsentText(42)),
                 qPrintable(sendTold.join('\n')));
        TRY_COMPARE(scene.answerPosts(), posts + 1);
        QCOMPARE(ServerHeldExecution::answerIn(scene.lastPost(), 100), QJsonValue(QStringLiteral("A1 corrected")));
    }

    void theDetailsPageHidesNoOtherPhonesSend_data()
    {
        QTest::addColumn<bool>("byTheQueue");
        QTest::addRow("then the queue's tick") << true;
        QTest::addRow("then the lists' refresh and the screen's Send") << false;
    }

    void theDetailsPageHidesNoOtherPhonesSend()
    {
        // Two phones of one account: this phone's Send met no server; the other phone sends; this phone's details
        // page loads the task again, whose row then names the other phone's completion.
        QFETCH(bool, byTheQueue);
        QueueScene scene;
        QVERIFY2(scene.answerAndSendUnreached(), qPrintable(scene.messages().join('\n')));
        scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}));
        QVERIFY(scene.reloadDetails());
        const int posts = scene.answerPosts();
        int told = scene.messages().size();
        if (byTheQueue) {
            QVERIFY(scene.start(Start::Tick));
            QCOMPARE(scene.answerPosts(), posts);
            QCOMPARE(scene.messages().mid(told), QStringList{heldText()});
            QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForSend);
        } else {
            scene.refreshLists();
            const QString newer = QStringLiteral("WARNING: ")
                + UnsentExecutions::newerOverUnsentText({QStringLiteral("«Проверка» (№42)")});
            QCOMPARE(scene.messages().mid(told).filter(QStringLiteral("№42")), QStringList{newer});
            QCOMPARE(scene.answerPosts(), posts);
            QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForSend);
        }
        QCOMPARE(scene.serverHolds(100), QJsonValue(QStringLiteral("B1")));
        // The screen's Send says the phone's answers replace the other phone's, for the cause that is there.
        told = scene.messages().size();
        const QStringList sendTold = scene.pressSendUntilTold();
        QVERIFY2(sendTold.contains(QStringLiteral("WARNING: ") + ServerCopyReload::overUnsentText(42)),
                 qPrintable(sendTold.join('\n')));
        TRY_COMPARE(scene.answerPosts(), posts + 1);
        QCOMPARE(ServerHeldExecution::answerIn(scene.lastPost(), 100), QJsonValue(QStringLiteral("A1")));
        TRY_VERIFY(scene.messages().contains(sentText));
    }

    void aListOvertakenByTheOwnSendIsNoNews()
    {
        // The phone's first send is taken; a refresh is asked, and its list, which names that send's completion, is
        // answered only after the phone's next send was taken, a while later by the server's clock.
        FilesPageScene scene;
        QVERIFY(scene.sendBothTexts(false));
        const QString path = QStringLiteral("/api/v1/actor/executions");
        TestHttpServer::Reply own;
        own.body = noOwnTasks;
        TestHttpServer::Reply late;
        late.body = scene.held.completedList();
        late.held = true;
        scene.server().setNextReply(QStringLiteral("POST"), path, own);
        scene.server().setNextReply(QStringLiteral("POST"), path, late);
        const int asked = scene.requests(QStringLiteral("POST"), path).size();
        invoke(&scene.list, "refreshTasks");
        TRY_COMPARE(scene.requests(QStringLiteral("POST"), path).size(), asked + 2);
        scene.held.setClockOffset(600);
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1 again"), true));
        int before = scene.messages().size();
        QCOMPARE(ServerHeldExecution::answerIn(scene.send(), 100), QJsonValue(QStringLiteral("A1 again")));
        QCOMPARE(scene.messages().mid(before), QStringList{sentText});
        scene.server().releaseHeld();
        TRY_VERIFY(scene.busyBalanced());
        TRY_COMPARE(scene.tasks->getTasksByExecutionId(42).value(0).type, QStringLiteral("executed"));
        scene.refreshLists();

        // The server holds this phone's answers: nothing is newer, and a Send after a chain was added loads nothing
        // and warns of nothing.
        QCOMPARE(NewerServerCopies::standingOf(42).kind, NewerServerCopies::Standing::Kind::None);
        const int gets = scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size();
        // While the own send's try is kept, the Send's ask compares the server's copy with it once.
        const bool sameSecond = !UnsentExecutions::keptTries(42).isEmpty();
        QVERIFY(scene.write(Written::Chain));
        before = scene.messages().size();
        const QJsonObject body = scene.send();
        QVERIFY2(!body.isEmpty() && !body.contains(QStringLiteral("failed")), qPrintable(QJsonDocument(body).toJson()));
        QCOMPARE(scene.messages().mid(before), QStringList{sentText});
        QCOMPARE(scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size(), gets + (sameSecond ? 1 : 0));
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(QStringLiteral("A1 again")));
    }
};

TELVARION_TEST(QueueOverNewerCopyTest)

#include "QueueOverNewerCopyTest.moc"
