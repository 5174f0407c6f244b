/*
 * Tests how a progress state finds the answer of a component relative to a cursor made of chain,
 * answered position and execution, and how it hands out queued chain positions. The lookup tests
 * share one fixture, built afresh on each call, whose lists hold near-duplicates so that a wrong
 * chain, pass or execution shows up as a different text. The remaining tests cover the pending
 * queue and what counts as an answer at all.
 */
#include "TestRegistry.h"

#include "engine/state/TaskProgressState.h"

#include <QTest>

// QTest stores column values in QVariant, so the type has to be a known metatype before a data
// table can carry it.
Q_DECLARE_METATYPE(AnsweredComponentData)

namespace {

AnsweredComponentData answer(int componentId, int chainId, int answeredPosition, const QString &text,
                             int executionId = 5)
{
    AnsweredComponentData component;
    component.id = componentId;
    component.chainId = chainId;
    component.answeredPosition = answeredPosition;
    component.executionId = executionId;
    component.stringAnswer = text;
    return component;
}

// Execution 5 with the cursor on chain 7 at answered position 2.
TaskProgressState stateAtCursor()
{
    TaskProgressState state;
    state.setCurrentPosition(7, 2, 5);
    // List order matters here: component 20 has position 4 ahead of position 1, so a lookup by
    // list order and one by lowest position give different texts.
    state.storedAnswers.components = {
        answer(10, 7, 1, QStringLiteral("chain 7 first pass")),
        answer(10, 7, 2, QStringLiteral("chain 7 second pass")),
        answer(10, 7, 3, QStringLiteral("chain 7 third pass")),
        answer(11, 7, 1, QStringLiteral("only an earlier pass")),
        answer(20, 9, 4, QStringLiteral("chain 9 first found")),
        answer(20, 9, 1, QStringLiteral("chain 9 found later")),
        answer(21, 7, 2, QStringLiteral("stored")),
        answer(30, 9, 1, QStringLiteral("other execution"), 6),
    };
    // Same component, chain, position and execution as the stored entry for 21, so the text alone
    // tells which list answered.
    state.builtAnswers.components = {answer(21, 7, 2, QStringLiteral("built"))};
    // The first entry for 40 carries no answer and must be passed over for the second; the one for
    // 41 lies off the cursor's chain.
    state.selectedAnswers = {
        answer(40, 7, 2, QString()),
        answer(40, 7, 2, QStringLiteral("selected with an answer")),
        answer(41, 9, 2, QStringLiteral("selected of another chain")),
    };
    return state;
}

} // namespace

class TaskProgressStateTest : public QObject
{
    Q_OBJECT

private slots:
    void findsConditionAnswerUnderCursor_data()
    {
        QTest::addColumn<int>("componentId");
        QTest::addColumn<QString>("expected");

        QTest::newRow("cursor chain: only the cursor's pass") << 10 << QStringLiteral("chain 7 second pass");
        // Component 11 was answered at position 1 while the cursor stands at 2; on the cursor's
        // chain there is no fallback to an earlier pass.
        QTest::newRow("cursor chain: no answer at the cursor's pass") << 11 << QString();
        QTest::newRow("other chain: first answer at any pass") << 20 << QStringLiteral("chain 9 first found");
        QTest::newRow("built wins over stored") << 21 << QStringLiteral("built");
        // The entry for 30 belongs to execution 6, the state to execution 5.
        QTest::newRow("other execution") << 30 << QString();
        QTest::newRow("selected only with an answer") << 40 << QStringLiteral("selected with an answer");
        QTest::newRow("selected must sit on the cursor's chain") << 41 << QString();
        QTest::newRow("no answer at all") << 99 << QString();
    }

    void findsConditionAnswerUnderCursor()
    {
        QFETCH(int, componentId);
        QFETCH(QString, expected);

        const auto found = stateAtCursor().findConditionAnswer(componentId);
        // A null expected string means that nothing may be found; the found texts come from
        // QStringLiteral and are not null.
        QCOMPARE(bool(found), !expected.isNull());
        if (found)
            QCOMPARE(found->stringAnswer, expected);
    }

