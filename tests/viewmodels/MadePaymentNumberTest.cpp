#include "ServerCopyScenes.h"

#include "RequireWritten.h"

#include "model/account/AgentDataHeader.h"
#include "storage/database/NewerServerCopies.h"
#include "storage/settings/SignInSession.h"

#include <QTimer>

using namespace ServerCopyScenes;

namespace {

/**
 * Execution 42: chain 40 with question 7 (text 100), question 8 (a payment number 101 whose task gives a КБК) and
 * question 10 (a payment number 103 whose task gives neither КБК nor УРН), and chain 41 with question 9 (a payment
 * number 102 whose task gives a УРН).
 */
const char numbersContent[] = R"({
  "execution": {"id": 42, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "project_component_params": [
    {"id": 1, "question_component_id": 101, "execution_id": 42, "question_id": 8,
     "params": {"uin": {"kbk": "18810"}}},
    {"id": 2, "question_component_id": 102, "execution_id": 42, "question_id": 9,
     "params": {"uin": {"urn": "1a2b"}}}],
  "question_chains": [
    {"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default", "executionId": 42,
     "chain_to_chains": [{"id": 1, "current_chain_id": 40, "next_chain_id": 41, "position": 1, "executionId": 42,
       "condition": {"chain_comparisons": {"type": "value", "value": true}}}],
     "questions": [
      {"id": 7, "title": "first", "position": 1, "question_components": [
        {"id": 100, "type": "text", "position": 1, "header": "one", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1}]},
      {"id": 8, "title": "second", "position": 2, "question_components": [
        {"id": 101, "type": "uin", "position": 1, "header": "number", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1}]},
      {"id": 10, "title": "fourth", "position": 3, "question_components": [
        {"id": 103, "type": "uin", "position": 1, "header": "no prefix", "executionId": 42, "questionId": 10,
         "chainId": 40, "stageId": 1}]}]},
    {"id": 41, "name": "payment", "stage_id": 1, "position": 2, "sort_type": "default", "executionId": 42,
     "questions": [
      {"id": 9, "title": "third", "position": 1, "question_components": [
        {"id": 102, "type": "uin", "position": 1, "header": "payment number", "executionId": 42, "questionId": 9,
         "chainId": 41, "stageId": 1}]}]}]
})";

/** How the field comes to make a number on a task the server took. */
enum class Made
{
    /** The number's question, which the inspector skipped, is shown for the first time. */
    QuestionShownLater,
    /** The chain that holds the number is reached for the first time. */
    ChainReachedLater,
    /** The inspector emptied the number, saved and sent it; the question is shown again. */
    EmptiedAndSent,
};

/** Where the road's number is: chain, question, component. */
struct Place
{
    int chainId;
    int questionId;
    int componentId;
};

Place placeOf(Made made)
{
    return made == Made::ChainReachedLater ? Place{41, 9, 102} : Place{40, 8, 101};
}

const QList<QPair<Made, const char *>> &madeRoads()
{
    static const QList<QPair<Made, const char *>> roads = {
        {Made::QuestionShownLater, "a question skipped, shown on a reopening"},
        {Made::ChainReachedLater, "a chain reached on a reopening"},
        {Made::EmptiedAndSent, "a number emptied, saved and sent, shown on a reopening"},
    };
    return roads;
}

/** What sends the made number, and what it meets first. */
enum class End
{
    Send,
    /** The Send meets a 5xx; the queue's next tick sends it. */
    SendMeets500,
    /** The Send finds the server refusing the connection; the queue sends it when the network is back. */
    SendRefused,
    /** The Send meets a 401, which ends the sign-in; the queue sends it at the next sign-in. */
    SendMeets401,
    /** The Send's connection is refused; the queue then meets a 5xx and a refused connection before it sends. */
    QueueFails,
    /** A sign-out and the inspector's sign-in, and the task opened again from the list; then the Send. */
    SignOutThenSend,
};

