#include "FakeDBusService.h"
#include "KeptReplyRows.h"
#include "TestRegistry.h"

/**
 * The kept-reply table of the support lists, the notification history, the address search and a
 * collection's pages: a list counts only in its list's shape, each item named.
 */
class KeptOtherListRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aReplyCountsOnlyWhenItNamesWhatItAnswers_data() { addReplyRows(searchAndSupportListReplyRoads()); }
    void aReplyCountsOnlyWhenItNamesWhatItAnswers() { checkReplyRow(); }
};

TELVARION_TEST(KeptOtherListRepliesTest)

#include "KeptOtherListRepliesTest.moc"
