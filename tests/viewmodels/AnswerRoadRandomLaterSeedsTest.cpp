#include "AnswerRoadRandomSequences.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include <QTest>

/**
 * The random sequences of AnswerRoadRandomTest for the seeds after its own, run beside it so that each class
 * keeps well within the runner's time.
 */
class AnswerRoadRandomLaterSeedsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void everyStepOfARandomPageIsWhatTheFullRebuildGives_data()
    {
        AnswerRoadRandom::addSeedRows(1075, 75, 15);
        if (qEnvironmentVariableIsSet("TELVARION_RANDOM_SEED"))
            return;
        // Sequences of later seeds that once ended unlike the rebuild, a second or two each.
        for (unsigned seed : {3051u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << seed + 1;
    }

    void everyStepOfARandomPageIsWhatTheFullRebuildGives()
    {
        QFETCH(unsigned, from);
        QFETCH(unsigned, to);
        const QStringList mismatches = AnswerRoadRandom::mismatchesOfSeeds(from, to);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
    }

    /** Sequences of seeds beyond the classes' ranges that once ended with the page unlike the rebuild. */
    void onceMismatchedSequencesAreWhatTheFullRebuildGives_data()
    {
        QTest::addColumn<unsigned>("seed");
        // A peer's state hid the question on screen.
        QTest::newRow("seed 3030") << 3030U;
    }

    void onceMismatchedSequencesAreWhatTheFullRebuildGives()
    {
        QFETCH(unsigned, seed);
        const QStringList mismatches = AnswerRoadRandom::mismatchesOfSeeds(seed, seed + 1);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
    }
};

TELVARION_TEST(AnswerRoadRandomLaterSeedsTest)

#include "AnswerRoadRandomLaterSeedsTest.moc"
