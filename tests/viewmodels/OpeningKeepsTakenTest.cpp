#include "SendingFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "storage/database/UnsentExecutions.h"

#include <QTest>

namespace {

/** When component 110 holds the text, as conditions write it. */
QString textIs(int componentId, const QString &text)
{
    return QStringLiteral(R"({"operator":"==","operand":{"type":"answer","value":{"find_by":{"question_component_id":%1}}},)"
                          R"("other_operand":{"type":"value","value":"%2"}})")
        .arg(componentId)
        .arg(text);
}

ComponentConditionData condition(int id, int componentId, const QString &type, const QString &when)
{
    return ComponentConditionData(id, 5, componentId, when, QString(), type, QString(), QString(), QString(), QString());
}

/**
 * Own task 5 with two answered chains; with conditions, 111 is shown and 120 required only while 110 is
 * "x", so that opening it received stores what they decide.
 */
ReserveData content(bool withConditions)
{
    ReserveData reserve = ExecutionScreenContent::twoChainsThreeQuestions();
    if (withConditions) {
        reserve.componentConditions << condition(1, 111, QStringLiteral("visible"), textIs(110, QStringLiteral("x")))
                                    << condition(2, 120, QStringLiteral("required"), textIs(110, QStringLiteral("x")));
    }
    return reserve;
}

} // namespace

/**
 * Only what the inspector writes makes a task unsent: opening it as its page does (the build, then the
 * replay of the stored answers with what conditions decide) leaves a task received, or one the server
 * accepted, counted as nothing to send.
 */
class OpeningKeepsTakenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void openingCountsNothingUnsent_data()
    {
        QTest::addColumn<bool>("conditions");
        QTest::addColumn<bool>("acceptedFirst");
        QTest::addColumn<bool>("answeredAfter");
        QTest::addColumn<bool>("counted");
        QTest::newRow("received, opened") << false << false << false << false;
        QTest::newRow("received, opened, with conditions") << true << false << false << false;
        QTest::newRow("answered in both chains, accepted, opened again") << false << true << false << false;
        QTest::newRow("answered in both chains, accepted, opened again, with conditions")
            << true << true << false << false;
        // The check can tell: a write of the inspector's after the opening counts.
        QTest::newRow("received, opened, answered") << true << false << true << true;
        QTest::newRow("accepted, opened again, answered") << true << true << true << true;
    }

    void openingCountsNothingUnsent()
    {
        QFETCH(bool, conditions);
        QFETCH(bool, acceptedFirst);
        QFETCH(bool, answeredAfter);
        QFETCH(bool, counted);
        SendingFixture fixture;
        fixture.openOwnTask(content(conditions));
        QCOMPARE(UnsentExecutions::count(), boost::optional<int>(0));
        if (acceptedFirst) {
            QVERIFY(fixture.answer(1, 0, 10, 110, QStringLiteral("x")));
            QVERIFY(fixture.answer(1, 0, 11, 111, QStringLiteral("first chain")));
            QVERIFY(fixture.answer(2, 1, 20, 120, QStringLiteral("second chain")));
            QVERIFY(UnsentExecutions::holdsUnsent(5));
            QVERIFY(fixture.sender.updateExecutionState(5, true));
            fixture.server().setReply(kPost, answersPath(5), 200, kAccepted);
            QVERIFY(fixture.tickAndWait());
            QCOMPARE(fixture.server().requests(kPost, answersPath(5)).size(), 1);
            QCOMPARE(UnsentExecutions::count(), boost::optional<int>(0));
        }

        // The page opens it (again), twice: as the inspector comes back to it.
        for (int opening = 1; opening <= 2; ++opening) {
            fixture.stateManager.addTask(5, 0);
            fixture.model.loadDataAndBuildChains(5, QStringLiteral("my"));
        }
        if (answeredAfter)
            QVERIFY(fixture.answer(1, 0, 11, 111, QStringLiteral("changed")));
        QCOMPARE(UnsentExecutions::holdsUnsent(5), counted);
        QCOMPARE(UnsentExecutions::count(), boost::optional<int>(counted ? 1 : 0));
        QVERIFY(fixture.errors().isEmpty());
    }
};

TELVARION_TEST(OpeningKeepsTakenTest)

#include "OpeningKeepsTakenTest.moc"
