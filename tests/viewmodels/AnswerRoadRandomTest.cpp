#include "AnswerRoadRandomSequences.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include <QJsonObject>
#include <QTest>

/**
 * Random sequences of a page's steps (questions opened, texts typed, values chosen, produced chains added,
 * filled and deleted, answers cleared) and of a conference peer's (answers and states of single choices, through
 * the data channel with the page bound) over the replay fixture's chains and conditions drawn for each sequence
 * across chains, the produced one included: after every step the page is what the full rebuild gives. The
 * seeds from 1000; AnswerRoadRandomLaterSeedsTest runs the next ones beside it.
 */
class AnswerRoadRandomTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    /**
     * Question 202, the second of chain 2 on screen, when the peer's choice hides question 201 before it: the page
     * shows the question it showed, with the peer's value, as the full rebuild does.
     */
    void aPeersAnswerThatHidesAnEarlierQuestionShowsOnThePage()
    {
        using namespace AnswerRoad;
        ReserveData reserve = replayContent();
        reserve.componentConditions << condition(100, 21, QStringLiteral("visible"), answerIs(51, QStringLiteral("null")));
        AnswerRoadRandom::ConferencePageFixture fixture(reserve);
        QVERIFY(showQuestion(fixture, 2, 202));
        QVERIFY(fixture.shown(51));
        QCOMPARE(fixture.context.questionIndex(), 1);

        fixture.dispatch(QJsonObject{{"type", "execution-set-answer"},
                                     {"action", QJsonObject{{"title", "Один"}, {"answer", 1}, {"uuid", "u51"},
                                                            {"end_time", 4000000000.0}}},
                                     {"participant", QJsonObject()},
                                     {"t", 1.0}});
        QCOMPARE(storedRow(fixture, 2, 51).listAnswer, QVector<QVariant>{1});
        QVERIFY(!storedRow(fixture, 2, 21).isVisible);
        QVERIFY(fixture.shown(51));
        // The list's record of the choice holds the peer's value, as the list the rebuild makes does.
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(51, 2, 202), "the peer chose 1"));
        QVERIFY(fixture.messages.isEmpty());
    }

    void everyStepOfARandomPageIsWhatTheFullRebuildGives_data() { AnswerRoadRandom::addSeedRows(1000, 75, 15); }

    void everyStepOfARandomPageIsWhatTheFullRebuildGives()
    {
        QFETCH(unsigned, from);
        QFETCH(unsigned, to);
        const QStringList mismatches = AnswerRoadRandom::mismatchesOfSeeds(from, to);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
    }
};

TELVARION_TEST(AnswerRoadRandomTest)

#include "AnswerRoadRandomTest.moc"
