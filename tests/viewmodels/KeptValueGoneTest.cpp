#include "ServerCopyScenes.h"

#include "storage/database/UnsentWorkGate.h"
#include "storage/settings/SignInSession.h"

#include <QJsonArray>

using MetaCall::invoke;
using namespace ServerCopyScenes;

namespace {

/**
 * Execution 42: chain 40 with question 7 (text 100) and question 8 (text 101 "two", shown while 100 does not say
 * "скрыть", and a chain manager 104 that produces chain 50), chain 50's question 9 with text 105 "room note", shown
 * while text 106 does not say "скрыть". Texts 101 and 105 take digits only.
 */
const char keptContent[] = R"({
  "execution": {"id": 42, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "project_component_params": [
    {"id": 1, "question_component_id": 104, "execution_id": 42, "question_id": 8,
     "params": {"produced_chain": {"question_chain_id": 50}}},
    {"id": 2, "question_component_id": 101, "execution_id": 42, "question_id": 8,
     "params": {"validation": {"type": "regexp", "value": "^[0-9]+$", "validation_error_text": "Только цифры"}}},
    {"id": 3, "question_component_id": 105, "execution_id": 42, "question_id": 9,
     "params": {"validation": {"type": "regexp", "value": "^[0-9]+$", "validation_error_text": "Только цифры"}}}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 42, "questions": [
      {"id": 7, "title": "first", "position": 1, "question_components": [
        {"id": 100, "type": "text", "position": 1, "header": "one", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1}]},
      {"id": 8, "title": "second", "position": 2, "question_components": [
        {"id": 101, "type": "text", "position": 1, "header": "two", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1,
         "visible_condition": {"operator": "!=",
           "operand": {"type": "answer", "value": {"find_by": {"question_component_id": 100}}},
           "other_operand": {"type": "value", "value": "скрыть"}}},
        {"id": 104, "type": "chain_manager", "position": 2, "header": "rooms", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1}]}]},
    {"id": 50, "name": "room", "stage_id": 1, "position": 2, "sort_type": "default", "executionId": 42,
     "questions": [{"id": 9, "title": "room", "position": 1, "question_components": [
        {"id": 105, "type": "text", "position": 1, "header": "room note", "executionId": 42, "questionId": 9,
         "chainId": 50, "stageId": 1,
         "visible_condition": {"operator": "!=",
           "operand": {"type": "answer", "value": {"find_by": {"question_component_id": 106}}},
           "other_operand": {"type": "value", "value": "скрыть"}}},
        {"id": 106, "type": "text", "position": 2, "header": "switch", "executionId": 42, "questionId": 9,
         "chainId": 50, "stageId": 1}]}]}]
})";

/** How the field of the kept value goes. */
enum class Gone
{
    /** Its produced chain's instance removed by the manager, as the page removes it. */
    InstanceRemoved,
    /** Hidden, sent; another phone's send without the instance taken again from the executed list. */
    InstanceNotInServerCopy,
    /**
     * Shown in the instance's field, not stored (nothing waits); another phone's send without the instance taken
     * again from the executed list, whose opening ends the field.
     */
    InstanceLeftOutWhileShown,
    /** Hidden, sent; the server's content given again without the field's question. */
    QuestionNotInContent,
    /** Hidden, sent; the server's content given again without the field. */
    ComponentNotInContent,
};

/** keptContent without question 8, or without its text 101 only. */
QByteArray contentWithout(Gone gone)
{
    QJsonObject content = QJsonDocument::fromJson(keptContent).object();
    QJsonArray chains = content.value(QStringLiteral("question_chains")).toArray();
    QJsonObject chain = chains.at(0).toObject();
    QJsonArray questions = chain.value(QStringLiteral("questions")).toArray();
    if (gone == Gone::QuestionNotInContent) {
        questions.removeAt(1);
    } else {
        QJsonObject question = questions.at(1).toObject();
        QJsonArray fields = question.value(QStringLiteral("question_components")).toArray();
        fields.removeAt(0);
        question.insert(QStringLiteral("question_components"), fields);
        questions.replace(1, question);
    }
    chain.insert(QStringLiteral("questions"), questions);
    chains.replace(0, chain);
    content.insert(QStringLiteral("question_chains"), chains);
    return QJsonDocument(content).toJson(QJsonDocument::Compact);
}

