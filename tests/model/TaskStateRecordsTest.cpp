/*
 * Checks the ordering of vertex keys and the answered state that a vertex derives from its counts.
 * VertexState sets answeredState from the done, total and required counts given to its
 * constructor, and answeredStateText turns that state into display text. Keys need a strict order
 * because they index a QMap.
 */
#include "TestRegistry.h"

#include "model/tasks/states/VertexKey.h"
#include "model/tasks/states/VertexState.h"

#include <QMap>
#include <QTest>

Q_DECLARE_METATYPE(AnsweredState)

class TaskStateRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void keysOrderBySecondThenFirst()
    {
        // The second number decides first: 1 is below 2, which puts (5, 1) before (1, 2), and the
        // first number breaks ties. A key must not be less than itself, because QMap treats keys
        // as equal when neither is less than the other.
        QVERIFY(VertexKey(5, 1) < VertexKey(1, 2));
        QVERIFY(VertexKey(1, 2) < VertexKey(3, 2));
        QVERIFY(!(VertexKey(3, 2) < VertexKey(3, 2)));
        QCOMPARE(VertexKey(7), VertexKey(7, 0));
        QCOMPARE(VertexKey(), VertexKey(-1, -1));

        const QMap<VertexKey, int> map = {{VertexKey(1, 2), 0}, {VertexKey(9, 0), 0}, {VertexKey(5, 1), 0}};
        QCOMPARE(map.keys(), (QList<VertexKey>{VertexKey(9, 0), VertexKey(5, 1), VertexKey(1, 2)}));
    }

    void stateFromCounts_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("required");
        QTest::addColumn<AnsweredState>("expected");

        QTest::newRow("one done") << 1 << 1 << 0 << AnsweredState::Done;
        QTest::newRow("one to do") << 0 << 1 << 1 << AnsweredState::ToDo;
        QTest::newRow("nothing to do") << 0 << 0 << 0 << AnsweredState::Done;
        // Done 2 exceeds required 1 without reaching total 3, which is None; the first row also
        // exceeds its required 0 but has done equal to total.
        QTest::newRow("more done than required") << 2 << 3 << 1 << AnsweredState::None;
        QTest::newRow("group counts what is required") << 2 << 5 << 4 << AnsweredState::InProgress;
        QTest::newRow("stored row done") << 5 << 5 << 5 << AnsweredState::Done;
        QTest::newRow("stored row untouched") << 0 << 5 << 5 << AnsweredState::ToDo;
    }

    void stateFromCounts()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(int, required);
        const VertexState state(done, total, required, 0);
        QTEST(state.answeredState, "expected");
        QCOMPARE(state.doneCount, done);
        QCOMPARE(state.totalCount, total);
        QCOMPARE(state.requiredCount, required);
    }

    void stateTexts()
    {
        QCOMPARE(answeredStateText(AnsweredState::ToDo), QStringLiteral("К выполнению"));
        QCOMPARE(answeredStateText(AnsweredState::Done), QStringLiteral("Выполнено"));
        QCOMPARE(answeredStateText(AnsweredState::None), QString());
        // A default state is None, whereas counts of 0, 0, 0 give Done.
        QCOMPARE(VertexState().answeredState, AnsweredState::None);
    }
};

TELVARION_TEST(TaskStateRecordsTest)
#include "TaskStateRecordsTest.moc"
