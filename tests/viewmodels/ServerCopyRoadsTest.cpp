#include "EventWait.h"
#include "FakeDBusService.h"
#include "MetaCall.h"
#include "RefusedInserts.h"
#include "ServerHeldExecution.h"
#include "SignedInInspector.h"
#include "TaskCardFixture.h"
#include "TestRegistry.h"

#include "engine/answers/text/StringAnswer.h"
#include "interactors/tasks/TasksExecutedRootInteractor.h"
#include "storage/database/UnsentExecutions.h"
#include "viewmodels/components/ComponentViewModelMakers.h"
#include "viewmodels/components/ComponentsViewModel.h"
#include "viewmodels/lists/TaskListModel.h"
#include "viewmodels/lists/TaskStateModel.h"

#include <QSignalSpy>
#include <QTest>

using MetaCall::invoke;

namespace {

/** Execution 42: chain 40 with question 7 (text 100) and question 8 (text 101). */
const char content[] = R"({
  "execution": {"id": 42, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 42, "questions": [
      {"id": 7, "title": "first", "position": 1, "question_components": [
        {"id": 100, "type": "text", "position": 1, "header": "one", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1}]},
      {"id": 8, "title": "second", "position": 2, "question_components": [
        {"id": 101, "type": "text", "position": 1, "header": "two", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1}]}]}]
})";

const QString serverAnswersText = QStringLiteral("На сервере другие ответы по заданию");

/** How the inspector's phone loads the task's content from the server. */
enum class Road
{
    /** Opened from the executed list: the details page fetches the execution. */
    ExecutedList,
    /** Given back for correction and taken again on the card, then opened from the list in work. */
    CardTake,
    /** Given back for correction and taken again from the details page, which opens it. */
    DetailsTake,
};

/** What the phone did with the task before the server's copy changed. */
enum class Before
{
    /** Another phone sent it before this one ever opened it. */
    NotOpened,
    /** Opened it, answered nothing. */
    OpenedOnly,
    /** Answered both questions and sent them; the server took them. */
    Sent,
    /** Answered a question and did not send it. */
    AnsweredUnsent,
    /**
     * Answered a question and did not send it; another phone of the account took the task, and the server lists it
     * in progress there, with nothing sent from it yet.
     */
    AnsweredUnsentTakenElsewhere,
};

/** How the road's content request fails, or the write of what it brought. */
enum class Failure
{
    Status403,
    Status500,
    Refused,
    TimeOut,
    NotJson,
    WithoutExecution,
    /** The reply is good; the database refuses the server's answers after the phone's were deleted. */
    StorageRefused,
};

// Nothing listens there: the local server takes connections on 127.0.0.1 only.
const QString refusingHost = QStringLiteral("127.0.0.2");
const QString serverHost = QStringLiteral("127.0.0.1");

/** The task card, its details page and the execution screen of one phone, against a server that keeps what it took. */
struct ServerCopyScene : TaskCardFixture
{
    ServerHeldExecution held{server(), content};
    /** The server lists the task as in progress: taken, not finished. */
    bool listedInProgress = false;

