#include "ServerCopyScenes.h"

#include "storage/database/UnsentWorkGate.h"
#include "viewmodels/components/ChainManagerComponentViewModel.h"

using MetaCall::invoke;
using namespace ServerCopyScenes;

namespace {

/**
 * Execution 42: chain 40 with question 7 (text 100) and question 8 (text 101 and a chain manager 104 that produces
 * chain 50, whose question 9 holds text 105, the chain's title on the manager's list).
 */
const char chainsContent[] = R"({
  "execution": {"id": 42, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "project_component_params": [
    {"id": 1, "question_component_id": 104, "execution_id": 42, "question_id": 8,
     "params": {"produced_chain": {"question_chain_id": 50,
                                   "labels": [{"type": "title", "question_component_id": 105}]}}}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 42, "questions": [
      {"id": 7, "title": "first", "position": 1, "question_components": [
        {"id": 100, "type": "text", "position": 1, "header": "one", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1}]},
      {"id": 8, "title": "second", "position": 2, "question_components": [
        {"id": 101, "type": "text", "position": 1, "header": "two", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1},
        {"id": 104, "type": "chain_manager", "position": 2, "header": "rooms", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1}]}]},
    {"id": 50, "name": "room", "stage_id": 1, "position": 2, "sort_type": "default", "executionId": 42,
     "questions": [{"id": 9, "title": "room", "position": 1, "question_components": [
        {"id": 105, "type": "text", "position": 1, "header": "room note", "executionId": 42, "questionId": 9,
         "chainId": 50, "stageId": 1}]}]}]
})";

/** The produced chains of another phone's send, by position and room note, in the order the server lists them. */
using Rooms = QList<QPair<int, QString>>;

/**
 * Another phone's rooms, at the places that phone gave them; the server numbers them again by their order in the send.
 */
const Rooms otherRooms{{4, QStringLiteral("room a")}, {5, QStringLiteral("room b")}};

/** The manager's answer as a send gives it: each produced chain with its room note. */
QJsonObject roomsAnswer(const Rooms &rooms)
{
    QJsonArray chains;
    for (const auto &room : rooms) {
        const QJsonObject note{{QStringLiteral("id"), 105},
                               {QStringLiteral("type"), QStringLiteral("text")},
                               {QStringLiteral("uuid"), QStringLiteral("room-%1").arg(room.first)},
                               {QStringLiteral("start_time"), 1765000000 + room.first},
                               {QStringLiteral("end_time"), 1765000500 + room.first},
                               {QStringLiteral("answer"), room.second}};
        const QJsonObject question{{QStringLiteral("id"), 9}, {QStringLiteral("question_components"), QJsonArray{note}}};
        chains.append(QJsonObject{{QStringLiteral("id"), 50},
                                  {QStringLiteral("selected_chain_id"), 50},
                                  {QStringLiteral("position"), room.first},
                                  {QStringLiteral("execution_id"), 42},
                                  {QStringLiteral("name"), QStringLiteral("room")},
                                  {QStringLiteral("questions"), QJsonArray{question}}});
    }
    return QJsonObject{{QStringLiteral("question_chains"), chains}};
}

/** The room notes a send gives the manager's chains, in its order. */
QStringList roomsIn(const QJsonObject &body)
{
    QStringList notes;
    const QJsonObject manager = ServerHeldExecution::componentIn(body, 104);
    for (const QJsonValue &chain :
         manager.value(QStringLiteral("answer")).toObject().value(QStringLiteral("question_chains")).toArray())
        notes << ServerHeldExecution::answerIn(QJsonObject{{QStringLiteral("question_chains"), QJsonArray{chain}}}, 105)
                     .toString();
    return notes;
}

/** The page of chainsContent, its chain manager's list among its fields. */
struct ChainsPageScene : OpenPageScene
{
    ChainsPageScene()
        : OpenPageScene(chainsContent)
    {
    }

