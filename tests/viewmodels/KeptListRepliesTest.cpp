#include "FakeDBusService.h"
#include "KeptReplyRows.h"
#include "TestRegistry.h"

#include <QObject>

/**
 * A list reply counts only when it is a list of records that each name themselves: "{}", an empty
 * body, an object of another kind, or one item without its identity leaves the page's list, the
 * tables and the settings as they were, and the page shows one error.
 */
class KeptListRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aListCountsOnlyWhenEachItemNamesItself_data() { addReplyRows(recordListSideRoads()); }
    void aListCountsOnlyWhenEachItemNamesItself() { checkReplyRow(); }
};

TELVARION_TEST(KeptListRepliesTest)

#include "KeptListRepliesTest.moc"