    ServerCopyScene()
    {
        signInInspector(settings());
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/executions/42"), 200,
                          R"({"execution_id":42,"name":"Проверка"})");
    }

    /** The task as the list hands it to the page, of the list type the road starts from. */
    void listAs(const QString &type)
    {
        TaskItem task = storedTask(42, type);
        task.name = QStringLiteral("Проверка");
        task.taskSource = QStringLiteral("OUR_TASKS");
        task.isInProgress = listedInProgress;
        store(task);
        QVERIFY(invoke(&taskModel, "selectTask", {42}).toBool());
        taskModel.setCurrentTask(task);
        QSignalSpy ready(&detailsModel, &TaskDetailsViewModel::readyToLoad);
        invoke(&detailsModel, "loadTaskFromTaskModel");
        TRY_VERIFY(ready.count() >= 1);
    }

    /** The details page's Execute, until the chains page opens. */
    void execute()
    {
        QSignalSpy pushed(&router, &GlobalRouter::push);
        invoke(&detailsModel, "onClickedExecuteButton");
        TRY_VERIFY(pushed.count() >= 1);
        QCOMPARE(pushed.last().first().toString(), QStringLiteral("task_chains"));
    }

    /** The page the road starts from: the executed list's details page, or the list of tasks to take. */
    void listFor(Road road) { listAs(road == Road::ExecutedList ? QStringLiteral("executed") : QStringLiteral("my")); }

    /** The request that brings the road's content. */
    QPair<QString, QString> contentRequest(Road road) const
    {
        return road == Road::ExecutedList ? qMakePair(QStringLiteral("GET"), held.contentPath())
                                          : qMakePair(QStringLiteral("PUT"), held.assignPath());
    }

    /** The button that loads the content: Take on the card, Execute on the details page. */
    void press(Road road)
    {
        if (road == Road::CardTake)
            invoke(&taskModel, "onClickedAddButton");
        else
            invoke(&detailsModel, "onClickedExecuteButton");
    }

    /** The type the task's row holds now. */
    QString listType() { return tasks->getTasksByExecutionId(42).value(0).type; }

    void open(Road road)
    {
        switch (road) {
        case Road::ExecutedList:
            listAs(QStringLiteral("executed"));
            execute();
            break;
        case Road::CardTake: {
            listAs(QStringLiteral("my"));
            QSignalSpy added(&taskModel, &TaskModel::taskAdded);
            invoke(&taskModel, "onClickedAddButton");
            TRY_VERIFY(added.count() == 1);
            listAs(QStringLiteral("in_progress"));
            execute();
            break;
        }
        case Road::DetailsTake:
            listAs(QStringLiteral("my"));
            execute();
            break;
        }
        TRY_VERIFY(busyBalanced());
    }

    /** Where the page lists chain 40. */
    int position()
    {
        for (const ChainProgressItem &chain : context.chains()) {
            if (chain.id == 40)
                return chain.answeredPosition;
        }
        return -1;
    }

    /** The text the page shows in the component, as its question page loads it. */
    QString shown(int questionId, int componentId)
    {
        progressInteractor.loadQuestionComponents(42, 40, questionId, position());
        for (const ComponentItem &item : progressInteractor.getCurrentChainComponents()) {
            if (item.key.componentId == componentId && item.answer)
                return item.answer->stringAnswer();
        }
        return QStringLiteral("<not shown>");
    }

    /** The text stored for the component where the page lists it. */
    QString stored(int componentId)
    {
        const QList<AnsweredComponentData> rows =
            storage()->getAnsweredComponent(42, 40, position(), componentId);
        return rows.size() == 1 ? rows.first().stringAnswer : QStringLiteral("<%1 rows>").arg(rows.size());
    }

    /** Types the text into the component and saves it, as its field does. */
    bool type(int questionId, int componentId, const QString &text)
    {
        return progressInteractor.saveAnswerAndRebuild(
            ComponentIdItem(componentId, 40, position(), questionId, 42),
            QSharedPointer<StringAnswer>::create(text, ValidationItem()));
    }

    /** The page's Send; the body the server received, taken as the server takes it. */
    QJsonObject send()
    {
        const int before = requests(QStringLiteral("POST"), held.answersPath()).size();
        QSignalSpy succeeded(&progressModel, &TaskProgressViewModel::sendAnswersIsSuccess);
        invoke(&progressModel, "sendAnswers");
        if (!QTest::qWaitFor([&] { return succeeded.count() == 1; }, EventWait::limitMs))
            return QJsonObject{{QStringLiteral("failed"), messages().join(QLatin1Char('\n'))}};
        const QList<TestHttpServer::Request> sends = requests(QStringLiteral("POST"), held.answersPath());
        if (sends.size() != before + 1)
            return QJsonObject();
        held.takeLastSend();
        return QJsonDocument::fromJson(sends.last().body).object();
    }

    int told() const { return messages().filter(serverAnswersText).size(); }
};

/** The server's own list without the task, and its completed list naming it completed at the time. */
const QByteArray noOwnTasks = R"({"executions_available":[],"executions_assigned":[]})";
QByteArray completedListing(qint64 completedAt)
{
    return QStringLiteral(R"({"executions_assigned":[{"coord":[56.0,38.0],"tasks":[{"execution_id":42,)"
                          R"("name":"Проверка","completed_at":%1}]}]})")
        .arg(completedAt)
        .toUtf8();
}

const QString sentText = QStringLiteral("INFO: Данные успешно отправлены");
const QString newerText = QStringLiteral("на сервере более новые ответы по заданию №42");

