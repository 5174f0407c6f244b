/*
 * Checks ConditionsChecker against a freshly created database and a shared TaskProgressState. The
 * tests build conditions from JSON text and components from plain fields, pass both to a checker,
 * and then read the outcome from the component they passed in, from the returned change flag or
 * from the rows stored for execution 5. The state supplies what the conditions look at: the stored
 * answers, the id of the open execution and the reserve data. init() replaces both database and
 * state before a test runs, so the row counts start at zero.
 */
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "business/task_progress/chains/ConditionsChecker.h"
#include "storage/database/DatabaseManager.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/StateDataRepository.h"

#include <QTest>

namespace {

// Constant expressions fix the outcome of a condition without any stored answer, so a test can
// choose which condition holds.
const QString alwaysTrue = QStringLiteral(R"({"type": "value", "value": true})");
const QString alwaysFalse = QStringLiteral(R"({"type": "value", "value": false})");
// Valid JSON whose operator does not exist, so the failure comes from evaluating the condition and
// not from parsing its text.
const QString broken = QStringLiteral(R"({"operator": "no such operator"})");

// The colour and both image fields are derived from the id, so a test can tell which condition
// supplied a look: id 9 gives "#9", "image 9" and "code 9". The execution is 5, the one checker()
// is made for.
ComponentConditionData condition(int id, int componentId, const QString &type, const QString &text,
                                 const QString &setting = QString())
{
    ComponentConditionData condition;
    condition.id = id;
    condition.executionId = 5;
    condition.questionComponentId = componentId;
    condition.type = type;
    condition.conditionString = text;
    condition.settingsString = setting;
    condition.color = QStringLiteral("#%1").arg(id);
    condition.image = QStringLiteral("image %1").arg(id);
    condition.imageCode = QStringLiteral("code %1").arg(id);
    return condition;
}

// Visible from the start, so a test that expects a hidden component sees a real change. The uuid
// joins id and answered position, which keeps two instances of one component apart: component 31
// at positions 0 and 2 gets "uuid-31-0" and "uuid-31-2".
AnsweredComponentData component(int id, ComponentType::Kind kind, int chainId = 1, int answeredPosition = 0)
{
    AnsweredComponentData component;
    component.id = id;
    component.chainId = chainId;
    component.answeredPosition = answeredPosition;
    component.questionId = 101;
    component.executionId = 5;
    component.componentType = ComponentType(kind);
    component.isVisible = true;
    component.uuid = QStringLiteral("uuid-%1-%2").arg(id).arg(answeredPosition);
    return component;
}

// The ids are pasted into the JSON array as they stand, so the caller decides between numbers and
// quoted text, as in "4", 6.
QString filterSetting(const QString &ids)
{
    return QStringLiteral(R"({"filter": {"entity_value_ids": [%1]}})").arg(ids);
}

} // namespace

class ConditionsCheckerTest : public QObject
{
    Q_OBJECT

private:
    // The order of these members matters: the repository takes the address of the database and the
    // storage takes both, and C++ initialises members in the order of declaration and destroys
    // them in reverse.
    DatabaseManager m_database;
    StateDataRepository m_states{&m_database};
    LocalStorage m_storage{&m_database, &m_states};
    // Shared with the checkers made from it, so a test can change the answers between two checks
    // of one checker.
    QSharedPointer<TaskProgressState> m_state;

    // Gives a new checker on each call, so nothing parsed for one call is left for the next. Tests
    // about what a checker keeps hold one in a local variable instead.
    ConditionsChecker checker() { return ConditionsChecker(&m_storage, 5, QString(), m_state); }

    // Component rows stored for execution 5, which show whether a check wrote anything.
    int storedRows() { return m_storage.getExecutionAnswers(5).components.size(); }

private slots:
    // Qt Test calls this before each test function and before each data row. The old database goes
    // before a new one is opened, and a failed QVERIFY here keeps the test function from running.
    void init()
    {
        QVERIFY(DatabaseManager::removeDatabase());
        DatabaseManager::openDatabase();
        m_state.reset(new TaskProgressState);
    }

