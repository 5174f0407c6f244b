#include "AnswerRoadRandomSequences.h"
#include "TestRegistry.h"

/**
 * The random sequences of AnswerRoadRandomTest for the seeds 1113 to 1149, run beside it so that each class keeps well within
 * the runner's time.
 */
class AnswerRoadRandomLastSeedsTest : public AnswerRoadRandom::SeedsTestCase
{
    Q_OBJECT

public:
    AnswerRoadRandomLastSeedsTest()
        : SeedsTestCase(1113, 37)
    {
    }
};

TELVARION_TEST(AnswerRoadRandomLastSeedsTest)

#include "AnswerRoadRandomLastSeedsTest.moc"
