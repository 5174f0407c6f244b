#include "AnswerRoadRandomSequences.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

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