    // Conditions of one type are combined in two ways. For a flag the last one decides: conditions
    // 1 and 2 say true, then false, and the component ends hidden. Filters whose condition holds
    // are united without duplicates: 3, 5 and 5, 7 give 3, 5, 7, while the 9 of condition 6 stays
    // out because its condition is false.
    void conditionsDecideVisibilityRequirementAndFilters()
    {
        AnsweredComponentData text = component(11, ComponentType::InputString);
        const bool changed = checker().applyConditions(
            {condition(1, 11, QStringLiteral("visible"), alwaysTrue),
             condition(2, 11, QStringLiteral("visible"), alwaysFalse),
             condition(3, 11, QStringLiteral("required"), alwaysTrue),
             condition(4, 11, QStringLiteral("filter"), alwaysTrue, filterSetting(QStringLiteral("3, 5"))),
             condition(5, 11, QStringLiteral("filter"), alwaysTrue, filterSetting(QStringLiteral("5, 7"))),
             condition(6, 11, QStringLiteral("filter"), alwaysFalse, filterSetting(QStringLiteral("9"))),
             condition(7, 11, QStringLiteral("color_settings"), alwaysFalse),
             condition(8, 12, QStringLiteral("visible"), alwaysFalse)},
            text);
        QVERIFY(changed);
        QVERIFY(!text.isVisible);
        QVERIFY(text.isRequired);
        QCOMPARE(text.enabledElements, (QList<int>{3, 5, 7}));
    }

    // One checker makes three checks with the same conditions while only the state's answers
    // change, so a result kept from an earlier check would show up as a wrong flag.
    void aCheckerReadsTheAnswersAsTheyAreAtEachCheck()
    {
        // The checker keeps what it parsed; the answers its conditions read are those of the moment.
        AnsweredComponentData other = component(31, ComponentType::InputString);
        other.stringAnswer = QStringLiteral("no");
        m_state->storedAnswers.components = {other};
        m_state->m_currentExecutionId = 5;
        // Holds when the answer of component 31 is "yes". The visibility of component 11 thus
        // depends on another component's stored answer.
        const QString otherIsYes = QStringLiteral(
            R"({"operator": "==", "operand": {"type": "answer", "value": {"find_by": {"question_component_id": 31}}},
                "other_operand": {"type": "value", "value": "yes"}})");
        const QList<ComponentConditionData> conditions = {condition(1, 11, QStringLiteral("visible"), otherIsYes)};
        ConditionsChecker kept = checker();
        AnsweredComponentData text = component(11, ComponentType::InputString);
        // The answer is "no", so the component goes from visible to hidden, which counts as a
        // change.
        QVERIFY(kept.applyConditions(conditions, text));
        QVERIFY(!text.isVisible);

