#include "ServerCopyScenes.h"

#include "engine/answers/text/StringAnswer.h"
#include "interactors/progress/AnswerFilesRecovery.h"
#include "viewmodels/components/BaseAttachmentComponentViewModel.h"

using MetaCall::invoke;
using namespace ServerCopyScenes;

namespace {

/** Execution 42: chain 40 with question 7 (text 100) and question 8 (a payment number 101 whose task gives a КБК). */
const char paymentNumberContent[] = R"({
  "execution": {"id": 42, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "project_component_params": [
    {"id": 1, "question_component_id": 101, "execution_id": 42, "question_id": 8,
     "params": {"uin": {"kbk": "18810"}}}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 42, "questions": [
      {"id": 7, "title": "first", "position": 1, "question_components": [
        {"id": 100, "type": "text", "position": 1, "header": "one", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1}]},
      {"id": 8, "title": "second", "position": 2, "question_components": [
        {"id": 101, "type": "uin", "position": 1, "header": "number", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1}]}]}]
})";

} // namespace

/**
 * Where the phone holds nothing unsent of a task, what the server gives (another phone's send, a change made on the
 * server) is what it stores and shows on every road that loads the task, and a correction sent from it carries the
 * server's latest answers beside the corrected one; where it holds unsent work, its own rows stay and the inspector
 * is told once.
 */
class ServerCopyRoadsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixedTimeZone> m_zone;