/**
 * The scene with the components page of the execution screen, its Send storing what the page shows first, and the
 * main list's refresh, as the composition root wires them.
 */
struct OpenPageScene : ServerCopyScene
{
    ComponentsViewModel components{&progressInteractor, &taskStates, nullptr, nullptr, &contextInteractor,
                                   nullptr, &info, nullptr, &router, geoManager.get()};
    TaskStateModel stateModel{&taskStates};
    TasksExecutedRootInteractor executed{client.repository.get(), &filters, tasks.get(), geoManager.get()};
    TaskListModel list{&taskLists, &info, &networkState, &stateModel, geoManager.get(), &progressLists, &executed};

    OpenPageScene()
    {
        addComponentViewModelMakers(components.factory());
        progressModel.setTypedTextStore([this] { return components.storeShownValues(); });
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/filters"), 200,
                          R"({"filters":[],"global_filters":[]})");
    }

    /** The main list pulled down: the server lists the task completed at the time, no longer among the own. */
    void refreshLists(qint64 completedAt)
    {
        const QString path = QStringLiteral("/api/v1/actor/executions");
        TestHttpServer::Reply own;
        own.body = noOwnTasks;
        server().setNextReply(QStringLiteral("POST"), path, own);
        server().setReply(QStringLiteral("POST"), path, 200, completedListing(completedAt));
        const int asked = requests(QStringLiteral("POST"), path).size();
        invoke(&list, "refreshTasks");
        TRY_COMPARE(requests(QStringLiteral("POST"), path).size(), asked + 2);
        TRY_VERIFY(busyBalanced());
    }

    /** The field of the component on its question's page, shown as the page's navigation shows it. */
    BaseComponentViewModel *field(int questionId, int componentId)
    {
        const QList<ChainProgressItem> &chains = context.chains();
        for (int chain = 0; chain < chains.size(); ++chain) {
            for (int question = 0; question < chains.at(chain).questions.size(); ++question) {
                if (chains.at(chain).id != 40 || chains.at(chain).questions.at(question).questionId != questionId)
                    continue;
                context.setPosition(chain, question);
                components.reloadAll();
                for (int i = 0; i < components.componentModelsCount(); ++i) {
                    if (components.getComponentModel(i)->componentItem().key.componentId == componentId)
                        return components.getComponentModel(i);
                }
            }
        }
        return nullptr;
    }

    /** Types into the field, and saves it as its button does when asked. */
    BaseComponentViewModel *typeInto(int questionId, int componentId, const QString &text, bool save)
    {
        BaseComponentViewModel *shownField = field(questionId, componentId);
        if (!shownField)
            return nullptr;
        shownField->setProperty("answerLiveData", text);
        if (save)
            invoke(shownField, "save");
        return shownField;
    }

    int answerPosts() { return requests(QStringLiteral("POST"), held.answersPath()).size(); }

    /** The page's Send that ends in words; the messages it showed. */
    QStringList pressSendUntilTold()
    {
        const int before = messages().size();
        invoke(&progressModel, "sendAnswers");
        if (!QTest::qWaitFor([&] { return messages().size() > before && busyBalanced(); }, EventWait::limitMs))
            return {QStringLiteral("<nothing told>")};
        return messages().mid(before);
    }
};

} // namespace

Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(Failure)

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
        reply.body = scene.held.reply();
        std::unique_ptr<RefusedInserts> refused;
        switch (failure) {
        case Failure::Status403:
            reply.status = 403;
            reply.body = R"({"message":"Задание передано другому инспектору"})";
            break;
        case Failure::Status500:
            reply.status = 500;
            reply.body.clear();
            break;
        case Failure::Refused:
            scene.client.api->setServerHost(refusingHost);
            break;
        case Failure::TimeOut:
            // The server holds the reply: only the client's limit ends the request, however busy the machine.
            reply.held = true;
            scene.client.transport.manager.setReplyTimeoutMs(300);
            break;
        case Failure::NotJson:
            reply.body = "<html><body>502 Bad Gateway</body></html>";
            break;
        case Failure::WithoutExecution:
            reply.body = R"({"stages":[{"id":1,"name":"stage"}],"selected_chains":[]})";
            break;
        case Failure::StorageRefused:
            refused = std::make_unique<RefusedInserts>(QStringLiteral("selectedcomponentdata"));
            QVERIFY(refused->isActive());
            break;
        }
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

        for (const bool saved : {false, true}) {
            const char *how = saved ? "typed and saved" : "typed, left unsaved";
            QTest::addRow("opened only, %s", how) << Before::OpenedOnly << saved << QString();
            QTest::addRow("sent from this phone before, %s", how) << Before::Sent << saved << QString();
            // The first Send meets no network: nothing is stored or marked to go; online again, the next one goes.
            QTest::addRow("offline first, %s", how)
                << Before::OpenedOnly << saved << QStringLiteral("Нет доступа к интернету");
        }
        // A value the page wrote otherwise than through a field's save: not loaded again, nothing goes.
        QTest::addRow("generated value written") << Before::OpenedOnly << true << newerText;
    }

    void aPageLeftOpenSendsOverTheServersNewerCopy()
    {
        QFETCH(Before, before);
        QFETCH(bool, saved);
        QFETCH(QString, refusal);
        OpenPageScene scene;
        const bool generated = refusal == newerText;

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
        scene.refreshLists(1765002000);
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
            if (!generated)
                QVERIFY(scene.goOffline());
            const int posts = scene.answerPosts();
            const QStringList told = scene.pressSendUntilTold();
            QVERIFY2(told.size() == 1 && told.first().startsWith(QLatin1String("ERROR: "))
                         && told.first().contains(refusal),
                     qPrintable(told.join(QLatin1Char('\n'))));
            QCOMPARE(scene.answerPosts(), posts);
            QCOMPARE(scene.stored(100), saved ? QStringLiteral("typed on A") : stored100);
            QCOMPARE(scene.stored(101), generated ? QStringLiteral("generated") : stored101);
            QCOMPARE(scene.storage()->getExecutions(42).value(0).isReadyToSend, false);
            if (generated)
                return;
            scene.connman.setState(QStringLiteral("online"));
            TRY_VERIFY(scene.networkState.isNetworkAvailable());
        }

        const QJsonObject body = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(QStringLiteral("typed on A")));
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(QStringLiteral("B2")));
        QCOMPARE(scene.messages().last(), sentText);
        QCOMPARE(scene.stored(100), QStringLiteral("typed on A"));
        QCOMPARE(scene.stored(101), QStringLiteral("B2"));
        QCOMPARE(scene.shown(7, 100), QStringLiteral("typed on A"));
        QCOMPARE(scene.shown(8, 101), QStringLiteral("B2"));
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
        // The other phone's untouched answer goes back as the same answer.
        QCOMPARE(ServerHeldExecution::componentIn(body, 101).value(QStringLiteral("uuid")).toString(),
                 ServerHeldExecution::uuidOf(101));

        // The next refresh lists the same completion: nothing newer is known, and a correction goes as stored.
        scene.refreshLists(1765002000);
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
        scene.refreshLists(1765002000);
        BaseComponentViewModel *typed = scene.typeInto(7, 100, QStringLiteral("typed on A"), saved);
        QVERIFY(typed);

        TestHttpServer::Reply reply;
        reply.body = scene.held.reply();
        std::unique_ptr<RefusedInserts> refused;
        switch (failure) {
        case Failure::Status403:
            reply.status = 403;
            reply.body = R"({"message":"Задание передано другому инспектору"})";
            break;
        case Failure::Status500:
            reply.status = 500;
            reply.body.clear();
            break;
        case Failure::Refused:
            scene.client.api->setServerHost(refusingHost);
            break;
        case Failure::TimeOut:
            reply.held = true;
            scene.client.transport.manager.setReplyTimeoutMs(300);
            break;
        case Failure::NotJson:
            reply.body = "<html><body>502 Bad Gateway</body></html>";
            break;
        case Failure::WithoutExecution:
            reply.body = R"({"stages":[{"id":1,"name":"stage"}],"selected_chains":[]})";
            break;
        case Failure::StorageRefused:
            refused = std::make_unique<RefusedInserts>(QStringLiteral("selectedcomponentdata"));
            QVERIFY(refused->isActive());
            break;
        }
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
};

TELVARION_TEST(ServerCopyRoadsTest)

#include "ServerCopyRoadsTest.moc"
