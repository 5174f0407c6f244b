/*
 * Checks how ExecutionContextInteractor works out the path of the current question from the
 * execution id, the list of chains and a pair of indexes, and how an entered chain manager
 * overrides that result. Each test makes its own ExecutionContext and an interactor over it, so
 * nothing carries over between tests. A lookup that fails gives an empty QuestionPath and logs one
 * warning.
 */
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "business/task_progress/context/ExecutionContextInteractor.h"

#include <QTest>

namespace {

/** Chain 40 at answered position 2 with questions 7 and 8; chain 41 at position 0 with question 9. */
QList<ChainProgressItem> twoChains()
{
    // Ids and answered positions differ from the list indexes on purpose: index 0 holds chain 40
    // at position 2, so mixing up the two kinds of number gives a wrong path.
    ChainProgressItem first(40, 2, QString(), QStringLiteral("first"), QString(), 0, 0, {});
    first.questions = {QuestionProgressItem(40, 7, 2, QString(), QString(), 0, 1),
                       QuestionProgressItem(40, 8, 2, QString(), QString(), 0, 2)};
    ChainProgressItem second(41, 0, QString(), QStringLiteral("second"), QString(), 0, 0, {});
    second.questions = {QuestionProgressItem(41, 9, 0, QString(), QString(), 0, 1)};
    return {first, second};
}

// The execution's key always gets position 0; only chain and question have a position of their
// own.
QuestionPath path(int executionId, int chainId, int chainPosition, int questionId, int questionPosition)
{
    return QuestionPath(VertexKey(executionId, 0), VertexKey(chainId, chainPosition),
                        VertexKey(questionId, questionPosition));
}

} // namespace

class ExecutionContextTest : public QObject
{
    Q_OBJECT

private slots:
    // The inputs are list indexes, not ids: 0 and 1 lead to chain 40 at position 2 and its
    // question 8.
    void currentQuestionPath_data()
    {
        QTest::addColumn<int>("chainIndex");
        QTest::addColumn<int>("questionIndex");
        QTest::addColumn<QuestionPath>("expected");

        QTest::newRow("first question") << 0 << 0 << path(5, 40, 2, 7, 2);
        QTest::newRow("second question") << 0 << 1 << path(5, 40, 2, 8, 2);
        QTest::newRow("second chain") << 1 << 0 << path(5, 41, 0, 9, 0);
        QTest::newRow("chain out of range") << 2 << 0 << QuestionPath();
        QTest::newRow("negative chain") << -1 << 0 << QuestionPath();
        // Chain 41 has a single question, so index 1 is just past its end.
        QTest::newRow("question out of range") << 1 << 1 << QuestionPath();
    }

    void currentQuestionPath()
    {
        QFETCH(int, chainIndex);
        QFETCH(int, questionIndex);
        QFETCH(QuestionPath, expected);

        ExecutionContext context;
        ExecutionContextInteractor interactor(&context);
        interactor.setExecutionId(5);
        interactor.chains() = twoChains();
        interactor.setPosition(chainIndex, questionIndex);

        MessageCatcher catcher;
        QCOMPARE(interactor.currentQuestionPath(), expected);
        // Only a failed lookup may warn, and only once.
        QCOMPARE(catcher.count(QtWarningMsg), expected == QuestionPath() ? 1 : 0);
    }

    // The stack wins over the indexes, and its last entry, the innermost manager, decides.
    void enteredChainManagerDecidesThePath()
    {
        ExecutionContext context;
        ExecutionContextInteractor interactor(&context);
        interactor.setExecutionId(5);
        interactor.chains() = twoChains();
        interactor.setPosition(1, 0);

        const QuestionPath outer = path(5, 42, 1, 12, 1);
        const QuestionPath inner = path(5, 43, 3, 13, 3);
        interactor.chainManagerStack().append(ComponentPath(outer, 120));
        interactor.chainManagerStack().append(ComponentPath(inner, 130));
        QCOMPARE(interactor.currentQuestionPath(), inner);

        interactor.clearChainManagerStack();
        // Clearing the stack leaves the indexes alone, so the path falls back to the second chain.
        QCOMPARE(interactor.currentQuestionPath(), path(5, 41, 0, 9, 0));
    }

    // The chains are there but no execution id was set, which is enough to leave the path empty.
    void withoutExecutionThereIsNoPath()
    {
        ExecutionContext context;
        ExecutionContextInteractor interactor(&context);
        interactor.chains() = twoChains();
        MessageCatcher catcher;
        QCOMPARE(interactor.currentQuestionPath(), QuestionPath());
        QCOMPARE(catcher.count(QtWarningMsg), 1);
    }

    // The type is compared exactly, case included, and a new context does not count as executed.
    void executedTaskIsKnownByItsType()
    {
        ExecutionContext context;
        ExecutionContextInteractor interactor(&context);
        QVERIFY(!interactor.isExecutedTask());
        interactor.setTaskType(QStringLiteral("executed"));
        QVERIFY(interactor.isExecutedTask());
        interactor.setTaskType(QStringLiteral("Executed"));
        QVERIFY(!interactor.isExecutedTask());
    }
};

TELVARION_TEST(ExecutionContextTest)

#include "ExecutionContextTest.moc"
