#include "AnswerRoadRandomSequences.h"
#include "TestRegistry.h"

/**
 * The random sequences of AnswerRoadRandomTest for the seeds 1075 to 1112, and for later seeds whose sequences once
 * ended unlike the rebuild, run beside it so that each class keeps well within the runner's time.
 */
class AnswerRoadRandomLaterSeedsTest : public AnswerRoadRandom::SeedsTestCase
{
    Q_OBJECT

public:
    // A second or two each: 3030 a peer's state hiding the question on screen, 3051 a question listed before it
    // by a replay.
    AnswerRoadRandomLaterSeedsTest()
        : SeedsTestCase(1075, 38, {3030u, 3051u})
    {
    }
};

TELVARION_TEST(AnswerRoadRandomLaterSeedsTest)

#include "AnswerRoadRandomLaterSeedsTest.moc"