    /** The other phone of the account sends B's texts and the rooms; the server keeps them. */
    void otherPhoneSends(const Rooms &rooms)
    {
        held.take(ServerHeldExecution::withAnswer(
            held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}), 104, roomsAnswer(rooms)));
    }

    /** The manager's list on question 8's page, its chains read again as the list does; null when not shown. */
    ChainManagerComponentViewModel *listChains()
    {
        auto *manager = qobject_cast<ChainManagerComponentViewModel *>(field(8, 104));
        if (manager)
            invoke(manager, "updateChainAnswers");
        return manager;
    }

    /** The titles the manager's list shows, in its order. */
    static QStringList titles(ChainManagerComponentViewModel *manager)
    {
        QStringList shown;
        for (int i = 0; i < manager->withoutGroupSize(); ++i)
            shown << manager->chainLabel(-1, i).trimmed();
        return shown;
    }

    /**
     * The manager's Add, as the page presses it: the new room opens, its note is typed and saved as its field does,
     * and the page's back returns to the manager's question.
     */
    bool addRoom(const QString &note)
    {
        BaseComponentViewModel *manager = field(8, 104);
        if (!manager)
            return false;
        invoke(manager, "onClickedAdd");
        BaseComponentViewModel *noteField = nullptr;
        for (int i = 0; i < components.componentModelsCount(); ++i) {
            if (components.getComponentModel(i)->componentItem().key.componentId == 105)
                noteField = components.getComponentModel(i);
        }
        if (!noteField)
            return false;
        noteField->setProperty("answerLiveData", note);
        invoke(noteField, "save");
        if (noteField->hasUnstoredValue())
            return false;
        return MetaCall::enumValue(invoke(&progressModel, "onGoBack")) == int(TaskProgressViewModel::RefreshComponents)
            && context.chainManagerStack().isEmpty();
    }

    /** The manager's stored row; an empty one when there is not exactly one. */
    AnsweredComponentData managerRow() { return storage()->getAnsweredComponent(42, 40, position(), 104).value(0); }

    /**
     * What tells that work waits, where it tells any: the task's line on the lists, the sign-out's count, the
     * execution's own standing and the queue's mark; empty when nothing does.
     */
    QString waitingWork()
    {
        QStringList told;
        if (!stateModel.taskStateText(42).isEmpty())
            told << QStringLiteral("the list says \"%1\"").arg(stateModel.taskStateText(42));
        if (UnsentWorkGate::beforeAccountLeaves().any())
            told << QStringLiteral("the sign-out counts %1 executions").arg(UnsentWorkGate::beforeAccountLeaves().executions);
        if (UnsentExecutions::holdsUnsent(42))
            told << QStringLiteral("the execution holds unsent work");
        if (!progressInteractor.isAcceptedByServer(42))
            told << QStringLiteral("the execution is not what the server took");
        if (storage()->getExecutions(42).value(0).isReadyToSend)
            told << QStringLiteral("the execution is marked to go");
        return told.join(QLatin1String("; "));
    }
};

} // namespace

/**
 * A chain manager's list reads its chains, in their order, and writes nothing: listing them is no work of the
 * inspector's. A sent task whose page lists them waits for nothing; over the server's newer copy, the listing keeps
 * the copies joinable and the other phone's answers stay where this phone changed nothing.
 */