const QList<QPair<End, const char *>> &ends()
{
    static const QList<QPair<End, const char *>> roads = {
        {End::Send, "the Send"},
        {End::SendMeets500, "a 500 at the Send, then the queue"},
        {End::SendRefused, "a refused connection at the Send, then the queue"},
        {End::SendMeets401, "a 401 at the Send, then the queue at the sign-in"},
        {End::QueueFails, "the queue meeting a 500 and a refused connection, then sending"},
        {End::SignOutThenSend, "a sign-out and sign-in, the task opened again, then the Send"},
    };
    return roads;
}

const QString queueSentText = QStringLiteral("INFO: Отложенное задание «stage» (№42) успешно отправлено");

/** The open page over numbersContent, with the queue a sign-in lets send. */
struct NumbersScene : OpenPageScene
{
    NumbersScene()
        : OpenPageScene(numbersContent)
    {
        progressModel.setFieldsClose([this](bool store) { return components.closeFields(store); });
        signIn();
    }

    /** The inspector's sign-in values, as a sign-in stores them: the queue sends nothing under nobody's sign-in. */
    void signIn()
    {
        signInInspector(settings());
        REQUIRE_WRITTEN(settings()->setAuthHeaders(
            AgentDataHeader(QStringLiteral("c"), QStringLiteral("token"), QStringLiteral("u7"))));
    }

    /** Where the page lists the chain. */
    int positionOf(int chainId)
    {
        for (const ChainProgressItem &chain : context.chains()) {
            if (chain.id == chainId)
                return chain.answeredPosition;
        }
        return -1;
    }

    /** The field at the place, shown as the page's navigation shows its question. */
    BaseComponentViewModel *fieldAt(const Place &place)
    {
        const QList<ChainProgressItem> &chains = context.chains();
        for (int chain = 0; chain < chains.size(); ++chain) {
            for (int question = 0; question < chains.at(chain).questions.size(); ++question) {
                if (chains.at(chain).id != place.chainId
                    || chains.at(chain).questions.at(question).questionId != place.questionId)
                    continue;
                context.setPosition(chain, question);
                components.reloadAll();
                for (int i = 0; i < components.componentModelsCount(); ++i) {
                    if (components.getComponentModel(i)->componentItem().key.componentId == place.componentId)
                        return components.getComponentModel(i);
                }
            }
        }
        return nullptr;
    }

    /** The text stored for the place's component; "<n rows>" where it is not one row. */
    QString storedAt(const Place &place)
    {
        const QList<AnsweredComponentData> rows =
            storage()->getAnsweredComponent(42, place.chainId, positionOf(place.chainId), place.componentId);
        return rows.size() == 1 ? rows.first().stringAnswer : QStringLiteral("<%1 rows>").arg(rows.size());
    }

    /** What the server gives for the component now, as its content reply holds it; undefined when it holds none. */
    QJsonValue serverHolds(int componentId)
    {
        const QJsonArray chains =
            QJsonDocument::fromJson(held.reply()).object().value(QStringLiteral("selected_chains")).toArray();
        for (const QJsonValue &chain : chains) {
            for (const QJsonValue &question : chain.toObject().value(QStringLiteral("questions")).toArray()) {
                for (const QJsonValue &component :
                     question.toObject().value(QStringLiteral("question_components")).toArray()) {
                    if (component.toObject().value(QStringLiteral("id")).toInt() == componentId)
                        return component.toObject().value(QStringLiteral("answer"));
                }
            }
        }
        return QJsonValue(QJsonValue::Undefined);
    }

    /** The connection manager reports the network back; true once the queue's run ended. */
    bool networkBack()
    {
        QSignalSpy hidden(&progressModel, &TaskProgressViewModel::hideBackgroundSendNotify);
        if (!goOffline())
            return false;
        connman.setState(QStringLiteral("online"));
        return QTest::qWaitFor([&] { return hidden.count() > 0; }, EventWait::limitMs);
    }

