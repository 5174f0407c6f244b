#include "FakeDBusService.h"
#include "KeptReplyRows.h"
#include "TestRegistry.h"

#include <QObject>

/**
 * The task lists, the planned events, a task given back and the paper templates count only when their
 * reply has the shape of what was asked and each record in it names itself: otherwise the page shows
 * one error and its list, the tables and the settings stay as they were.
 */
class KeptTaskListRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aListCountsOnlyWhenEachItemNamesItself_data() { addReplyRows(taskListSideRoads()); }
    void aListCountsOnlyWhenEachItemNamesItself() { checkReplyRow(); }
};

TELVARION_TEST(KeptTaskListRepliesTest)

#include "KeptTaskListRepliesTest.moc"