private slots:
    void initTestCase()
    {
        QVERIFY(FakeDBusService::usePrivateSystemBus());
        m_zone = std::make_unique<FixedTimeZone>();
    }
    void cleanupTestCase() { m_zone.reset(); }

    void theServersCopyWinsWhereNothingIsUnsent_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<Before>("before");
        QTest::addColumn<bool>("changedOnServer");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("notices");

        const QList<QPair<const char *, Road>> roads = {{"executed list", Road::ExecutedList},
                                                        {"taken on the card", Road::CardTake},
                                                        {"taken on the details page", Road::DetailsTake}};
        for (const auto &road : roads) {
            QTest::addRow("%s, another phone sent first", road.first)
                << road.second << Before::NotOpened << false << QStringLiteral("B1") << QStringLiteral("B2") << 0;
            QTest::addRow("%s, opened only, another phone sent", road.first)
                << road.second << Before::OpenedOnly << false << QStringLiteral("B1") << QStringLiteral("B2") << 0;
            QTest::addRow("%s, sent, another phone replaced it", road.first)
                << road.second << Before::Sent << false << QStringLiteral("B1") << QStringLiteral("B2") << 0;
            QTest::addRow("%s, sent, changed on the server", road.first)
                << road.second << Before::Sent << true << QStringLiteral("A1") << QStringLiteral("changed on the server")
                << 0;
            // The phone's own rows stay: what it holds unsent is never overwritten.
            QTest::addRow("%s, answered and not sent, another phone sent", road.first)
                << road.second << Before::AnsweredUnsent << false << QStringLiteral("A unsent") << QString() << 1;
            // The server's copy is the one the phone was given last: nothing to tell, nothing replaced.
            QTest::addRow("%s, answered and not sent, in progress on another phone", road.first)
                << road.second << Before::AnsweredUnsentTakenElsewhere << false << QStringLiteral("A unsent")
                << QString() << 0;
        }
    }

    void theServersCopyWinsWhereNothingIsUnsent()
    {
        QFETCH(Road, road);
        QFETCH(Before, before);
        QFETCH(bool, changedOnServer);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, notices);
        ServerCopyScene scene;
        const bool unsent = before == Before::AnsweredUnsent || before == Before::AnsweredUnsentTakenElsewhere;

        if (before == Before::NotOpened) {
            scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}));
        } else {
            scene.open(road);
            if (before == Before::Sent) {
                QVERIFY(scene.type(7, 100, QStringLiteral("A1")));
                QVERIFY(scene.type(8, 101, QStringLiteral("A2")));
                const QJsonObject sent = scene.send();
                QCOMPARE(ServerHeldExecution::answerIn(sent, 100), QJsonValue(QStringLiteral("A1")));
                QVERIFY(!UnsentExecutions::holdsUnsent(42));
            } else if (unsent) {
                QVERIFY(scene.type(7, 100, QStringLiteral("A unsent")));
                QVERIFY(UnsentExecutions::holdsUnsent(42));
            }
            if (before == Before::AnsweredUnsentTakenElsewhere) {
                scene.listedInProgress = true;
                scene.held.setStatus(QStringLiteral("in_progress"));
            } else {
                // Another phone of the account sends, or the server changes what it holds; the page stays open.
                scene.held.take(changedOnServer ? scene.held.sendOf({{100, QStringLiteral("A1")},
                                                                     {101, QStringLiteral("changed on the server")}})
                                                : scene.held.sendOf({{100, QStringLiteral("B1")},
                                                                     {101, QStringLiteral("B2")}}));
            }
        }

        scene.open(road);
        QCOMPARE(scene.shown(7, 100), first);
        QCOMPARE(scene.shown(8, 101), second);
        QCOMPARE(scene.stored(100), first);
        QCOMPARE(scene.stored(101), second);
        QCOMPARE(UnsentExecutions::holdsUnsent(42), unsent);
        QCOMPARE(scene.told(), notices);
        // Loaded again with nothing new on the server, it says nothing more.
        scene.open(road);
        QCOMPARE(scene.shown(8, 101), second);
        QCOMPARE(scene.told(), notices);

        // The correction: one answer changed on the page and sent; the other goes as the phone holds it.
        QVERIFY(scene.type(7, 100, QStringLiteral("corrected")));
        const QJsonObject correction = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(correction, 100), QJsonValue(QStringLiteral("corrected")));
        QCOMPARE(ServerHeldExecution::answerIn(correction, 101),
                 second.isEmpty() ? QJsonValue() : QJsonValue(second));
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
        if (!unsent) {
            // The server's answers go back as it gave them, the same answers: their uuids and times.
            const QJsonObject untouched = ServerHeldExecution::componentIn(correction, 101);
            QCOMPARE(untouched.value(QStringLiteral("uuid")).toString(), ServerHeldExecution::uuidOf(101));
            QCOMPARE(untouched.value(QStringLiteral("start_time")).toVariant().toLongLong(),
                     ServerHeldExecution::startTimeOf(101));
            QCOMPARE(untouched.value(QStringLiteral("end_time")).toVariant().toLongLong(),
                     ServerHeldExecution::endTimeOf(101));
            const QJsonObject corrected = ServerHeldExecution::componentIn(correction, 100);
            QCOMPARE(corrected.value(QStringLiteral("uuid")).toString(), ServerHeldExecution::uuidOf(100));
            QVERIFY(corrected.value(QStringLiteral("end_time")).toVariant().toLongLong()
                    >= ServerHeldExecution::endTimeOf(100));
        }
    }
    /**
     * The same task on two phones of the account: where this phone holds nothing unsent, a field of every kind
     * that shows a value shows, after the task is opened again from the executed list or taken again, what the
     * other phone sent, as a page opened afresh over storage does, and a correction sent from it carries those
     * values; a value typed and not saved stays shown and goes with the Send.
     */
    void everyFieldShowsTheServersCopy_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<Before>("before");
        QTest::addColumn<bool>("typedNotSaved");

        const QList<QPair<const char *, Road>> roads = {{"executed list", Road::ExecutedList},
                                                        {"taken on the card", Road::CardTake},
                                                        {"taken on the details page", Road::DetailsTake}};
        for (const auto &road : roads) {
            QTest::addRow("%s, opened only, another phone sent", road.first) << road.second << Before::OpenedOnly
                                                                             << false;
            QTest::addRow("%s, sent, another phone replaced it", road.first) << road.second << Before::Sent << false;
            QTest::addRow("%s, opened only, a text typed and not saved, another phone sent", road.first)
                << road.second << Before::OpenedOnly << true;
            QTest::addRow("%s, sent, a text typed and not saved, another phone replaced it", road.first)
                << road.second << Before::Sent << true;
        }
    }

    void everyFieldShowsTheServersCopy()
    {
        QFETCH(Road, road);
        QFETCH(Before, before);
        QFETCH(bool, typedNotSaved);
        // The other phone's send comes first: one database is open at a time.
        const OtherPhoneSend other = sendFromOtherPhone(phoneB);
        QVERIFY(!other.body.isEmpty() && !other.body.contains(QStringLiteral("failed")));
        for (int componentId : everyField) {
            const QJsonValue sent = ServerHeldExecution::answerIn(other.body, componentId);
            QVERIFY2(!sent.isUndefined() && !sent.isNull(), qPrintable(QStringLiteral("%1 not sent").arg(componentId)));
        }

        EveryKindScene scene;
        scene.open(road);
        if (before == Before::Sent) {
            QVERIFY(scene.answer(phoneA));
            QVERIFY(scene.shownFields() != other.shown);
            const QJsonObject mine = scene.send();
            QVERIFY(!mine.isEmpty() && !mine.contains(QStringLiteral("failed")));
            QVERIFY(!UnsentExecutions::holdsUnsent(42));
        } else {
            scene.showQuestion();
        }
        const QString typed = QStringLiteral("typed, not saved");
        if (typedNotSaved) {
            scene.field(100)->setProperty("answerLiveData", typed);
            QVERIFY(scene.field(100)->hasUnstoredValue());
        }
        scene.held.take(other.body);

        scene.open(road);
        scene.showQuestion();
        QMap<int, QString> expected = other.shown;
        if (typedNotSaved)
            expected.insert(100, typed);
        QVERIFY2(differences(scene.shownFields(), expected).isEmpty(),
                 qPrintable(differences(scene.shownFields(), expected)));
        QCOMPARE(scene.told(), 0);

        // The correction: the text changed on the page and sent; every other field goes as the other phone sent it.
        if (!typedNotSaved) {
            expected.insert(100, QStringLiteral("corrected"));
            scene.field(100)->setProperty("answerLiveData", expected.value(100));
            invoke(scene.field(100), "save");
        }
        const QJsonObject correction = scene.send();
        QVERIFY2(!correction.isEmpty() && !correction.contains(QStringLiteral("failed")),
                 qPrintable(QJsonDocument(correction).toJson()));
        QCOMPARE(ServerHeldExecution::answerIn(correction, 100), QJsonValue(expected.value(100)));
        for (int componentId : everyField.mid(1))
            QCOMPARE(ServerHeldExecution::answerIn(correction, componentId),
                     ServerHeldExecution::answerIn(other.body, componentId));
        QVERIFY(!UnsentExecutions::holdsUnsent(42));

        // What the page shows is what a page opened afresh over storage shows.
        QVERIFY2(differences(scene.shownFields(), expected).isEmpty(),
                 qPrintable(differences(scene.shownFields(), expected)));
        scene.components.clearComponentViewModels();
        scene.showQuestion();
        QVERIFY2(differences(scene.shownFields(), expected).isEmpty(),
                 qPrintable(differences(scene.shownFields(), expected)));
    }

    /**
     * A load that fails at any step, from the request to the write of what it brought, leaves the phone's rows as
     * they were (the page and storage agree on them), says why, and calls nothing taken or opened; the next good
     * load replaces them as a first one does.
     */
    void aFailedLoadKeepsThePhonesRows_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("told");

        const QList<QPair<const char *, Road>> roads = {{"executed list", Road::ExecutedList},
                                                        {"taken on the card", Road::CardTake},
                                                        {"taken on the details page", Road::DetailsTake}};
        const QList<std::tuple<const char *, Failure, QString>> failures = {
            {"403", Failure::Status403, QStringLiteral("Задание передано другому инспектору")},
            {"500", Failure::Status500, QStringLiteral("500")},
            {"connection refused", Failure::Refused, QStringLiteral("Не удалось подключиться к серверу")},
            {"time-out", Failure::TimeOut, QStringLiteral("Таймаут")},
            {"not JSON", Failure::NotJson, QStringLiteral("Ответ сервера не удалось прочитать")},
            {"without the execution", Failure::WithoutExecution,
             QStringLiteral("Сервер не вернул задание: данные не изменены")},
            {"storage refuses", Failure::StorageRefused, QStringLiteral("Не удалось сохранить задачу 42")},
        };
        for (const auto &road : roads) {
            for (const auto &failure : failures) {
                QTest::addRow("%s, %s", road.first, std::get<0>(failure))
                    << road.second << std::get<1>(failure) << std::get<2>(failure);
            }
        }
    }

    void aFailedLoadKeepsThePhonesRows()
    {
        QFETCH(Road, road);
        QFETCH(Failure, failure);
        QFETCH(QString, told);
        ServerCopyScene scene;
        const int timeoutMs = scene.client.transport.manager.replyTimeoutMs();

        // Answered and sent from this phone; another phone of the account sent other answers since.
        scene.open(road);
        QVERIFY(scene.type(7, 100, QStringLiteral("A1")));
        QVERIFY(scene.type(8, 101, QStringLiteral("A2")));
        QCOMPARE(ServerHeldExecution::answerIn(scene.send(), 101), QJsonValue(QStringLiteral("A2")));
        scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}));

        scene.listFor(road);
        const QString listed = scene.listType();
        const QPair<QString, QString> request = scene.contentRequest(road);
        TestHttpServer::Reply reply;
        std::unique_ptr<RefusedInserts> refused = scene.prepare(failure, &reply);
        QVERIFY(failure != Failure::StorageRefused || refused->isActive());
        scene.server().setNextReply(request.first, request.second, reply);
        const int before = scene.messages().size();
        QSignalSpy pushed(&scene.router, &GlobalRouter::push);
        QSignalSpy added(&scene.taskModel, &TaskModel::taskAdded);
        QSignalSpy opened(&scene.detailsModel, &TaskDetailsViewModel::dataLoaded);
        scene.press(road);
        TRY_VERIFY(scene.messages().size() > before && scene.busyBalanced());
        scene.client.api->setServerHost(serverHost);
        scene.client.transport.manager.setReplyTimeoutMs(timeoutMs);
        refused.reset();
        scene.server().releaseHeld();
        scene.server().clearNextReplies();

        const QStringList shown = scene.messages().mid(before);
        QVERIFY2(shown.size() == 1 && shown.first().startsWith(QLatin1String("ERROR: ")) && shown.first().contains(told),
                 qPrintable(shown.join(QLatin1Char('\n'))));
        QCOMPARE(pushed.count(), 0);
        QCOMPARE(added.count(), 0);
        QCOMPARE(opened.count(), 0);
        QCOMPARE(scene.listType(), listed);
        QCOMPARE(scene.stored(100), QStringLiteral("A1"));
        QCOMPARE(scene.stored(101), QStringLiteral("A2"));
        QCOMPARE(scene.shown(7, 100), QStringLiteral("A1"));
        QCOMPARE(scene.shown(8, 101), QStringLiteral("A2"));
        QVERIFY(!UnsentExecutions::holdsUnsent(42));

        // The next load the server answers replaces them, and a correction carries the other phone's answer.
        scene.open(road);
        QCOMPARE(scene.shown(7, 100), QStringLiteral("B1"));
        QCOMPARE(scene.shown(8, 101), QStringLiteral("B2"));
        QCOMPARE(scene.stored(100), QStringLiteral("B1"));
        QCOMPARE(scene.stored(101), QStringLiteral("B2"));
        QCOMPARE(scene.told(), 0);
        QVERIFY(scene.type(7, 100, QStringLiteral("corrected")));
        const QJsonObject correction = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(correction, 100), QJsonValue(QStringLiteral("corrected")));
        QCOMPARE(ServerHeldExecution::answerIn(correction, 101), QJsonValue(QStringLiteral("B2")));
    }

    /**
     * A page left open while another phone of the account sends the task, and the lists learn the server holds it
     * completed: what the inspector types then and sends goes with the other phone's later answers of the questions
     * the page did not touch, never with this phone's older ones; what the phone stores and shows follows, and it says
     * the send went. Where more than the fields' answers was written since, or offline, nothing goes and it says why.
     */
    void aPageLeftOpenSendsOverTheServersNewerCopy_data()
    {
        QTest::addColumn<Before>("before");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("generated");

        for (const bool saved : {false, true}) {
            const char *how = saved ? "typed and saved" : "typed, left unsaved";
            QTest::addRow("opened only, %s", how) << Before::OpenedOnly << saved << QString() << false;
            QTest::addRow("sent from this phone before, %s", how) << Before::Sent << saved << QString() << false;
            // The first Send meets no network: nothing is stored or marked to go; online again, the next one goes.
            QTest::addRow("offline first, %s", how)
                << Before::OpenedOnly << saved << QStringLiteral("Нет доступа к интернету") << false;
        }
        // A value the page wrote otherwise than through a field's save is the page's as well: it goes over the copy.
        QTest::addRow("generated value written") << Before::OpenedOnly << true << QString() << true;
    }

    void aPageLeftOpenSendsOverTheServersNewerCopy()
    {
        QFETCH(Before, before);
        QFETCH(bool, saved);
        QFETCH(QString, refusal);
        QFETCH(bool, generated);
        OpenPageScene scene;
        const QString mine101 = generated ? QStringLiteral("generated") : QStringLiteral("B2");

        // Phone A takes the task and opens its page, holding nothing unsent.
        scene.open(Road::DetailsTake);
        if (before == Before::Sent) {
            QVERIFY(scene.type(7, 100, QStringLiteral("A1")));
            QVERIFY(scene.type(8, 101, QStringLiteral("A2")));
            QCOMPARE(ServerHeldExecution::answerIn(scene.send(), 101), QJsonValue(QStringLiteral("A2")));
        }
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
        // Phone B finishes it and sends; the server keeps B's, and lists the task completed.
        scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}));
        scene.refreshLists();
        QCOMPARE(scene.listType(), QStringLiteral("executed"));

        // Back on A, the page still open: the inspector types into the first question's field.
        const QString stored100 = scene.stored(100);
        const QString stored101 = scene.stored(101);
        BaseComponentViewModel *typed = scene.typeInto(7, 100, QStringLiteral("typed on A"), saved);
        QVERIFY(typed);
        if (generated)
            QVERIFY(scene.progressInteractor.saveGeneratedValue(
                ComponentIdItem(101, 40, scene.position(), 8, 42),
                QSharedPointer<StringAnswer>::create(QStringLiteral("generated"), ValidationItem())));

        if (!refusal.isEmpty()) {
            QVERIFY(scene.goOffline());
            const int posts = scene.answerPosts();
            const QStringList told = scene.pressSendUntilTold();
            QVERIFY2(told.size() == 1 && told.first().startsWith(QLatin1String("ERROR: "))
                         && told.first().contains(refusal),
                     qPrintable(told.join(QLatin1Char('\n'))));
            QCOMPARE(scene.answerPosts(), posts);
            QCOMPARE(scene.stored(100), saved ? QStringLiteral("typed on A") : stored100);
            QCOMPARE(scene.stored(101), stored101);
            QCOMPARE(scene.storage()->getExecutions(42).value(0).isReadyToSend, false);
            scene.connman.setState(QStringLiteral("online"));
            TRY_VERIFY(scene.networkState.isNetworkAvailable());
        }

        const QJsonObject body = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(QStringLiteral("typed on A")));
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(mine101));
        QCOMPARE(scene.messages().last(), sentText);
        QCOMPARE(scene.stored(100), QStringLiteral("typed on A"));
        QCOMPARE(scene.stored(101), mine101);
        QCOMPARE(scene.shown(7, 100), QStringLiteral("typed on A"));
        QCOMPARE(scene.shown(8, 101), mine101);
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
        // The other phone's untouched answer goes back as the same answer.
        if (!generated)
            QCOMPARE(ServerHeldExecution::componentIn(body, 101).value(QStringLiteral("uuid")).toString(),
                     ServerHeldExecution::uuidOf(101));

        // The next refresh lists the same completion: nothing newer is known, and a correction goes as stored.
        scene.refreshLists();
        const int gets = scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size();
        QVERIFY(scene.typeInto(8, 101, QStringLiteral("corrected"), true));
        const QJsonObject correction = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(correction, 100), QJsonValue(QStringLiteral("typed on A")));
        QCOMPARE(ServerHeldExecution::answerIn(correction, 101), QJsonValue(QStringLiteral("corrected")));
        QCOMPARE(scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size(), gets);
    }

    /**
     * Loading the server's newer copy fails at any step, from the request to the write of what it brought: nothing
     * is sent, the phone's rows and the page's typed value stay as they were, and the inspector is told why, never
     * that the answers went. The next Send, the server answering, sends the typed value over the server's copy.
     */
    void aFailedLoadOfTheNewerCopySendsNothing_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("told");

        const QList<std::tuple<const char *, Failure, QString>> failures = {
            {"403", Failure::Status403, QStringLiteral("Задание передано другому инспектору")},
            {"500", Failure::Status500, QStringLiteral("500")},
            {"connection refused", Failure::Refused, QStringLiteral("Не удалось подключиться к серверу")},
            {"time-out", Failure::TimeOut, QStringLiteral("Таймаут")},
            {"not JSON", Failure::NotJson, QStringLiteral("Ответ сервера не удалось прочитать")},
            {"without the execution", Failure::WithoutExecution,
             QStringLiteral("Сервер не вернул задание: данные не изменены")},
            {"storage refuses", Failure::StorageRefused, QStringLiteral("не удалось сохранить их на устройстве")},
        };
        for (const bool saved : {false, true}) {
            for (const auto &failure : failures) {
                QTest::addRow("%s, %s", std::get<0>(failure), saved ? "typed and saved" : "typed, left unsaved")
                    << std::get<1>(failure) << saved << std::get<2>(failure);
            }
        }
    }

    void aFailedLoadOfTheNewerCopySendsNothing()
    {
        QFETCH(Failure, failure);
        QFETCH(bool, saved);
        QFETCH(QString, told);
        OpenPageScene scene;
        const int timeoutMs = scene.client.transport.manager.replyTimeoutMs();

        scene.open(Road::DetailsTake);
        QVERIFY(scene.type(7, 100, QStringLiteral("A1")));
        QVERIFY(scene.type(8, 101, QStringLiteral("A2")));
        QCOMPARE(ServerHeldExecution::answerIn(scene.send(), 101), QJsonValue(QStringLiteral("A2")));
        scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}));
        scene.refreshLists();
        BaseComponentViewModel *typed = scene.typeInto(7, 100, QStringLiteral("typed on A"), saved);
        QVERIFY(typed);

        TestHttpServer::Reply reply;
        std::unique_ptr<RefusedInserts> refused = scene.prepare(failure, &reply);
        QVERIFY(failure != Failure::StorageRefused || refused->isActive());
        scene.server().setNextReply(QStringLiteral("GET"), scene.held.contentPath(), reply);
        const int posts = scene.answerPosts();
        const QStringList shown = scene.pressSendUntilTold();
        scene.client.api->setServerHost(serverHost);
        scene.client.transport.manager.setReplyTimeoutMs(timeoutMs);
        refused.reset();
        scene.server().releaseHeld();
        scene.server().clearNextReplies();

        QVERIFY2(shown.size() == 1 && shown.first().startsWith(QLatin1String("ERROR: "))
                     && shown.first().contains(newerText) && shown.first().contains(told),
                 qPrintable(shown.join(QLatin1Char('\n'))));
        QCOMPARE(scene.answerPosts(), posts);
        QCOMPARE(scene.stored(100), saved ? QStringLiteral("typed on A") : QStringLiteral("A1"));
        QCOMPARE(scene.stored(101), QStringLiteral("A2"));
        QCOMPARE(scene.shown(8, 101), QStringLiteral("A2"));
        QCOMPARE(UnsentExecutions::holdsUnsent(42), saved);
        QCOMPARE(scene.storage()->getExecutions(42).value(0).isReadyToSend, false);
        // The field shows what the inspector typed, stored or still waiting for the Send.
        BaseComponentViewModel *field = scene.field(7, 100);
        QVERIFY(field);
        QCOMPARE(field->property("answerLiveData").toString(), QStringLiteral("typed on A"));
        QCOMPARE(field->hasUnstoredValue(), !saved);

        // The server answers the next Send's load: the typed value goes over the other phone's copy.
        const QJsonObject body = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(QStringLiteral("typed on A")));
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(QStringLiteral("B2")));
        QCOMPARE(scene.stored(101), QStringLiteral("B2"));
        QCOMPARE(scene.messages().last(), sentText);
    }

    /**
     * The inspector sends, the page stays and the lists refresh; then writes more than a field's text (a photo, one
     * deleted again, a recording, a produced chain) and sends, online or first offline. What this phone itself sent
     * is no news: nothing is loaded again and everything goes. Where another phone sent after it, the Send never
     * refuses for good: the other phone's answers go where this phone changed nothing since, with what it wrote
     * (a room added goes after the server's rooms). The server then
     * holds what the inspector last gave, and the inspector was told it went; the next refresh finds nothing newer.
     */
    void aWriteAfterTheListsRefreshedIsNeverStuck_data()
    {
        QTest::addColumn<bool>("otherPhone");
        QTest::addColumn<Written>("written");
        QTest::addColumn<bool>("offline");

        const QList<QPair<const char *, Written>> writes = {{"a photo", Written::Photo},
                                                            {"a photo deleted again", Written::PhotoDeleted}, {"a chain", Written::Chain},
                                                            {"a recording", Written::Recording}};
        for (const bool otherPhone : {false, true}) {
            for (const auto &write : writes) {
                for (const bool offline : {false, true}) {
                    QTest::addRow("%s, %s, %s", otherPhone ? "another phone sent after" : "own send", write.first,
                                  offline ? "sent offline first" : "online")
                        << otherPhone << write.second << offline;
                }
            }
        }
    }

    void aWriteAfterTheListsRefreshedIsNeverStuck()
    {
        QFETCH(bool, otherPhone);
        QFETCH(Written, written);
        QFETCH(bool, offline);
        FilesPageScene scene;

        QVERIFY(scene.sendBothTexts(otherPhone));
        scene.refreshLists();
        QCOMPARE(scene.listType(), QStringLiteral("executed"));
        const int gets = scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size();

        QVERIFY(scene.write(written));
        // The other phone's answers are joined with the photo, the recording or the room added.
        const bool joined = otherPhone;
        const QString first = joined ? QStringLiteral("B1") : QStringLiteral("A1");
        const QString second = joined ? QStringLiteral("B2") : QStringLiteral("A2");

        QJsonObject body;
        if (offline) {
            QVERIFY(scene.goOffline());
            const QStringList told = scene.pressSendUntilTold();
            const QString last = told.value(told.size() - 1);
            if (joined) {
                // The other phone's answers load before the Send: nothing goes until the network is back.
                QVERIFY2(told.size() == 1 && last.startsWith(QStringLiteral("ERROR: Нет доступа к интернету. На "
                                                                             "сервере более новые ответы")),
                         qPrintable(told.join(QLatin1Char('\n'))));
                scene.connman.setState(QStringLiteral("online"));
                TRY_VERIFY(scene.networkState.isNetworkAvailable());
                body = scene.send();
                QCOMPARE(scene.messages().last(), sentText);
            } else {
                // Marked to go, it goes when the network is back: the open page's Send sends it.
                QVERIFY2(last.startsWith(QStringLiteral("WARNING: Нет доступа к интернету. Данные сохранены")),
                         qPrintable(told.join(QLatin1Char('\n'))));
                QCOMPARE(told.size(), 1);
                QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForNetwork);
                scene.connman.setState(QStringLiteral("online"));
                TRY_VERIFY(scene.networkState.isNetworkAvailable());
                body = scene.send();
                QCOMPARE(scene.messages().last(), sentText);
            }
        } else {
            const int before = scene.messages().size();
            body = scene.send();
            const QStringList told = scene.messages().mid(before);
            QCOMPARE(told, QStringList({sentText}));
        }

        QVERIFY2(!body.isEmpty() && !body.contains(QStringLiteral("failed")), qPrintable(QJsonDocument(body).toJson()));
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(first));
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(second));
        QVERIFY2(FilesPageScene::carries(body, written), qPrintable(QJsonDocument(body).toJson()));
        QCOMPARE(scene.stored(100), first);
        QCOMPARE(scene.stored(101), second);
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
        // The Send's ask fetches the server's copy once: to join the other phone's answers, or to tell the own send,
        // which the phone's try keeps, from another phone's taken in the second its acceptance named.
        QCOMPARE(scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size(), gets + 1);

        // What the phone sent is no news: the next refresh marks nothing, and a correction goes as stored.
        scene.refreshLists();
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("corrected"), true));
        const QJsonObject correction = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(correction, 100), QJsonValue(QStringLiteral("corrected")));
        QCOMPARE(ServerHeldExecution::answerIn(correction, 101), QJsonValue(second));
        QVERIFY(FilesPageScene::carries(correction, written));
        // Where the server listed the phone's own send, this Send's ask tells it from another phone's by the copy
        // again, once; the joined send was told so by its join.
        QCOMPARE(scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size(), gets + (joined ? 1 : 2));
        QCOMPARE(scene.messages().last(), sentText);
        // The page shows the files again, as the question's page loads them: none is fetched, none told failed.
        QVERIFY(scene.field(8, 102) && scene.field(8, 103));
        TRY_VERIFY(scene.busyBalanced());
        QCOMPARE(scene.messages().last(), sentText);
    }

    /**
     * The phone sent a photo; another phone of the account sent the task again with that photo and its own text; the
     * lists refresh, the inspector corrects the other text and sends. The Send loads the server's copy first: the
     * photo it names is the one the phone holds and sent, shown without fetching it, and nothing tells of a failed
     * download beside the Send's success.
     */
    void aReloadedCopyShowsTheFilesThePhoneHolds()
    {
        FilesPageScene scene;
        scene.open(Road::DetailsTake);
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1"), true));
        QVERIFY(scene.typeInto(8, 101, QStringLiteral("A2"), true));
        QVERIFY(scene.write(Written::Photo));
        const QJsonObject own = scene.send();
        QVERIFY2(FilesPageScene::carries(own, Written::Photo), qPrintable(QJsonDocument(own).toJson()));

        QJsonObject other = scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}});
        QJsonArray chains = other.value(QStringLiteral("question_chains")).toArray();
        QJsonObject chain = chains.at(0).toObject();
        QJsonArray questions = chain.value(QStringLiteral("questions")).toArray();
        QJsonObject second = questions.at(1).toObject();
        QJsonArray components = second.value(QStringLiteral("question_components")).toArray();
        for (int i = 0; i < components.size(); ++i) {
            QJsonObject component = components.at(i).toObject();
            if (component.value(QStringLiteral("id")).toInt() == 102) {
                component.insert(QStringLiteral("answer"), ServerHeldExecution::componentIn(own, 102).value(
                                                               QStringLiteral("answer")));
                components.replace(i, component);
            }
        }
        second.insert(QStringLiteral("question_components"), components);
        questions.replace(1, second);
        chain.insert(QStringLiteral("questions"), questions);
        chains.replace(0, chain);
        other.insert(QStringLiteral("question_chains"), chains);
        scene.held.take(other);
        scene.refreshLists();

        QVERIFY(scene.typeInto(8, 101, QStringLiteral("corrected"), true));
        const int before = scene.messages().size();
        const QJsonObject body = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(QStringLiteral("B1")));
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(QStringLiteral("corrected")));
        QVERIFY2(FilesPageScene::carries(body, Written::Photo), qPrintable(QJsonDocument(body).toJson()));

        // The page shows the photo again, as the question's page loads it.
        BaseComponentViewModel *photos = scene.field(8, 102);
        QVERIFY(photos);
        TRY_VERIFY(scene.busyBalanced());
        QCOMPARE(photos->property("attachmentsCount").toInt(), 1);
        QCOMPARE(scene.messages().mid(before), QStringList({sentText}));
        QCOMPARE(scene.requests(QStringLiteral("GET"), scene.held.filePath(701)).size(), 0);
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
    }

    /**
     * The phone sent a photo or a recording; another phone of the account sent the task again, its send naming this
     * phone's file or not, and a file of its own or not; the lists refresh, the inspector corrects a text and sends,
     * with the files' question on screen (its fields shown through the Send's load of the server's copy) or another.
     * The files' field then names what storage holds, which is what the server holds: a file gone from the server's
     * copy is shown no more, one it added is fetched once from its address (a recording as a photo), the phone's own
     * is never fetched again, and the one download that fails is told once, after the Send's words, its file shown as
     * not loaded.
     */
    void aFilesFieldShowsWhatTheReloadedCopyHolds_data()
    {
        QTest::addColumn<Written>("written");
        QTest::addColumn<bool>("keepsMine");
        QTest::addColumn<bool>("addsItsOwn");
        QTest::addColumn<bool>("served");
        QTest::addColumn<int>("question");

        const QList<QPair<const char *, Written>> kinds = {{"photo", Written::Photo}, {"recording", Written::Recording}};
        for (const auto &kind : kinds) {
            for (const int question : {8, 7}) {
                const char *shown = question == 8 ? "its field shown" : "another question shown";
                QTest::addRow("%s deleted by the other phone, %s", kind.first, shown)
                    << kind.second << false << false << false << question;
                QTest::addRow("%s kept by the other phone, %s", kind.first, shown)
                    << kind.second << true << false << false << question;
                QTest::addRow("%s kept, the other phone's added, %s", kind.first, shown)
                    << kind.second << true << true << true << question;
                QTest::addRow("%s replaced by the other phone's, %s", kind.first, shown)
                    << kind.second << false << true << true << question;
            }
        }
        // The server names a file at an address where it does not give it: that one download fails.
        for (const int question : {8, 7}) {
            QTest::addRow("photo kept, the other phone's added and not given, %s",
                          question == 8 ? "its field shown" : "another question shown")
                << Written::Photo << true << true << false << question;
        }
    }

    void aFilesFieldShowsWhatTheReloadedCopyHolds()
    {
        QFETCH(Written, written);
        QFETCH(bool, keepsMine);
        QFETCH(bool, addsItsOwn);
        QFETCH(bool, served);
        QFETCH(int, question);
        FilesPageScene scene;
        const bool photo = written == Written::Photo;
        const int componentId = photo ? 102 : 103;
        const int mine = photo ? 701 : 702;
        const int its = photo ? 801 : 802;

        scene.open(Road::DetailsTake);
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1"), true));
        QVERIFY(scene.typeInto(8, 101, QStringLiteral("A2"), true));
        QVERIFY(scene.write(written));
        // The files' question is shown anew: its fields show the file written.
        QVERIFY(scene.field(7, 100));
        BaseComponentViewModel *opened = scene.field(8, componentId);
        QVERIFY(opened);
        TRY_COMPARE(opened->property("attachmentsCount").toInt(), 1);
        QVERIFY(scene.field(question, question == 7 ? 100 : 101));
        QCOMPARE(ServerHeldExecution::answerIn(scene.send(), componentId), QJsonValue(QJsonArray{mine}));
        const QString minePath = scene.storage()->getFileAttachments(42).value(0).fileUrl;
        QVERIFY(AnswerFilesRecovery::isUsable(minePath));

        QJsonArray held;
        if (keepsMine)
            held.append(mine);
        if (addsItsOwn)
            held.append(its);
        if (served)
            scene.held.serveFile(its, photo ? MediaFiles::jpegWithExif() : QByteArray(4096, 'w'));
        scene.held.take(ServerHeldExecution::withAnswer(
            scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}), componentId,
            held.isEmpty() ? QJsonValue() : QJsonValue(held)));
        scene.refreshLists();

        QVERIFY(scene.typeInto(question, question == 7 ? 100 : 101, QStringLiteral("corrected"), true));
        const int before = scene.messages().size();
        const QJsonObject body = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(body, componentId), held.isEmpty() ? QJsonValue() : QJsonValue(held));
        QCOMPARE(scene.messages().mid(before), QStringList({sentText}));

        // What storage holds is what the server holds.
        const auto storedIdsOf = [&scene, componentId] {
            QList<int> ids;
            for (const AnsweredComponentData &row :
                 scene.storage()->getAnsweredComponent(42, 40, scene.position(), componentId)) {
                for (const QVariant &id : row.listAnswer)
                    ids << id.toInt();
            }
            return ids;
        };
        const auto serverIdsOf = [&scene](const QList<int> &ids) {
            QJsonArray serverIds;
            const QList<AttachmentItem> stored = scene.storage()->getFileAttachmentsByIds(42, ids);
            for (int id : ids) {
                for (const AttachmentItem &row : stored) {
                    if (row.id == id)
                        serverIds.append(row.serverId);
                }
            }
            return serverIds;
        };
        const QList<int> storedIds = storedIdsOf();
        QCOMPARE(serverIdsOf(storedIds), held);

        // The page shows the question as its navigation does, and what it fetches has come or failed.
        auto *files = qobject_cast<BaseAttachmentComponentViewModel *>(scene.field(8, componentId));
        QVERIFY(files);
        TRY_VERIFY(scene.busyBalanced());
        QCOMPARE(files->attachmentIds(), storedIds);
        QStringList present;
        for (const AttachmentItem &row : scene.storage()->getFileAttachmentsByIds(42, storedIds)) {
            if (AnswerFilesRecovery::isUsable(row.fileUrl))
                present << row.fileUrl;
        }
        // Every fetch has ended: the field shows the files the phone holds (a recording once measured), and the one
        // that did not come as not loaded.
        const auto shownFiles = [files] {
            QStringList shown;
            for (int i = 0; i < files->property("attachmentsCount").toInt(); ++i)
                shown << invoke(files, "attachmentSource", {i}).toString();
            shown.sort();
            return shown;
        };
        present.sort();
        TRY_COMPARE(shownFiles(), present);
        QCOMPARE(files->unloadedAttachmentsCount(), storedIds.size() - present.size());
        QCOMPARE(present.contains(minePath), keepsMine);
        // A file the server added is fetched once from its address, however often the page refreshed the field.
        const bool fetched = addsItsOwn;
        QCOMPARE(scene.requests(QStringLiteral("GET"), scene.held.filePath(its)).size(), fetched ? 1 : 0);
        QCOMPARE(present.size(), storedIds.size() - (addsItsOwn && !(fetched && served) ? 1 : 0));
        const QStringList told = scene.messages().mid(before);
        QCOMPARE(told.size(), fetched && !served ? 2 : 1);
        QCOMPARE(told.first(), sentText);
        if (told.size() == 2)
            QVERIFY2(told.last().startsWith(QStringLiteral("ERROR: Ошибка загрузки файла")) && told.last().contains("404"),
                     qPrintable(told.last()));
        // Nothing the page did since wrote over it, nor made the task wait for a Send.
        QCOMPARE(storedIdsOf(), storedIds);
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
    }

    void aNumberTheFieldMakesGoesOverNoOtherPhonesNumber_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::newRow("made as its question is shown for the first time") << false;
        QTest::newRow("asked for by the inspector") << true;
    }

    /**
     * Another phone of the account made its payment number and sent it with the first question's answer; the lists
     * then mark the server's copy newer. On this phone the number's question is shown for the first time, its field
     * empty, and makes a number at once: nothing waits for it, and the Send takes the other phone's number and answer
     * over it. A number the inspector asks for is the inspector's: it goes over the other phone's, and the first
     * question, which this phone left untouched, still goes as the other phone sent it.
     */
    void aNumberTheFieldMakesGoesOverNoOtherPhonesNumber()
    {
        QFETCH(bool, asked);
        OpenPageScene scene(paymentNumberContent);
        scene.open(Road::DetailsTake);
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
        const QString others = QStringLiteral("1881017650000001234565");
        scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, others}}));
        scene.refreshLists();
        QCOMPARE(scene.listType(), QStringLiteral("executed"));

        BaseComponentViewModel *number = scene.field(8, 101);
        QVERIFY(number);
        const QString made = number->property("answerLiveData").toString();
        QVERIFY2(made.startsWith(QLatin1String("18810")) && made != others, qPrintable(made));
        QCOMPARE(scene.stored(101), made);
        QVERIFY(!number->hasUnstoredValue());
        // Made by the field: the task holds nothing unsent for it.
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
        QString expected = others;
        if (asked) {
            QVERIFY(invoke(number, "generateNewUin").toBool());
            expected = number->property("answerLiveData").toString();
            QVERIFY(expected != made);
            QCOMPARE(scene.stored(101), expected);
            QVERIFY(UnsentExecutions::holdsUnsent(42));
        }

        const QJsonObject body = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(QStringLiteral("B1")));
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(expected));
        QCOMPARE(scene.messages().last(), sentText);
        QCOMPARE(scene.stored(100), QStringLiteral("B1"));
        QCOMPARE(scene.stored(101), expected);
        QCOMPARE(scene.shown(8, 101), expected);
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
    }

    /**
     * The recordings' question opens and its field measures what it shows; before the lengths come, a second
     * recording is attached by its own road (the recorder's end). The lengths measured late store no answer older
     * than storage's: the field shows both recordings, and storage keeps both.
     */
    void aRecordingFieldMeasuredLateStoresNoOlderAnswer()
    {
        FilesPageScene scene;
        scene.open(Road::DetailsTake);
        QVERIFY(scene.write(Written::Recording));
        QVERIFY(scene.field(7, 100));
        BaseComponentViewModel *recordings = scene.field(8, 103);
        QVERIFY(recordings);
        const QString second = scene.scratch.filePath(QStringLiteral("second.wav"));
        QVERIFY(MediaFiles::writeWav(second, 800));
        const ComponentIdItem key(103, 40, scene.position(), 8, 42);
        QCOMPARE(scene.progressInteractor.addAudioToAnswer(key, second, 0, 0).size(), 2);

        TRY_COMPARE(recordings->property("attachmentsCount").toInt(), 2);
        const QList<AnsweredComponentData> rows = scene.storage()->getAnsweredComponent(42, 40, scene.position(), 103);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().listAnswer.size(), 2);
        QCOMPARE(qobject_cast<BaseAttachmentComponentViewModel *>(recordings)->attachmentIds().size(), 2);
    }

    /**
     * The phone's clock is not the server's: set back, set ahead, in another zone. The inspector sends, the lists
     * refresh (naming completions by the server's clock), a photo is added and sent. This phone's own send is no news:
     * the photo goes without loading anything. Another phone's send ten minutes later by the server's clock is:
     * the server's copy loads first and the photo joins the other phone's answers. A reply without a readable Date
     * leaves the phone's own clock to stamp the send, and fails nothing.
     */
    void theServersClockTellsWhatIsNews_data()
    {
        QTest::addColumn<qint64>("serverAhead");
        QTest::addColumn<bool>("otherPhone");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("date");

        const QByteArray serversOwn;
        const QList<QPair<const char *, qint64>> clocks = {{"server an hour ahead (phone set back)", 3600},
                                                           {"server an hour behind (phone ahead)", -3600},
                                                           {"same clocks", 0}};
        for (const auto &clock : clocks) {
            QTest::addRow("%s, own send only", clock.first) << clock.second << false << QByteArray() << serversOwn;
            QTest::addRow("%s, another phone sent after", clock.first)
                << clock.second << true << QByteArray() << serversOwn;
        }
        for (const bool otherPhone : {false, true}) {
            const char *what = otherPhone ? "another phone sent after" : "own send only";
            QTest::addRow("the phone in New York, %s", what)
                << qint64(0) << otherPhone << QByteArray("America/New_York") << serversOwn;
            QTest::addRow("the phone in Vladivostok, %s", what)
                << qint64(0) << otherPhone << QByteArray("Asia/Vladivostok") << serversOwn;
        }
        QTest::addRow("the answers' reply without a Date, own send only")
            << qint64(0) << false << QByteArray() << QByteArray("none");
        QTest::addRow("the answers' reply without a Date, server an hour behind (phone ahead), another phone sent after")
            << qint64(-3600) << true << QByteArray() << QByteArray("none");
        QTest::addRow("the answers' reply with an unreadable Date, own send only")
            << qint64(0) << false << QByteArray() << QByteArray("Sun, 31 Feb 2025 25:61:00 GMT");
    }

    void theServersClockTellsWhatIsNews()
    {
        QFETCH(qint64, serverAhead);
        QFETCH(bool, otherPhone);
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, date);
        std::unique_ptr<FixedTimeZone> elsewhere = zone.isEmpty() ? nullptr : std::make_unique<FixedTimeZone>(zone);
        FilesPageScene scene;
        scene.held.setClockOffset(serverAhead);
        if (!date.isNull()) {
            TestHttpServer::Reply accepted;
            accepted.body = R"({"success":true})";
            accepted.dated = date != "none";
            if (accepted.dated)
                accepted.headers = {{"Date", date}};
            // The server takes the answers as they come, before its reply goes: what it lists for the task at once
            // names this send.
            accepted.held = true;
            scene.server().setReply(QStringLiteral("POST"), scene.held.answersPath(), accepted);
            scene.open(Road::DetailsTake);
            QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1"), true));
            QVERIFY(scene.typeInto(8, 101, QStringLiteral("A2"), true));
            QSignalSpy succeeded(&scene.progressModel, &TaskProgressViewModel::sendAnswersIsSuccess);
            invoke(&scene.progressModel, "sendAnswers");
            TRY_COMPARE(scene.answerPosts(), 1);
            QVERIFY(scene.held.takeLastSend());
            scene.server().releaseHeld();
            TRY_COMPARE(succeeded.count(), 1);
            QCOMPARE(scene.messages().last(), sentText);
            TestHttpServer::Reply later = accepted;
            later.held = false;
            scene.server().setReply(QStringLiteral("POST"), scene.held.answersPath(), later);
        } else {
            QVERIFY(scene.sendBothTexts(false));
        }
        // What the server listed for the own send is known before anything else comes to the server.
        TRY_VERIFY(UnsentExecutions::knownCompletion(42) > 0);
        if (otherPhone)
            scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}), 600);
        scene.refreshLists();
        QCOMPARE(scene.listType(), QStringLiteral("executed"));
        const int gets = scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size();

        QVERIFY(scene.write(Written::Photo));
        const int before = scene.messages().size();
        const QJsonObject body = scene.send();
        QVERIFY2(!body.isEmpty() && !body.contains(QStringLiteral("failed")), qPrintable(QJsonDocument(body).toJson()));
        QCOMPARE(scene.messages().mid(before), QStringList({sentText}));
        // The server holds, as the latest send, the other phone's answers joined with the photo, or this phone's.
        const QString first = otherPhone ? QStringLiteral("B1") : QStringLiteral("A1");
        const QString second = otherPhone ? QStringLiteral("B2") : QStringLiteral("A2");
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(first));
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(second));
        QVERIFY2(FilesPageScene::carries(body, Written::Photo), qPrintable(QJsonDocument(body).toJson()));
        QCOMPARE(scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size(), gets + 1);
        QCOMPARE(scene.stored(100), first);
        QCOMPARE(scene.stored(101), second);
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
    }
};

TELVARION_TEST(ServerCopyRoadsTest)

#include "ServerCopyRoadsTest.moc"