class ListedChainsTest : public QObject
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

    /**
     * The task is sent and the server took it: its rooms were added on this phone, or came from another phone's send,
     * numbered by the server in its order. The page lists the rooms, in their order, as often as it refreshes:
     * nothing waits, the stored answer stays as it was, and another phone's later send, rooms and all, is what the
     * next opening takes and shows, without a word and with nothing waiting after it. Deleting a room is the
     * inspector's change: it waits, and the Send carries it.
     */
    void aSentTasksListedChainsWaitForNothing_data()
    {
        QTest::addColumn<bool>("fromServer");
        QTest::addColumn<bool>("deletes");

        for (const bool deletes : {false, true}) {
            const char *then = deletes ? "a room deleted" : "listed only";
            QTest::addRow("rooms added on the phone, %s", then) << false << deletes;
            QTest::addRow("rooms taken from another phone's send, %s", then) << true << deletes;
        }
    }

    void aSentTasksListedChainsWaitForNothing()
    {
        QFETCH(bool, fromServer);
        QFETCH(bool, deletes);
        ChainsPageScene scene;

        if (fromServer) {
            scene.otherPhoneSends(otherRooms);
            scene.open(Road::ExecutedList);
            QCOMPARE(scene.managerRow().listAnswer, (QVector<QVariant>{1, 2}));
            QVERIFY(scene.typeInto(7, 100, QStringLiteral("corrected"), true));
        } else {
            scene.open(Road::DetailsTake);
            QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1"), true));
            QVERIFY(scene.typeInto(8, 101, QStringLiteral("A2"), true));
            QVERIFY(scene.addRoom(QStringLiteral("room a")));
            QVERIFY(scene.addRoom(QStringLiteral("room b")));
        }
        const QJsonObject sent = scene.send();
        QCOMPARE(roomsIn(sent), (QStringList{QStringLiteral("room a"), QStringLiteral("room b")}));
        QCOMPARE(scene.messages().last(), sentText);
        QCOMPARE(scene.waitingWork(), QString());
        const AnsweredComponentData stored = scene.managerRow();

        // The page lists the rooms, and lists them again as it refreshes.
        for (int listing = 0; listing < 3; ++listing) {
            ChainManagerComponentViewModel *manager = scene.listChains();
            QVERIFY(manager);
            QCOMPARE(ChainsPageScene::titles(manager), (QStringList{QStringLiteral("room a"), QStringLiteral("room b")}));
        }
        QVERIFY2(scene.waitingWork().isEmpty(), qPrintable(scene.waitingWork()));
        QCOMPARE(scene.managerRow(), stored);

        if (deletes) {
            ChainManagerComponentViewModel *manager = scene.listChains();
            QVERIFY(manager);
            invoke(manager, "onClickedDelete", {-1, 0});
            QCOMPARE(ChainsPageScene::titles(manager), QStringList{QStringLiteral("room b")});
            // The room left stands first, where the Send has the server number it.
            QCOMPARE(scene.managerRow().listAnswer, QVector<QVariant>{1});
            QVERIFY(UnsentExecutions::holdsUnsent(42));
            QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForSend);
            QCOMPARE(scene.stateModel.taskStateText(42), UnsentExecutions::waitingText(UnsentExecutions::waitingOf(42)));
            const QJsonObject removal = scene.send();
            QCOMPARE(roomsIn(removal), QStringList{QStringLiteral("room b")});
            QCOMPARE(scene.messages().last(), sentText);
            QCOMPARE(ChainsPageScene::titles(scene.listChains()), QStringList{QStringLiteral("room b")});
            QVERIFY2(scene.waitingWork().isEmpty(), qPrintable(scene.waitingWork()));
        }

        // Another phone of the account sends later: what the phone holds is the server's, and the next opening
        // takes the other phone's answers as they are, saying nothing of answers kept on the phone.
        scene.otherPhoneSends({{7, QStringLiteral("room d")}, {6, QStringLiteral("room c")}});
        scene.open(Road::ExecutedList);
        QVERIFY2(scene.waitingWork().isEmpty(), qPrintable(scene.waitingWork()));
        QCOMPARE(scene.stored(100), QStringLiteral("B1"));
        QCOMPARE(scene.shown(8, 101), QStringLiteral("B2"));
        QCOMPARE(ChainsPageScene::titles(scene.listChains()), (QStringList{QStringLiteral("room d"), QStringLiteral("room c")}));
        QCOMPARE(scene.told(), 0);
        QVERIFY2(scene.waitingWork().isEmpty(), qPrintable(scene.waitingWork()));
    }

    /**
     * The page stays open while another phone of the account sends the task with its rooms, which the server numbers
     * again in the send's order, and the lists learn the server holds it newer. The page lists its chains (before the inspector's
     * correction, after it, or with nothing corrected); the Send loads the server's copy and joins: the correction goes
     * with the other phone's text and rooms, which this phone left untouched, with no word of chains changed on the
     * phone. The page then lists the other phone's rooms, and nothing waits.
     */
    void chainsListedOverANewerCopyStayJoinable_data()
    {
        QTest::addColumn<bool>("corrects");
        QTest::addColumn<bool>("listedFirst");

        QTest::addRow("listed, then a text corrected") << true << true;
        QTest::addRow("a text corrected, then listed") << true << false;
        QTest::addRow("listed, nothing corrected") << false << true;
    }

    void chainsListedOverANewerCopyStayJoinable()
    {
        QFETCH(bool, corrects);
        QFETCH(bool, listedFirst);
        ChainsPageScene scene;

        scene.open(Road::DetailsTake);
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1"), true));
        QVERIFY(scene.typeInto(8, 101, QStringLiteral("A2"), true));
        QCOMPARE(ServerHeldExecution::answerIn(scene.send(), 101), QJsonValue(QStringLiteral("A2")));
        scene.otherPhoneSends(otherRooms);
        scene.refreshLists();
        QCOMPARE(scene.listType(), QStringLiteral("executed"));
        const int gets = scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size();

        const QString first = corrects ? QStringLiteral("corrected on A") : QStringLiteral("B1");
        if (listedFirst)
            QVERIFY(scene.listChains());
        if (corrects)
            QVERIFY(scene.typeInto(7, 100, first, true));
        if (!listedFirst)
            QVERIFY(scene.listChains());

        const int before = scene.messages().size();
        const QJsonObject body = scene.send();
        QVERIFY2(!body.isEmpty() && !body.contains(QStringLiteral("failed")), qPrintable(QJsonDocument(body).toJson()));
        // Shown as one text, so that a word of chains changed on the phone is seen where it comes.
        QCOMPARE(scene.messages().mid(before).join(QLatin1Char('\n')), sentText);
        QCOMPARE(scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size(), gets + 1);
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(first));
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(QStringLiteral("B2")));
        QCOMPARE(ServerHeldExecution::componentIn(body, 101).value(QStringLiteral("uuid")).toString(),
                 ServerHeldExecution::uuidOf(101));
        QCOMPARE(roomsIn(body), (QStringList{QStringLiteral("room a"), QStringLiteral("room b")}));
        QCOMPARE(scene.stored(100), first);
        QCOMPARE(scene.stored(101), QStringLiteral("B2"));

        // The page lists the other phone's rooms in their order, as often as it refreshes, and nothing waits.
        const AnsweredComponentData stored = scene.managerRow();
        for (int listing = 0; listing < 2; ++listing)
            QCOMPARE(ChainsPageScene::titles(scene.listChains()), (QStringList{QStringLiteral("room a"), QStringLiteral("room b")}));
        QCOMPARE(scene.managerRow(), stored);
        QVERIFY2(scene.waitingWork().isEmpty(), qPrintable(scene.waitingWork()));

        // The next refresh lists the same completion: nothing newer is known, and a correction goes as stored.
        scene.refreshLists();
        QVERIFY(scene.listChains());
        QVERIFY(scene.typeInto(8, 101, QStringLiteral("corrected"), true));
        const QJsonObject correction = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(correction, 100), QJsonValue(first));
        QCOMPARE(ServerHeldExecution::answerIn(correction, 101), QJsonValue(QStringLiteral("corrected")));
        QCOMPARE(roomsIn(correction), (QStringList{QStringLiteral("room a"), QStringLiteral("room b")}));
        QCOMPARE(scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size(), gets + 1);
        QCOMPARE(scene.messages().last(), sentText);
    }
};

TELVARION_TEST(ListedChainsTest)

#include "ListedChainsTest.moc"
