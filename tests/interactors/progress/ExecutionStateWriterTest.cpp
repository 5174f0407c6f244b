/*
 * Checks the message that reports an execution's progress, and the two counts made along with it:
 * required components and, among them, answered ones. A test describes the components in a reserve
 * and the answers in rows, saves both, and then asks the writer for the message, which is examined
 * as JSON. The counts come back through reference arguments. Chain 3 is not listed beside chain 1
 * in the message: it is produced by the chain manager, component 17, and travels inside that
 * component's answer, so both the counting and the checks have to descend into it.
 */
#include "../../business/progress/AnsweredChainsFixture.h"
#include "TestRegistry.h"

#include "interactors/progress/ExecutionStateWriter.h"

#include <QTest>

using namespace AnsweredChainsFixture;
using namespace DatabaseFixture;

class ExecutionStateWriterTest : public QObject
{
    Q_OBJECT

private:
    // Has to stay above m_storage, whose initialiser points into it: members are initialised in
    // the order of their declaration.
    Facade m_facade;
    LocalStorage *m_storage = &m_facade.storage;

    /** Chains 1 and 2, and chain 3 with question 301 for a chain manager to produce; no components yet. */
    static ReserveData withProducedChain()
    {
        ReserveData reserve = twoChains();
        reserve.chains.append(chain(3));
        reserve.questions.append(question(301, 3));
        // With the list emptied, the counts depend only on the components a test adds itself.
        reserve.components.clear();
        return reserve;
    }

private slots:
    // Qt Test calls this before each test function and each data row, so answers saved by one row
    // cannot add to the counts of the next.
    void init() { freshDatabase(); }

