#include "AnswerRoadRandomSequences.h"
#include "TestRegistry.h"

/**
 * The random sequences of AnswerRoadRandomTest for the seeds 1038 to 1074, run beside it so that each class keeps well within
 * the runner's time.
 */
class AnswerRoadRandomNextSeedsTest : public AnswerRoadRandom::SeedsTestCase
{
    Q_OBJECT

public:
    AnswerRoadRandomNextSeedsTest()
        : SeedsTestCase(1038, 37)
    {
    }
};

TELVARION_TEST(AnswerRoadRandomNextSeedsTest)

#include "AnswerRoadRandomNextSeedsTest.moc"
