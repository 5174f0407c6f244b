/*
 * Checks which chains and questions the progress filter lets through for an open execution. Each
 * test builds a fresh execution screen, answers some of its questions, then calls the filter's
 * slots by name through MetaCall. A flag set by a setter reaches the rows only with acceptFilter,
 * and questionsCount must be asked before filteredQuestionIndexes, which reports on the chain
 * asked last.
 */
#include "ExecutionScreenFixture.h"
#include "FakeDBusService.h"
#include "MetaCall.h"
#include "TestRegistry.h"

#include <QTest>

using MetaCall::invoke;

namespace {
/** The chain names the filter shows, in order. */
QStringList shownChains(const QAbstractItemModel *filter)
{
    QStringList names;
    for (const QVariant &name : MetaCall::column(filter, "name"))
        names << name.toString();
    return names;
}

/** Question 10 answered: chain 1 holds one completed and one untouched question, chain 2 one untouched. */
struct HalfDoneScreen : ExecutionScreenFixture
{
    HalfDoneScreen()
    {
        openOwnTask();
        answer(1, 0, 10, 110, QStringLiteral("ответ"));
    }
};
} // namespace

class TaskProgressFilterViewModelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // The flag column holds the name of a setter, and an empty one accepts the filter with no flag
    // set. firstChainQuestions are positions inside chain 1, not question ids: 0 is the answered
    // question 10 and 1 is the untouched question 11.
    void flagsChooseChainsAndQuestionsByState_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QStringList>("chains");
        QTest::addColumn<QList<int>>("firstChainQuestions");

        QTest::newRow("none") << QString() << QStringList{"chain 1", "chain 2"} << QList<int>{0, 1};
        QTest::newRow("completed") << "setCompletedFilter" << QStringList{"chain 1"} << QList<int>{0};
        QTest::newRow("to fulfilment") << "setToFulfilmentFilter" << QStringList{"chain 1", "chain 2"}
                                       << QList<int>{1};
        // Chain 1 is half done while none of its questions is.
        QTest::newRow("in progress") << "setInProgressFilter" << QStringList{"chain 1"} << QList<int>{};
    }

    void flagsChooseChainsAndQuestionsByState()
    {
        QFETCH(QString, flag);
        QFETCH(QStringList, chains);
        QFETCH(QList<int>, firstChainQuestions);
        HalfDoneScreen screen;
        TaskProgressFilterViewModel &filter = screen.filter;
        QCOMPARE(shownChains(&filter), (QStringList{"chain 1", "chain 2"}));

        if (!flag.isEmpty()) {
            invoke(&filter, flag.toLatin1().constData(), {true});
            // Nothing changes on screen until the filter is accepted.
            QCOMPARE(shownChains(&filter), (QStringList{"chain 1", "chain 2"}));
            // Builds the getter's name from the setter's: "setCompletedFilter" loses "set" and
            // gets a small first letter, giving "completedFilter".
            const QByteArray getter = flag.mid(3, 1).toLower().toLatin1() + flag.mid(4).toLatin1();
            QVERIFY(invoke(&filter, getter.constData()).toBool());
        }
        invoke(&filter, "acceptFilter");
        QCOMPARE(shownChains(&filter), chains);
        // This call also makes the filter keep the positions that the next line reads, so the two
        // must stay in this order.
        QCOMPARE(invoke(&filter, "questionsCount", {0}).toInt(), firstChainQuestions.size());
        QCOMPARE(invoke(&filter, "filteredQuestionIndexes").value<QList<int>>(), firstChainQuestions);
    }

    void clearingShowsEverythingAndForgetsTheKeptQuestions()
    {
        HalfDoneScreen screen;
        TaskProgressFilterViewModel &filter = screen.filter;
        invoke(&filter, "setCompletedFilter", {true});
        invoke(&filter, "setInProgressFilter", {true});
        invoke(&filter, "acceptFilter");
        // Flags add up: in progress alone keeps no question of chain 1, so the one counted here is
        // question 10, let in by the completed flag.
        QCOMPARE(invoke(&filter, "questionsCount", {0}).toInt(), 1);

        invoke(&filter, "clearFilter");
        QVERIFY(!invoke(&filter, "completedFilter").toBool());
        QVERIFY(!invoke(&filter, "inProgressFilter").toBool());
        QVERIFY(!invoke(&filter, "toFulfilmentFilter").toBool());
        QVERIFY(invoke(&filter, "filteredQuestionIndexes").value<QList<int>>().isEmpty());
        QCOMPARE(shownChains(&filter), (QStringList{"chain 1", "chain 2"}));
        // The kept positions are those of the chain asked last.
        QCOMPARE(invoke(&filter, "questionsCount", {1}).toInt(), 1);
        QCOMPARE(invoke(&filter, "filteredQuestionIndexes").value<QList<int>>(), QList<int>{0});
        // Only two rows are shown, so row 4 is out of range and counts as empty.
        QCOMPARE(invoke(&filter, "questionsCount", {4}).toInt(), 0);
    }

    void rowsFollowTheChainsOfEachOpening()
    {
        ExecutionScreenFixture screen;
        QCOMPARE(screen.filter.rowCount(), 0);
        // The flag is accepted before any chain exists and has to survive the opening. Both chains
        // still have untouched questions at first, so both show.
        invoke(&screen.filter, "setToFulfilmentFilter", {true});
        invoke(&screen.filter, "acceptFilter");
        screen.openOwnTask();
        QCOMPARE(shownChains(&screen.filter), (QStringList{"chain 1", "chain 2"}));
        QVERIFY(screen.answer(1, 0, 10, 110, QStringLiteral("a")));
        QVERIFY(screen.answer(1, 0, 11, 111, QStringLiteral("b")));
        // Going back is the step after which the answers are expected in the rows: chain 1 is
        // complete by then and drops out, while chain 2 stays.
        invoke(&screen.model, "onGoBack");
        QCOMPARE(shownChains(&screen.filter), QStringList{"chain 2"});
    }
};

TELVARION_TEST(TaskProgressFilterViewModelTest)
#include "TaskProgressFilterViewModelTest.moc"