    void findsNothingBeforeAnExecutionIsSet()
    {
        TaskProgressState state = stateAtCursor();
        // Chain and position stay set, so the missing execution alone has to stop the lookups.
        // With execution 5 all three ids below would be found.
        state.m_currentExecutionId = boost::none;
        QVERIFY(!state.findConditionAnswer(20));
        QVERIFY(!state.findConditionAnswer(40));
        QVERIFY(!state.findStoredAnswer(10));
    }

    void movingTheCursorKeepsTheExecution()
    {
        TaskProgressState state = stateAtCursor();
        // Without a third argument the execution set earlier is kept, and the lookup moves from
        // the second pass to the third.
        state.setCurrentPosition(7, 3);
        QCOMPARE(state.m_currentExecutionId, boost::optional<int>(5));
        QCOMPARE(state.findConditionAnswer(10)->stringAnswer, QStringLiteral("chain 7 third pass"));
    }

    void findsStoredAnswerOfCursorChainAtAnyPass()
    {
        const TaskProgressState state = stateAtCursor();
        // Built answers are not stored ones; other chains are not looked at.
        QCOMPARE(state.findStoredAnswer(10)->stringAnswer, QStringLiteral("chain 7 first pass"));
        QCOMPARE(state.findStoredAnswer(21)->stringAnswer, QStringLiteral("stored"));
        // No stored entry has id 40, so this result comes from the selected answers, again
        // skipping the one without an answer.
        QCOMPARE(state.findStoredAnswer(40)->stringAnswer, QStringLiteral("selected with an answer"));
        QVERIFY(!state.findStoredAnswer(20));
    }

    void takesPendingSelectedChainsInOrder()
    {
        TaskProgressState state;
        // An entry stands for the chain of its id; the server's selection id (1, 2, 3) names no chain.
        state.pendingSelectedChains = {SelectedChainData(7, 1, 5, 5, QStringLiteral("a"), QString()),
                                       SelectedChainData(9, 2, 1, 5, QStringLiteral("b"), QString()),
                                       SelectedChainData(7, 3, 8, 5, QStringLiteral("c"), QString())};

        // Taking a position removes its entry. Chain 7 gives 5, then 8, then nothing, although the
        // entry of chain 9 sits between its two.
        QCOMPARE(state.takeSelectedChainPosition(7), boost::optional<int>(5));
        QCOMPARE(state.takeSelectedChainPosition(7), boost::optional<int>(8));
        QCOMPARE(state.takeSelectedChainPosition(7), boost::optional<int>());
        QCOMPARE(state.takeSelectedChainPosition(2), boost::optional<int>());
        // Chain 9 is all that is left in the queue by now, so its position 1 comes out and the
        // next call finds the queue empty.
        QCOMPARE(state.takeFirstSelectedChainPosition(), boost::optional<int>(1));
        QCOMPARE(state.takeFirstSelectedChainPosition(), boost::optional<int>());
    }

    void hasAnswer_data()
    {
        QTest::addColumn<AnsweredComponentData>("component");
        QTest::addColumn<bool>("expected");

        AnsweredComponentData empty;
        QTest::newRow("nothing") << empty << false;
        AnsweredComponentData zero;
        // Presence decides, not the value: a number of 0 is an answer, as is a list holding one
        // invalid QVariant or a default check-in.
        zero.numericAnswer = 0.0;
        QTest::newRow("the number 0") << zero << true;
        AnsweredComponentData entry;
        entry.listAnswer = {QVariant()};
        QTest::newRow("a list entry") << entry << true;
        AnsweredComponentData checkIn;
        checkIn.checkInAnswer = CheckInAnswer();
        QTest::newRow("a check-in") << checkIn << true;
        AnsweredComponentData text;
        // A single blank is enough, since the text is not trimmed before the check.
        text.stringAnswer = QStringLiteral(" ");
        QTest::newRow("a text") << text << true;
    }

    void hasAnswer()
    {
        QFETCH(AnsweredComponentData, component);
        QFETCH(bool, expected);
        QCOMPARE(TaskProgressState::hasAnswer(component), expected);
    }
};

TELVARION_TEST(TaskProgressStateTest)
#include "TaskProgressStateTest.moc"
