#include "AnswerRoadRandomSequences.h"
#include "TestRegistry.h"

#include <QJsonObject>
#include <QTest>

/**
 * Random sequences of a page's steps (questions opened, texts typed, values chosen, produced chains added,
 * filled and deleted, answers cleared) and of a conference peer's (answers and states of single choices, through
 * the data channel with the page bound) over the replay fixture's chains and conditions drawn for each sequence
 * across chains, the produced one included: after every step the page is what the full rebuild gives. The
 * seeds from 1000; AnswerRoadRandomNextSeedsTest, AnswerRoadRandomLaterSeedsTest and AnswerRoadRandomLastSeedsTest
 * run the next ones beside it.
 */
class AnswerRoadRandomTest : public AnswerRoadRandom::SeedsTestCase
{
    Q_OBJECT

public:
    AnswerRoadRandomTest()
        : SeedsTestCase(1000, 38)
    {
    }

private slots:
    /**
     * The peer's choice 1 in 51 hides the components listed while 51 is empty, and with them their question: the
     * page then shows the question the row names, with the peer's value stored, as the full rebuild does, and
     * builds its list again from it without losing a state of the graph.
     */
    void aPeersAnswerThatHidesAQuestionLeavesThePageOnAShownOne_data()
    {
        QTest::addColumn<QList<int>>("hidden");
        // The chain of the hidden components and of the question shown before.
        QTest::addColumn<int>("chainId");
        QTest::addColumn<int>("questionId");
        QTest::addColumn<int>("shownAfter");
        QTest::addColumn<int>("componentAfter");
        // Question 202, the second of chain 2, stays on screen when 201 before it goes.
        QTest::newRow("an earlier question hidden") << QList<int>{21} << 2 << 202 << 202 << 51;
        // The inspector stands where the question stood: on the question that follows it.
        QTest::newRow("the question on screen hidden") << QList<int>{21} << 2 << 201 << 202 << 51;
        // No question follows 102 in chain 1: its last one left is shown.
        QTest::newRow("the last question of its chain hidden") << QList<int>{41, 42, 43} << 1 << 102 << 101 << 11;
    }

    void aPeersAnswerThatHidesAQuestionLeavesThePageOnAShownOne()
    {
        QFETCH(QList<int>, hidden);
        QFETCH(int, chainId);
        QFETCH(int, questionId);
        QFETCH(int, shownAfter);
        QFETCH(int, componentAfter);
        using namespace AnswerRoad;
        ReserveData reserve = replayContent();
        for (int componentId : hidden)
            reserve.componentConditions << condition(100 + componentId, componentId, QStringLiteral("visible"),
                                                     answerIs(51, QStringLiteral("null")));
        AnswerRoadRandom::ConferencePageFixture fixture(reserve);
        QVERIFY(showQuestion(fixture, chainId, questionId));
        QVERIFY(storedRow(fixture, chainId, hidden.first()).isVisible);

        fixture.dispatch(QJsonObject{{"type", "execution-set-answer"},
                                     {"action", QJsonObject{{"title", "Один"}, {"answer", 1}, {"uuid", "u51"},
                                                            {"end_time", 4000000000.0}}},
                                     {"participant", QJsonObject()},
                                     {"t", 1.0}});
        QCOMPARE(storedRow(fixture, 2, 51).listAnswer, QVector<QVariant>{1});
        for (int componentId : hidden)
            QVERIFY(!storedRow(fixture, chainId, componentId).isVisible);
        // Where the page stands, what it has loaded and what it lists are one question.
        QCOMPARE(fixture.contextInteractor.currentQuestionPath().question.first, shownAfter);
        QVERIFY(fixture.progress.loadedQuestion());
        QCOMPARE(fixture.progress.loadedQuestion()->questionId, shownAfter);
        QVERIFY(fixture.shown(componentAfter));
        // The list's record of the choice holds the peer's value, as the list the rebuild makes does.
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(51, 2, 202), "the peer chose 1"));
        // The rebuild listed the loaded question again; the graph still holds every shown question's states.
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(51, 2, 202), "the list built again"));
        QVERIFY(fixture.messages.isEmpty());
    }
};

TELVARION_TEST(AnswerRoadRandomTest)

#include "AnswerRoadRandomTest.moc"
