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
        // Sequences of later seeds that once ended unlike the rebuild, a second or two each: 3030 a peer's
        // state hiding the question on screen, 3051 a question listed before it by a replay.
        for (unsigned seed : {3030u, 3051u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << seed + 1;
    }

    void everyStepOfARandomPageIsWhatTheFullRebuildGives()
    {
        QFETCH(unsigned, from);
        QFETCH(unsigned, to);
        const QStringList mismatches = AnswerRoadRandom::mismatchesOfSeeds(from, to);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
    }
};

TELVARION_TEST(AnswerRoadRandomLaterSeedsTest)

#include "AnswerRoadRandomLaterSeedsTest.moc"
