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

    void aListCountsOnlyWhenEachItemIsNamed_data()
    {
        QTest::addColumn<ReplyRoad>("road");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        for (const ReplyRoad &road : searchAndSupportListReplyRoads()) {
            const QByteArray name = road.name();
            QTest::newRow(name + ": usable") << road << road.usable << QString();
            QTest::newRow(name + ": an item's identity of the wrong type") << road << road.identityOfTheWrongType
                                                                           << road.failure;
            QTest::newRow(name + ": an item's identity 0") << road << road.identityZero << road.failure;
            QTest::newRow(name + ": an item's identity -1") << road << road.identityNegative << road.failure;
        }
    }
    void aListCountsOnlyWhenEachItemIsNamed() { checkReplyRow(); }
};

TELVARION_TEST(KeptOtherListRepliesTest)

#include "KeptOtherListRepliesTest.moc"