    /** The inspector signs in again, whose start runs the queue; true once the run ended. */
    bool signInAgain()
    {
        QSignalSpy hidden(&progressModel, &TaskProgressViewModel::hideBackgroundSendNotify);
        signIn();
        settings()->session()->renew();
        emit progressModel.restartBackgroundSending();
        return QTest::qWaitFor([&] { return hidden.count() > 0; }, EventWait::limitMs);
    }

    QJsonObject lastPost()
    {
        const QList<TestHttpServer::Request> posts = requests(QStringLiteral("POST"), held.answersPath());
        return posts.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(posts.last().body).object();
    }

    /**
     * Opens the task, answers the text and sends it, which the server takes; on the road of an emptied number the
     * number's question is shown first and its number emptied and saved. False where a step did not hold.
     */
    bool sendWithoutNumber(Made made)
    {
        open(Road::DetailsTake);
        if (!typeInto(7, 100, QStringLiteral("A1"), true))
            return false;
        if (made == Made::EmptiedAndSent) {
            BaseComponentViewModel *number = fieldAt(placeOf(made));
            if (!number || number->property("answerLiveData").toString().isEmpty())
                return false;
            number->setProperty("answerLiveData", QString());
            invoke(number, "save");
            if (!storedAt(placeOf(made)).isEmpty() || number->hasUnstoredValue())
                return false;
        }
        const QJsonObject body = send();
        return ServerHeldExecution::answerIn(body, 100) == QJsonValue(QStringLiteral("A1"))
            && messages().last() == sentText && !UnsentExecutions::holdsUnsent(42);
    }

    /**
     * The inspector leaves the task with the back, whose closing of the fields is wired as the program wires it, and
     * comes back to it from the executed list, as the server lists it after the send.
     */
    void reopen()
    {
        QVERIFY(progressModel.leaveExecution());
        refreshLists();
        open(Road::ExecutedList);
    }
};

} // namespace

Q_DECLARE_METATYPE(Made)
Q_DECLARE_METATYPE(End)

/**
 * A payment number the field makes by itself on a task the server took, for a field the server holds none for, is
 * work the server has not taken: it waits as any unsent work, the lists and the card say so, and the Send and the
 * queue send it through their failures. Over another phone's newer copy the server's number stays.
 */
class MadePaymentNumberTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aNumberMadeOnATakenTaskIsSent_data()
    {
        QTest::addColumn<Made>("made");
        QTest::addColumn<End>("end");
        for (const auto &road : madeRoads()) {
            for (const auto &end : ends())
                QTest::addRow("%s; %s", road.second, end.second) << road.first << end.first;
        }
    }

    void aNumberMadeOnATakenTaskIsSent()
    {
        QFETCH(Made, made);
        QFETCH(End, end);
        const Place place = placeOf(made);
        NumbersScene scene;
        QVERIFY2(scene.sendWithoutNumber(made), qPrintable(scene.messages().join('\n')));
        QVERIFY(scene.serverHolds(place.componentId).toString().isEmpty());
        scene.reopen();
        QCOMPARE(scene.listType(), QStringLiteral("executed"));
        QVERIFY(!UnsentExecutions::holdsUnsent(42));

        BaseComponentViewModel *number = scene.fieldAt(place);
        QVERIFY(number);
        const QString shown = number->property("answerLiveData").toString();
        QVERIFY2(shown.startsWith(QLatin1String(place.componentId == 101 ? "18810" : "6699")), qPrintable(shown));
        QCOMPARE(scene.storedAt(place), shown);
        QVERIFY(!number->hasUnstoredValue());
        QCOMPARE(number->showErrorLiveData(), QString());
        // The number waits for the Send, as the list and the card say; nothing went by itself.
        const UnsentExecutions::WaitingWork waiting = UnsentExecutions::waitingOf(42);
        QCOMPARE(waiting.waiting, UnsentExecutions::Waiting::ForSend);
        QCOMPARE(scene.stateModel.taskStateText(42), UnsentExecutions::waitingText(waiting));
        const int posts = scene.answerPosts();
        QVERIFY(scene.serverHolds(place.componentId).toString().isEmpty());

        int told = scene.messages().size();
        switch (end) {
        case End::Send:
            break;
        case End::SendMeets500:
        case End::SendMeets401: {
            TestHttpServer::Reply failing;
            failing.status = end == End::SendMeets500 ? 500 : 401;
            failing.body = end == End::SendMeets500 ? QByteArray() : QByteArray(R"({"message":"Unauthorized"})");
            scene.server().setNextReply(QStringLiteral("POST"), scene.held.answersPath(), failing);
            const QStringList sendTold = scene.pressSendUntilTold();
            QVERIFY2(!sendTold.contains(sentText), qPrintable(sendTold.join('\n')));
            TRY_COMPARE(scene.answerPosts(), posts + 1);
            break;
        }
        case End::SendRefused:
        case End::QueueFails: {
            scene.client.api->setServerHost(refusingHost);
            const QStringList sendTold = scene.pressSendUntilTold();
            scene.client.api->setServerHost(serverHost);
            QVERIFY2(sendTold.size() == 1 && sendTold.first().contains(QStringLiteral("сразу же после появления доступа")),
                     qPrintable(sendTold.join('\n')));
            QCOMPARE(scene.answerPosts(), posts);
            break;
        }
        case End::SignOutThenSend:
            scene.settings()->session()->renew();
            scene.signIn();
            scene.settings()->session()->renew();
            QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForSend);
            scene.reopen();
            number = scene.fieldAt(place);
            QVERIFY(number);
            // The same number, the phone's rows staying over the server's content: it is the one a payer may hold.
            QCOMPARE(number->property("answerLiveData").toString(), shown);
            QCOMPARE(scene.storedAt(place), shown);
            break;
        }
        if (end != End::Send && end != End::SignOutThenSend) {
            // Kept for the queue, as the list says; the server holds no number yet.
            QVERIFY(scene.isReady());
            const UnsentExecutions::WaitingWork queued = UnsentExecutions::waitingOf(42);
            QCOMPARE(queued.waiting, UnsentExecutions::Waiting::ForNetwork);
            QCOMPARE(scene.stateModel.taskStateText(42), UnsentExecutions::waitingText(queued));
            QVERIFY(scene.serverHolds(place.componentId).toString().isEmpty());
        }

        told = scene.messages().size();
        switch (end) {
        case End::Send:
        case End::SignOutThenSend: {
            const QJsonObject body = scene.send();
            QCOMPARE(ServerHeldExecution::answerIn(body, place.componentId), QJsonValue(shown));
            QCOMPARE(scene.messages().mid(told), QStringList{sentText});
            break;
        }
        case End::SendMeets500:
            QVERIFY(scene.tick());
            break;
        case End::SendRefused:
            QVERIFY(scene.networkBack());
            break;
        case End::SendMeets401:
            QVERIFY(scene.signInAgain());
            break;
        case End::QueueFails: {
            TestHttpServer::Reply failing;
            failing.status = 500;
            scene.server().setNextReply(QStringLiteral("POST"), scene.held.answersPath(), failing);
            QVERIFY(scene.tick());
            TRY_COMPARE(scene.answerPosts(), posts + 1);
            QVERIFY(scene.isReady());
            scene.client.api->setServerHost(refusingHost);
            QVERIFY(scene.tick());
            scene.client.api->setServerHost(serverHost);
            QCOMPARE(scene.answerPosts(), posts + 1);
            QVERIFY(scene.isReady());
            QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForNetwork);
            QCOMPARE(scene.messages().mid(told).filter(queueSentText), QStringList());
            QVERIFY(scene.tick());
            break;
        }
        }
        if (end != End::Send && end != End::SignOutThenSend) {
            TRY_VERIFY(scene.messages().mid(told).contains(queueSentText));
            QCOMPARE(ServerHeldExecution::answerIn(scene.lastPost(), place.componentId), QJsonValue(shown));
            QVERIFY(scene.held.takeLastSend());
        }
        // The server holds the number the page showed; the phone holds it, sent, and the list says nothing waits.
        QCOMPARE(scene.serverHolds(place.componentId), QJsonValue(shown));
        QCOMPARE(scene.storedAt(place), shown);
        QCOMPARE(scene.fieldAt(place)->property("answerLiveData").toString(), shown);
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(42));
        QCOMPARE(UnsentExecutions::waitingText(UnsentExecutions::waitingOf(42)), QString());
        QVERIFY(!scene.stateModel.taskStateText(42).startsWith(QStringLiteral("Не отправлено")));
        QVERIFY(!scene.isReady());
    }

    void aFieldThatCanMakeNoNumberLeavesTheTaskSent()
    {
        // The task gives the field nothing to make a number from: it shows none, and the task stays sent.
        NumbersScene scene;
        QVERIFY2(scene.sendWithoutNumber(Made::QuestionShownLater), qPrintable(scene.messages().join('\n')));
        scene.reopen();
        BaseComponentViewModel *none = scene.fieldAt({40, 10, 103});
        QVERIFY(none);
        QCOMPARE(none->property("answerLiveData").toString(), QString());
        QCOMPARE(scene.storedAt({40, 10, 103}), QString());
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
        QCOMPARE(UnsentExecutions::waitingText(UnsentExecutions::waitingOf(42)), QString());
    }

    void overAnotherPhonesNewerCopyTheServersNumberStays_data()
    {
        QTest::addColumn<Made>("made");
        for (const auto &road : madeRoads())
            QTest::addRow("%s", road.second) << road.first;
    }

    /**
     * This phone sent the task without the number; another phone of the account sends its own number for the field
     * and the lists learn the server's copy is newer. The field then makes a number on this phone's open page: nothing
     * waits for it, and the Send takes the other phone's number over it.
     */
    void overAnotherPhonesNewerCopyTheServersNumberStays()
    {
        QFETCH(Made, made);
        const Place place = placeOf(made);
        NumbersScene scene;
        QVERIFY2(scene.sendWithoutNumber(made), qPrintable(scene.messages().join('\n')));
        const QString others = place.componentId == 101 ? QStringLiteral("1881017650000001234565")
                                                        : QStringLiteral("669900001765000000123456");
        scene.held.take(scene.held.sendOf({{100, QStringLiteral("A1")}, {place.componentId, others}}));
        scene.refreshLists();
        QCOMPARE(NewerServerCopies::standingOf(42).kind, NewerServerCopies::Standing::Kind::Reloadable);

        // The inspector goes back to the first question, then to the number's, whose field is made anew.
        QVERIFY(scene.fieldAt({40, 7, 100}));
        BaseComponentViewModel *number = scene.fieldAt(place);
        QVERIFY(number);
        const QString shown = number->property("answerLiveData").toString();
        QVERIFY(!shown.isEmpty() && shown != others);
        QCOMPARE(scene.storedAt(place), shown);
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
        QCOMPARE(UnsentExecutions::waitingText(UnsentExecutions::waitingOf(42)), QString());

        const int told = scene.messages().size();
        const QJsonObject body = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(body, place.componentId), QJsonValue(others));
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(QStringLiteral("A1")));
        QCOMPARE(scene.messages().mid(told), QStringList{sentText});
        QCOMPARE(scene.serverHolds(place.componentId), QJsonValue(others));
        QCOMPARE(scene.storedAt(place), others);
        QCOMPARE(scene.fieldAt(place)->property("answerLiveData").toString(), others);
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
    }
};

TELVARION_TEST(MadePaymentNumberTest)

#include "MadePaymentNumberTest.moc"
