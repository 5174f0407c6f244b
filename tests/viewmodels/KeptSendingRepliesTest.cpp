#include "FakeDBusService.h"
#include "KeptReplyRows.h"
#include "TestRegistry.h"

/**
 * The kept-reply table of an execution's sending: the uploads of its files and the answers, backups and
 * submission answers, whose reply counts only when it confirms with a JSON true under "success".
 */
class KeptSendingRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aReplyCountsOnlyWhenItNamesWhatItAnswers_data() { addReplyRows(sendingReplyRoads()); }
    void aReplyCountsOnlyWhenItNamesWhatItAnswers() { checkReplyRow(); }
};

TELVARION_TEST(KeptSendingRepliesTest)

#include "KeptSendingRepliesTest.moc"