    void messageCarriesTheProgressAndCountsRequiredAnswers()
    {
        ReserveData reserve = withProducedChain();

        AnsweredComponentData answered = answeredRow(11, ComponentType::InputString, 1, 101, 0, 1);
        answered.isRequired = true;
        answered.stringAnswer = QStringLiteral("done");
        answered.startTime = 50;
        answered.endTime = 100;
        // Required but left without an answer, so it raises the first count and not the second.
        AnsweredComponentData unanswered = answeredRow(12, ComponentType::InputInt, 1, 101, 0, 2);
        unanswered.isRequired = true;
        AnsweredComponentData readOnly = answeredRow(13, ComponentType::InputInt, 1, 101, 0, 3);
        readOnly.isRequired = true;
        // Has a start time but no end time and is not marked as required. The message is expected
        // to carry its text all the same, with a start time of 0 instead of 40.
        AnsweredComponentData unfinished = answeredRow(14, ComponentType::InputString, 1, 101, 0, 4);
        unfinished.stringAnswer = QStringLiteral("typing");
        unfinished.startTime = 40;
        // The 4 in braces is the answered position of the produced chain. Row 31, answeredChain(3,
        // 4) and answeredQuestion(301, 3, 4) carry the same 4, which ties the nested answers to
        // this manager, so change them together.
        const AnsweredComponentData manager = chainManagerRow(17, 1, 101, 5, 3, {4});
        AnsweredComponentData nested = answeredRow(31, ComponentType::InputFloat, 3, 301, 4, 1);
        nested.isRequired = true;
        nested.numericAnswer = 2.5;

        const QList<AnsweredComponentData> rows{answered, unanswered, readOnly, unfinished, manager, nested};
        // The permission belongs to the component's description in the reserve, not to its
        // answered row, so it is given here and not where row 13 is built.
        for (const AnsweredComponentData &row : rows)
            addComponent(reserve, row, row.id == 13 ? ComponentPermission(ComponentPermission::ReadOnly)
                                                    : ComponentPermission());
        QVERIFY(m_storage->saveReserveData(reserve));
        QVERIFY(m_storage->saveAnsweredChain({answeredChain(1, 0), answeredChain(2, 3), answeredChain(3, 4)},
                                             {answeredQuestion(101, 1, 0), answeredQuestion(301, 3, 4)}, rows));
        // Only chain 1 gets a selected chain. Its number 77 comes back in the message as
        // selected_chain_id.
        QVERIFY(m_storage->saveSelectedChains({SelectedChainData(1, 77, 0, 5, QStringLiteral("chain 1"), QString())}));

        // No count can be -9, so a counter the writer failed to set would show in the comparison.
        int first = -9;
        int second = -9;
        ExecutionStateWriter writer(m_storage);
        // Chain 2 is handed over too, but it has neither an answered question nor a selected chain
        // here, and the message is expected to hold one chain.
        const ExecutionStateMessage message =
            writer.changeExecutionStateMessage(5, {answeredChain(1, 0), answeredChain(2, 3)}, first, second);
        // 11 and 12 here, 31 inside the produced chain; 13 is read-only; 11 and 31 are answered.
        QCOMPARE(first, 3);
        QCOMPARE(second, 2);

        const QVariantMap map = message.toVariantMap();
        const QByteArray text = maskedJson(map);
        // Only the two ends are compared as text, and the components between them are checked
        // field by field below. Object keys come out sorted, which is why participant precedes
        // state and type. The participant is the string "{}", not an object.
        QVERIFY2(text.startsWith(R"({"participant":"{}","state":{"executionInitialized":true,"id":5,"isValid":true,)"
                                 R"("selected_chains":[{"execution_id":5,"id":1,"isValid":true,"name":"chain 1",)"
                                 R"("position":1,"questions":[{"id":101,"isValid":true,"question_components":[)"),
                 text.constData());
        QVERIFY2(text.endsWith(R"(],"selected_chain_id":77,"uuid":"<uuid>"}],"uuid":""},"type":"change-execution-state"})"),
                 text.constData());

        const QJsonObject state = QJsonObject::fromVariantMap(map).value(QStringLiteral("state")).toObject();
        const QJsonArray chains = state.value(QStringLiteral("selected_chains")).toArray();
        QCOMPARE(chains.size(), 1);
        const QMap<int, QJsonObject> components = componentsById(chains);
        // The keys of a QMap come in ascending order. 31 is absent because it lies inside the
        // answer of 17, not beside it.
        QCOMPARE(components.keys(), (QList<int>{11, 12, 13, 14, 17}));
        QCOMPARE(components[11].value(QStringLiteral("start_time")), QJsonValue(50));
        QCOMPARE(components[11].value(QStringLiteral("answer")), QJsonValue(QStringLiteral("done")));
        QCOMPARE(components[13].value(QStringLiteral("permission")), QJsonValue(QStringLiteral("ro")));
        // The row was saved with 40; without an end time the message reports 0, whereas finished
        // row 11 keeps its 50.
        QCOMPARE(components[14].value(QStringLiteral("start_time")), QJsonValue(0));
        QCOMPARE(components[14].value(QStringLiteral("answer")), QJsonValue(QStringLiteral("typing")));
        QCOMPARE(components[17].value(QStringLiteral("type")), QJsonValue(QStringLiteral("chain_manager")));
        const QJsonArray produced =
            components[17].value(QStringLiteral("answer")).toObject().value(QStringLiteral("question_chains")).toArray();
        QCOMPARE(componentsById(produced).value(31).value(QStringLiteral("answer")), QJsonValue(2.5));

        // Read back, it keeps what the peer relies on.
        const ExecutionStateMessage read = ExecutionStateMessage::fromJson(QJsonObject::fromVariantMap(map));
        QCOMPARE(read.type, QStringLiteral("change-execution-state"));
        QCOMPARE(read.state.executionInitialized, true);
        QCOMPARE(read.state.id, 5);
        // Qt treats a null and an empty string as equal, so this accepts either.
        QCOMPARE(read.state.uuid, QString());
    }