        m_state->storedAnswers.components[0].stringAnswer = QStringLiteral("yes");
        QVERIFY(kept.applyConditions(conditions, text));
        QVERIFY(text.isVisible);
        // With no answer to find, the comparison does not hold, and the component is hidden again.
        m_state->storedAnswers.components = {};
        QVERIFY(kept.applyConditions(conditions, text));
        QVERIFY(!text.isVisible);
    }

    // Whatever a checker keeps from an earlier list must not outlive a change to that list. The
    // cases are a text replaced under the same id, a condition appended, and a wholly different
    // list.
    void aCheckerHandedAnotherListUsesThatList()
    {
        ConditionsChecker kept = checker();
        AnsweredComponentData text = component(11, ComponentType::InputString);
        QList<ComponentConditionData> conditions = {condition(1, 11, QStringLiteral("visible"), alwaysFalse)};
        kept.applyConditions(conditions, text);
        QVERIFY(!text.isVisible);

        // The same list, changed in place by its owner after the checker saw it.
        conditions[0].conditionString = alwaysTrue;
        // The condition still has id 1 and the list still has one entry, so neither would reveal
        // that the text has changed.
        kept.applyConditions(conditions, text);
        QVERIFY(text.isVisible);
        conditions.append(condition(2, 11, QStringLiteral("required"), alwaysTrue));
        kept.applyConditions(conditions, text);
        QVERIFY(text.isRequired);
        // The only condition here belongs to component 12, so its false outcome must not hide
        // component 11.
        kept.applyConditions({condition(3, 12, QStringLiteral("visible"), alwaysFalse)}, text);
        QVERIFY(text.isVisible);
    }

    // Condition 41 cannot be evaluated, so the flag it aims at keeps its earlier value, true, and
    // condition 42 is still applied to the same component.
    void brokenConditionIsLoggedAndTheNextStillApplies()
    {
        AnsweredComponentData text = component(11, ComponentType::InputString);
        MessageCatcher catcher;
        checker().applyConditions({condition(41, 11, QStringLiteral("visible"), broken),
                                   condition(42, 11, QStringLiteral("required"), alwaysTrue)},
                                  text);
        QVERIFY(text.isRequired);
        QVERIFY(text.isVisible);
        const QList<MessageCatcher::Message> warnings = catcher.messagesOfType(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        // Only the start of the message is compared, up to the id that leads to the faulty
        // condition; the error text after it is free to vary.
        QVERIFY2(warnings.first().text.startsWith(QLatin1String("Condition with id = 41 is wrong. Error msg:")),
                 qPrintable(warnings.first().text));
    }

    // checkComponent stores the component when it reports a change and leaves the table alone
    // otherwise. The row count goes 0, 1, 1, 2 through the four checks.
    void componentWithoutConditionsIsNotStored()
    {
        AnsweredComponentData text = component(11, ComponentType::InputString);
        QVERIFY(!checker().checkComponent(text, {}).changed);
        QCOMPARE(storedRows(), 0);

        // Values a filter that is gone offered are a change: the list is offered whole again.
        AnsweredComponentData choice = component(12, ComponentType::ListMultipleChoice);
        choice.enabledElements = {1, 2};
        QVERIFY(checker().checkComponent(choice, {}).changed);
        QVERIFY(choice.enabledElements.isEmpty());
        QCOMPARE(storedRows(), 1);
        // The first check has already emptied the offered values, so the same call now finds
        // nothing to change and writes nothing.
        QVERIFY(!checker().checkComponent(choice, {}).changed);
        QCOMPARE(storedRows(), 1);

        // The text component had no row until now; being hidden is its first change, and it adds
        // the second row.
        QVERIFY(checker().checkComponent(text, {condition(1, 11, QStringLiteral("visible"), alwaysFalse)}).changed);
        QCOMPARE(storedRows(), 2);
    }

    // "before" is the flag ahead of the check; "first" and "last" are the outcomes of the two
    // conditions. In the first two rows the first condition flips the flag and the last one flips
    // it back, so a checker that counted each step would wrongly report a change.
    void conditionsThatDisagreeChangeOnlyWhatTheLastDecides_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("last");
        QTest::newRow("shown, hidden then shown") << "visible" << true << false << true;
        QTest::newRow("optional, required then optional") << "required" << false << true << false;
        QTest::newRow("hidden, hidden then shown") << "visible" << false << false << true;
    }

    /** Several conditions over one flag: the last one holds, and a check leaving the flag as it was stores nothing. */
    void conditionsThatDisagreeChangeOnlyWhatTheLastDecides()
    {
        QFETCH(QString, type);
        QFETCH(bool, before);
        QFETCH(bool, first);
        QFETCH(bool, last);
        AnsweredComponentData text = component(11, ComponentType::InputString);
        // A reference into the component, so that setting the start value and reading the result
        // both reach the field the conditions act on.
        bool &flag = type == QLatin1String("visible") ? text.isVisible : text.isRequired;
        flag = before;
        const ConditionsOutcome outcome = checker().checkComponent(
            text, {condition(1, 11, type, first ? alwaysTrue : alwaysFalse),
                   condition(2, 11, type, last ? alwaysTrue : alwaysFalse)});
        QCOMPARE(flag, last);
        // A change is measured from the start value to the final one. Starting hidden, with false
        // then true, the flag ends true, so a change is reported and one row stored.
        QCOMPARE(outcome.changed, last != before);
        QCOMPARE(storedRows(), last != before ? 1 : 0);
    }

    // A filter also cuts down an answer already given: with 3 and 5 on offer, the 9 is removed
    // although it is held as text, and the order of the rest is kept.
    void choiceNoLongerOfferedLeavesTheAnswer()
    {
        AnsweredComponentData choice = component(11, ComponentType::ListMultipleChoice);
        choice.listAnswer = {3, QStringLiteral("9"), 5};
        const ComponentConditionData filter =
            condition(1, 11, QStringLiteral("filter"), alwaysTrue, filterSetting(QStringLiteral("3, 5")));
        QVERIFY(checker().checkComponent(choice, {filter}).changed);
        QCOMPARE(choice.listAnswer, (QVector<QVariant>{3, 5}));
        // value(0) gives a default component when there is no row, so a missing row fails the
        // comparison instead of reading past the end of the list.
        QCOMPARE(m_storage.getAnsweredComponent(5, 1, 0, 11).value(0).listAnswer, (QVector<QVariant>{3, 5}));

        // A text answer is no choice; no filter offering anything keeps every choice.
        AnsweredComponentData text = component(12, ComponentType::InputString);
        text.listAnswer = {9};
        checker().applyConditions({condition(2, 12, QStringLiteral("filter"), alwaysTrue, filterSetting("3"))}, text);
        QCOMPARE(text.listAnswer, (QVector<QVariant>{9}));
        // The component still carries the offered values 3 and 5 from the filter above, and 9 is
        // not among them.
        choice.listAnswer = {9};
        // The filter's offer is gone, which is a change of its own; the choice stays.
        QVERIFY(checker().applyConditions({}, choice));
        QCOMPARE(choice.listAnswer, (QVector<QVariant>{9}));
        // The offered values were cleared by the call before, so repeating it changes nothing.
        QVERIFY(!checker().applyConditions({}, choice));
        QCOMPARE(choice.listAnswer, (QVector<QVariant>{9}));
    }

    void producedChainsTakeTheLooksOfTheirConditions()
    {
        // Answer 31 of the produced chain 3 is "yes" only at position 2.
        AnsweredComponentData no = component(31, ComponentType::InputString, 3, 0);
        no.stringAnswer = QStringLiteral("no");
        AnsweredComponentData yes = component(31, ComponentType::InputString, 3, 2);
        yes.stringAnswer = QStringLiteral("yes");
        m_state->storedAnswers.components = {no, yes};

        // The manager's numeric answer is the id of the chain it produces, and its list answer
        // holds the positions of the instances: chain 3 at positions 0 and 2.
        AnsweredComponentData manager = component(13, ComponentType::ChainManager);
        manager.numericAnswer = 3;
        manager.listAnswer = {0, 2};
        // A look left from earlier at position 0, where the condition does not hold; it has to
        // disappear, not merely stay beside the new one.
        manager.setSubChainStyle(0, QStringLiteral("#old"), QStringLiteral("old"), QStringLiteral("old"));
        // The comparison is evaluated once per produced instance, against the answers at that
        // instance's position: "no" at 0 and "yes" at 2.
        const QString yesAnswer = QStringLiteral(
            R"({"chain_comparisons": {"operator": "==", "operand": {"type": "answer", "value": {"find_by": {"question_component_id": 31}}},
                "other_operand": {"type": "value", "value": "yes"}}})");
        QVERIFY(checker().applyChainComparisons({condition(9, 13, QStringLiteral("color_settings"), yesAnswer)},
                                                manager));
        QCOMPARE(manager.subChainsColors, (QMap<int, QString>{{2, QStringLiteral("#9")}}));
        QCOMPARE(manager.subChainsImages, (QMap<int, QString>{{2, QStringLiteral("image 9")}}));
        QCOMPARE(manager.subChainsImagesCodes, (QMap<int, QString>{{2, QStringLiteral("code 9")}}));

        // Without the chain it produces the manager is left alone.
        manager.numericAnswer = boost::none;
        QVERIFY(!checker().applyChainComparisons({}, manager));
        QCOMPARE(manager.subChainsColors.size(), 1);
    }

    // Both A and B hold, and the later one, B, wins for every id. C comes last but has no
    // condition, so it does not count. Ids may be numbers or text, 1 and "2" here, and the map is
    // rebuilt, which drops the stale entry 7.
    void colourSettingsGiveEveryIdTheLastHoldingColour()
    {
        ServerConditionalSettingData first;
        first.condition = QJsonObject{{"type", "value"}, {"value", true}};
        first.color = QStringLiteral("A");
        ServerConditionalSettingData second = first;
        second.color = QStringLiteral("B");
        ServerConditionalSettingData empty;
        empty.color = QStringLiteral("C");
        QMap<int, QString> colours{{7, QStringLiteral("stale")}};
        QVERIFY(checker().colourSettings({first, second, empty}, {1, QStringLiteral("2")}, colours));
        QCOMPARE(colours, (QMap<int, QString>{{1, QStringLiteral("B")}, {2, QStringLiteral("B")}}));

        first.condition = QJsonObject{{"type", "value"}, {"value", false}};
        // The map goes from two entries to none and the call still returns false, so the result
        // does not say whether the map changed.
        QVERIFY(!checker().colourSettings({first}, {1}, colours));
        QVERIFY(colours.isEmpty());
    }

    void refreshChainStoresEveryComponentOfTheInstance()
    {
        // No execution open yet: nothing to refresh.
        QVERIFY(!checker().refreshChain(1, 0).changed);
        QCOMPARE(storedRows(), 0);

        // Two components belong to chain 1 and one to chain 2; only the instance of chain 1 at
        // position 0 is refreshed below.
        QVERIFY(m_storage.saveAnsweredComponents({component(11, ComponentType::InputString),
                                                  component(12, ComponentType::InputString),
                                                  component(21, ComponentType::InputString, 2)}));
        m_state->m_currentExecutionId = 5;
        // refreshChain takes no conditions as an argument; they come from the reserve data of the
        // shared state.
        m_state->reserveData.componentConditions = {condition(1, 12, QStringLiteral("visible"), alwaysFalse)};
        QVERIFY(checker().refreshChain(1, 0).changed);
        QVERIFY(!m_storage.getAnsweredComponent(5, 1, 0, 12).value(0).isVisible);
        QVERIFY(m_storage.getAnsweredComponent(5, 1, 0, 11).value(0).isVisible);
        // Component 12 is hidden already, so a second refresh has nothing to change.
        QVERIFY(!checker().refreshChain(1, 0).changed);
    }

    // An expression reads the same with or without the "chain_comparisons" wrapper. A filter
    // without a list of ids gives an empty list, and ids written as text or as numbers both come
    // out as integers.
    void expressionsAndFiltersAreReadFromText()
    {
        QCOMPARE(ConditionsChecker::conditionExpression(QStringLiteral(R"({"chain_comparisons": {"type": "value"}})")),
                 ConditionsChecker::conditionExpression(QStringLiteral(R"({"type": "value"})")));
        QVERIFY(ConditionsChecker::filterValueIds(QStringLiteral(R"({"filter": {}})")).isEmpty());
        QCOMPARE(ConditionsChecker::filterValueIds(filterSetting(QStringLiteral(R"("4", 6)"))), (QList<int>{4, 6}));
    }
};

// The include below brings in the code moc generates for a Q_OBJECT class declared in a .cpp file;
// it has to come after the class.
TELVARION_TEST(ConditionsCheckerTest)
#include "ConditionsCheckerTest.moc"
