#include "FakeDBusService.h"
#include "KeptReplyRows.h"
#include "TestRegistry.h"

/**
 * The kept-reply table of the task and activity pages, the uploads and the notices (the account's
 * pages and the check of every request have theirs in KeptRepliesTest): the same rows, so that each
 * half runs within the runner's time on a loaded machine.
 */
class KeptTaskRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aReplyCountsOnlyWhenItNamesWhatItAnswers_data() { addReplyRows(taskSideRoads()); }
    void aReplyCountsOnlyWhenItNamesWhatItAnswers() { checkReplyRow(); }
};

TELVARION_TEST(KeptTaskRepliesTest)

#include "KeptTaskRepliesTest.moc"