    // Crosses five kinds of component with four placements, giving 20 rows. A placement marked
    // false turns the expected addition into "0/0", whatever the component is.
    void theCountsTakeTheRequiredComponentsTheInspectorIsShown_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("placement");
        // What the counts add to those of the answered required text beside the manager: "required/answered".
        QTest::addColumn<QString>("added");
        // The test reads these texts back with startsWith and contains, so rewording one changes
        // what gets built. For example, "not required, answered" neither starts with "required"
        // nor contains "not answered", so it yields an optional component with an answer.
        const QList<QPair<QString, QString>> components{{QStringLiteral("required, answered"), QStringLiteral("1/1")},
                                                        {QStringLiteral("required, not answered"), QStringLiteral("1/0")},
                                                        {QStringLiteral("not required, answered"), QStringLiteral("0/0")},
                                                        {QStringLiteral("required, read only"), QStringLiteral("0/0")},
                                                        {QStringLiteral("required, hidden by conditions"), QStringLiteral("0/0")}};
        // The two false placements differ only in the manager: when it is read-only or hidden,
        // everything in the chain it produced drops out of the counts.
        const QList<QPair<QString, bool>> placements{{QStringLiteral("in the chain"), true},
                                                     {QStringLiteral("in a produced chain"), true},
                                                     {QStringLiteral("in a chain of a read-only manager"), false},
                                                     {QStringLiteral("in a chain of a hidden manager"), false}};
        for (const auto &placement : placements) {
            for (const auto &component : components) {
                QTest::newRow(qPrintable(component.first + QStringLiteral(", ") + placement.first))
                    << component.first << placement.first
                    << (placement.second ? component.second : QStringLiteral("0/0"));
            }
        }
    }

    void theCountsTakeTheRequiredComponentsTheInspectorIsShown()
    {
        QFETCH(QString, component);
        QFETCH(QString, placement);
        QFETCH(QString, added);
        ReserveData reserve = withProducedChain();

        // This answered required component adds one to both counts in every row, so the additions
        // are measured from 1/1 and not from zero.
        AnsweredComponentData beside = answeredRow(11, ComponentType::InputInt, 1, 101, 0, 1);
        beside.isRequired = true;
        beside.numericAnswer = 1;
        AnsweredComponentData manager = chainManagerRow(17, 1, 101, 2, 3, {4});
        manager.isVisible = placement != QLatin1String("in a chain of a hidden manager");
        const bool inChain = placement == QLatin1String("in the chain");
        // The component under test is either 12, beside the manager in question 101, or 31, in the
        // produced chain at answered position 4.
        AnsweredComponentData counted =
            inChain ? answeredRow(12, ComponentType::InputInt, 1, 101, 0, 3) : answeredRow(31, ComponentType::InputInt, 3, 301, 4, 1);
        counted.isRequired = component.startsWith(QLatin1String("required"));
        // The read-only and hidden kinds get an answer as well. If the writer wrongly counted one,
        // the result would be "1/1" where "0/0" is expected.
        if (!component.contains(QLatin1String("not answered")))
            counted.numericAnswer = 2;
        counted.isVisible = !component.contains(QLatin1String("hidden"));

        const QList<AnsweredComponentData> rows{beside, manager, counted};
        for (const AnsweredComponentData &row : rows) {
            // Either the component itself or its manager can be read-only. The value used is Read,
            // whereas the test above uses ReadOnly; both have to keep a component out of the
            // counts.
            const bool readOnly = (row.id == counted.id && component.contains(QLatin1String("read only")))
                || (row.id == manager.id && placement.contains(QLatin1String("read-only")));
            addComponent(reserve, row, readOnly ? ComponentPermission(ComponentPermission::Read) : ComponentPermission());
        }
        QVERIFY(m_storage->saveReserveData(reserve));
        QVERIFY(m_storage->saveAnsweredChain({answeredChain(1, 0), answeredChain(3, 4)},
                                             {answeredQuestion(101, 1, 0), answeredQuestion(301, 3, 4)}, rows));

        int first = -9;
        int second = -9;
        ExecutionStateWriter writer(m_storage);
        // Only chain 1 is passed, so chain 3 can be reached only through its manager's answer.
        const ExecutionStateMessage message = writer.changeExecutionStateMessage(5, {answeredChain(1, 0)}, first, second);
        // Takes off the component beside. For an answered required component in a produced chain
        // both counters are 2, which gives "1/1".
        QCOMPARE(QStringLiteral("%1/%2").arg(first - 1).arg(second - 1), added);
        // The progress keeps every answer, counted or not.
        const QJsonObject state = QJsonObject::fromVariantMap(message.toVariantMap()).value(QStringLiteral("state")).toObject();
        QMap<int, QJsonObject> components = componentsById(state.value(QStringLiteral("selected_chains")).toArray());
        // For a nested component the search moves into the answer of 17. This holds for a
        // read-only or hidden manager too, since its answer must still be sent.
        if (!inChain)
            components = componentsById(components.value(17)
                                            .value(QStringLiteral("answer"))
                                            .toObject()
                                            .value(QStringLiteral("question_chains"))
                                            .toArray());
        // An unanswered component must carry an explicit null. A missing component or key would
        // give an undefined value, which does not equal null.
        QCOMPARE(components.value(counted.id).value(QStringLiteral("answer")),
                 counted.numericAnswer ? QJsonValue(2) : QJsonValue(QJsonValue::Null));
    }
};

TELVARION_TEST(ExecutionStateWriterTest)
#include "ExecutionStateWriterTest.moc"