/**
 * The page of keptContent, whose fields end, as the composition root wires it, at a sign-out and when an execution
 * is loaded.
 */
struct KeptScene : FilesPageScene
{
    KeptScene()
    {
        held.setContent(keptContent);
        progressModel.setFieldsClose([this](bool store) { return components.closeFields(store); });
        QObject::connect(settings()->session(), &SignInSession::renewed, &components,
                         [this] { components.endSession(); });
    }

    /** The inspector signs out, and signs in again. */
    void signOutAndIn()
    {
        settings()->session()->renew();
        settings()->session()->renew();
    }

    /** The listed field of the component; null when the page does not list it. */
    BaseComponentViewModel *listed(int componentId)
    {
        for (int i = 0; i < components.componentModelsCount(); ++i) {
            if (components.getComponentModel(i)->componentItem().key.componentId == componentId)
                return components.getComponentModel(i);
        }
        return nullptr;
    }

    /** Leaves any produced chain shown, as the page's navigation back does. */
    void leaveProducedChain()
    {
        contextInteractor.clearChainManagerStack();
        components.onGoBackNavigate();
    }

    /** The field of the component on its question's page, out of any produced chain. */
    BaseComponentViewModel *onQuestion(int questionId, int componentId)
    {
        leaveProducedChain();
        return field(questionId, componentId);
    }

    /** Types the text into the field on its question's page and saves it; false when the page does not list it. */
    bool save(int questionId, int componentId, const QString &text)
    {
        BaseComponentViewModel *shownField = onQuestion(questionId, componentId);
        if (!shownField)
            return false;
        shownField->setProperty("answerLiveData", text);
        invoke(shownField, "save");
        return true;
    }

    /** The field of the component in the manager's one produced chain, opened from the manager's list. */
    BaseComponentViewModel *inInstance(int componentId)
    {
        BaseComponentViewModel *manager = onQuestion(8, 104);
        if (!manager)
            return nullptr;
        // Without a group-by, the manager lists its chains outside any group.
        invoke(manager, "onChainClicked", {-1, 0});
        return listed(componentId);
    }

    /** The manager's Add, out of any produced chain; the field of the component in the chain it opens. */
    BaseComponentViewModel *addInstance(int componentId)
    {
        leaveProducedChain();
        return write(Written::Chain) ? listed(componentId) : nullptr;
    }

    /** How many answer rows the instances of chain 50 hold. */
    static int instanceRows()
    {
        QSqlQuery query;
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM answeredcomponentdata WHERE executionId = 42 AND chainId = 50"))
            || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    /** The queue's road for the execution, from storage; the body the server received, empty when none went. */
    QJsonObject queueSend(QString *words)
    {
        const int before = answerPosts();
        bool ended = false;
        progressInteractor.sendStoredExecution(
            42, [&ended](bool) { ended = true; },
            [&ended, words](const QString &message) {
                *words = message;
                ended = true;
            });
        if (!QTest::qWaitFor([&ended] { return ended; }, EventWait::limitMs) || answerPosts() != before + 1)
            return QJsonObject();
        return QJsonDocument::fromJson(requests(QStringLiteral("POST"), held.answersPath()).last().body).object();
    }
};

} // namespace

Q_DECLARE_METATYPE(Gone)

/**
 * A value its field refused, kept at a sign-out or at the opening that ends the field, holds the task's Send while
 * the field is shown; once its field is gone (its produced chain's instance removed, or left out of what the server
 * gives again, or the field or its question taken out of the server's content), it holds nothing: the Send and the
 * queue go without it, nothing counts or names it, and a new instance of the chain shows nothing of it.
 */
class KeptValueGoneTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixedTimeZone> m_zone;

    /**
     * Nothing waits for the kept value or names its field; the Send and the queue go without it; a new instance of
     * the chain (where the gone one stood, when the server's answers numbered them afresh) shows nothing of it.
     */
    static void expectNothingHeldBack(KeptScene &scene, const QString &named, Gone gone, int position)
    {
        const bool produced = gone == Gone::InstanceRemoved || gone == Gone::InstanceNotInServerCopy
            || gone == Gone::InstanceLeftOutWhileShown;
        // Nothing waits for the value, and nothing names its field.
        const UnsentExecutions::WaitingWork waiting = UnsentExecutions::waitingOf(42);
        QVERIFY(waiting.waiting != UnsentExecutions::Waiting::ForInspector);
        QVERIFY2(!UnsentExecutions::waitingText(waiting).contains(named),
                 qPrintable(UnsentExecutions::waitingText(waiting)));
        QCOMPARE(UnsentExecutions::waitingCounts().value_or(UnsentExecutions::WaitingCounts()).forInspector, 0);

        // The Send goes without it, and so does the queue's road.
        const int before = scene.messages().size();
        const QJsonObject body = scene.send();
        QVERIFY2(!body.isEmpty() && !body.contains(QStringLiteral("failed")), qPrintable(QJsonDocument(body).toJson()));
        QCOMPARE(scene.messages().mid(before), QStringList{sentText});
        QVERIFY2(!QJsonDocument(body).toJson().contains("без цифр"), QJsonDocument(body).toJson().constData());
        QString queueWords;
        const QJsonObject queued = scene.queueSend(&queueWords);
        QVERIFY2(!queued.isEmpty(), qPrintable(queueWords));
        QVERIFY2(!QJsonDocument(queued).toJson().contains("без цифр"), QJsonDocument(queued).toJson().constData());
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
        // A sign-out now finds nothing left unsent to warn of.
        QCOMPARE(UnsentWorkGate::beforeAccountLeaves().executions, 0);

        // A new instance of the chain, where the gone one stood, shows nothing of the value; the Send still goes.
        if (produced) {
            const QPointer<BaseComponentViewModel> field = scene.addInstance(105);
            QVERIFY(field);
            // The server's answers numbered the instances afresh: the new one takes the gone one's place.
            if (gone != Gone::InstanceRemoved)
                QCOMPARE(field->componentItem().key.answeredPosition, position);
            QCOMPARE(field->property("answerLiveData").toString(), QString());
            QVERIFY(!field->hasUnstoredValue());
            const int sent = scene.messages().size();
            const QJsonObject again = scene.send();
            QVERIFY2(!again.contains(QStringLiteral("failed")), qPrintable(QJsonDocument(again).toJson()));
            QCOMPARE(scene.messages().mid(sent), QStringList{sentText});
            QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::Nothing);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FakeDBusService::usePrivateSystemBus());
        m_zone = std::make_unique<FixedTimeZone>();
    }
    void cleanupTestCase() { m_zone.reset(); }

    void aKeptValueWhoseFieldIsGoneHoldsNothing_data()
    {
        QTest::addColumn<Gone>("gone");
        QTest::newRow("the produced chain removed by its manager") << Gone::InstanceRemoved;
        QTest::newRow("the produced chain left out of another phone's send, taken again")
            << Gone::InstanceNotInServerCopy;
        QTest::newRow("the produced chain left out of another phone's send, taken again while its field shows a value")
            << Gone::InstanceLeftOutWhileShown;
        QTest::newRow("its question taken out of the content, taken again") << Gone::QuestionNotInContent;
        QTest::newRow("the field taken out of the content, taken again") << Gone::ComponentNotInContent;
    }

    void aKeptValueWhoseFieldIsGoneHoldsNothing()
    {
        QFETCH(Gone, gone);
        KeptScene scene;
        const bool produced = gone == Gone::InstanceRemoved || gone == Gone::InstanceNotInServerCopy
            || gone == Gone::InstanceLeftOutWhileShown;
        const QString named = produced ? QStringLiteral("«room note»") : QStringLiteral("«two»");

        scene.open(Road::DetailsTake);
        QVERIFY(scene.save(7, 100, QStringLiteral("A1")));
        if (gone == Gone::InstanceLeftOutWhileShown) {
            QVERIFY(scene.addInstance(105));
            QVERIFY(!scene.send().contains(QStringLiteral("failed")));
            QPointer<BaseComponentViewModel> field = scene.inInstance(105);
            QVERIFY(field);
            const int position = field->componentItem().key.answeredPosition;
            field->setProperty("answerLiveData", QStringLiteral("без цифр"));
            QVERIFY(field->hasUnstoredValue());
            scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}}));
            scene.refreshLists();
            scene.open(Road::ExecutedList);
            QCOMPARE(scene.shown(7, 100), QStringLiteral("B1"));
            QCOMPARE(KeptScene::instanceRows(), 0);
            // The opening ended the field after the server's answers dropped its instance: its value is kept for it.
            const boost::optional<QString> kept =
                scene.progressInteractor.keptShownValue(ComponentIdItem(105, 50, position, 9, 42));
            QVERIFY(kept && kept->contains(QStringLiteral("без цифр")));
            expectNothingHeldBack(scene, named, gone, position);
            return;
        }
        // A text its rule refuses, shown at a sign-out: kept, it holds the task.
        QPointer<BaseComponentViewModel> field = produced ? scene.addInstance(105) : scene.onQuestion(8, 101);
        QVERIFY(field);
        const int position = field->componentItem().key.answeredPosition;
        field->setProperty("answerLiveData", QStringLiteral("без цифр"));
        QVERIFY(field->hasUnstoredValue());
        scene.signOutAndIn();
        QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForInspector);
        QVERIFY2(UnsentExecutions::waitingText(UnsentExecutions::waitingOf(42)).contains(named),
                 qPrintable(UnsentExecutions::waitingText(UnsentExecutions::waitingOf(42))));

        // Opened again, the kept value waits in its field.
        scene.open(Road::DetailsTake);
        field = produced ? scene.inInstance(105) : scene.onQuestion(8, 101);
        QVERIFY(field);
        QCOMPARE(field->property("answerLiveData").toString(), QStringLiteral("без цифр"));
        QVERIFY(field->hasUnstoredValue());

        if (gone == Gone::InstanceRemoved) {
            BaseComponentViewModel *manager = scene.onQuestion(8, 104);
            QVERIFY(manager);
            invoke(manager, "onClickedDelete", {-1, 0});
            QCOMPARE(KeptScene::instanceRows(), 0);
        } else {
            // A later save hides the field, and the Send goes; then the server gives the task otherwise, and the
            // inspector opens it from the executed list.
            if (produced) {
                BaseComponentViewModel *switchField = scene.inInstance(106);
                QVERIFY(switchField);
                switchField->setProperty("answerLiveData", QStringLiteral("скрыть"));
                invoke(switchField, "save");
                QVERIFY(!scene.listed(105));
            } else {
                QVERIFY(scene.save(7, 100, QStringLiteral("скрыть")));
                QVERIFY(!scene.onQuestion(8, 101));
            }
            QVERIFY(!UnsentExecutions::holdsUnsent(42) || !scene.send().contains(QStringLiteral("failed")));
            if (gone == Gone::InstanceNotInServerCopy)
                scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}}));
            else
                scene.held.setContent(contentWithout(gone));
            scene.refreshLists();
            scene.open(Road::ExecutedList);
            if (produced) {
                QCOMPARE(scene.shown(7, 100), QStringLiteral("B1"));
                QCOMPARE(KeptScene::instanceRows(), 0);
            } else {
                // What would show the field again shows nothing: the server's content no longer holds it.
                QVERIFY(scene.save(7, 100, QStringLiteral("показать")));
                QVERIFY(!scene.onQuestion(8, 101));
            }
        }

        expectNothingHeldBack(scene, named, gone, position);
    }
};

TELVARION_TEST(KeptValueGoneTest)

#include "KeptValueGoneTest.moc"
