/*
 * Checks the conversion of a notification into its database row and back. A fixed item is built by
 * sample, turned into a row by toNotificationDbItem and read back by toNotificationItem. One test
 * covers the part that can lose data, the coordinate list squeezed into two numbers, and the other
 * covers the members and the dimensions, which must survive the round trip unchanged.
 */
#include "TestRegistry.h"

#include "model/tasks/notifications/NotificationDbItem.h"

#include <QTest>

class NotificationRowTest : public QObject
{
    Q_OBJECT

private:
    // Coordinates are the only parameter because their length decides whether a round trip can be
    // exact. The id numbers and texts differ from one another, so two swapped members show up in a
    // comparison.
    static NotificationItem sample(const QList<double> &coord)
    {
        return NotificationItem(41, 2, 3, "name", "title", "body", 1700000000, 5, "create_vcs", "appeal", "КНМ",
                                "notice", "submission", 7, coord,
                                {DimensionItem(9, 10, "entity", "type", 11, "value", 12),
                                 DimensionItem(13, 14, "entity2", "type2", 15, "value2", 16)},
                                true, 1, true, false, true, false);
    }

private slots:
    void coordinatesAreStoredAsTwoNumbers_data()
    {
        QTest::addColumn<QList<double>>("coord");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");

        QTest::newRow("two") << QList<double>{55.7, 37.6} << 55.7 << 37.6;
        // Only the first two numbers are stored, so 140.0 is dropped.
        QTest::newRow("three") << QList<double>{55.7, 37.6, 140.0} << 55.7 << 37.6;
        // A single number is not a usable point: both columns become 0, and 55.7 is not kept as x.
        QTest::newRow("one") << QList<double>{55.7} << 0.0 << 0.0;
        QTest::newRow("none") << QList<double>{} << 0.0 << 0.0;
    }

    void coordinatesAreStoredAsTwoNumbers()
    {
        QFETCH(QList<double>, coord);
        QFETCH(double, x);
        QFETCH(double, y);

        const NotificationDbItem row = toNotificationDbItem(sample(coord));
        QCOMPARE(row.coordX, x);
        QCOMPARE(row.coordY, y);
        // Reading back gives two numbers in all four rows. An item without coordinates therefore
        // returns as {0, 0} and not as an empty list.
        QCOMPARE(toNotificationItem(row).coord, (QList<double>{x, y}));
    }

    void membersKeepTheirMeaning()
    {
        // Exactly two coordinates are needed here, otherwise the whole-item comparison at the end
        // could not hold.
        const NotificationItem item = sample({55.7, 37.6});
        const NotificationDbItem row = toNotificationDbItem(item);
        QCOMPARE(row.notificationId, 41);
        QCOMPARE(row.groupName, QStringLiteral("create_vcs"));
        QVERIFY(row.isUnseen);
        QCOMPARE(row.type, 1);
        QVERIFY(row.isEventAssigment);
        QVERIFY(!row.isEventTimeChange);
        QVERIFY(row.isEventReminder);
        QVERIFY(!row.isVks);

        QCOMPARE(row.dimensions.size(), 2);
        // The second argument, 41, is the id of the owning notification. The conversion adds it to
        // each dimension row, as DimensionItem has no such member.
        QCOMPARE(row.dimensions.at(0), DimensionDbItem(9, 41, 10, "entity", "type", 11, "value", 12));
        QCOMPARE(row.dimensions.at(1).ownerId, 41);
        // Converting a row back drops the owner id, leaving the dimension as it was.
        QCOMPARE(toDimensionItem(row.dimensions.at(1)), item.dimensions.at(1));

        // The history read back offline keeps every dimension, in order.
        QCOMPARE(toNotificationItem(row), item);
    }
};

TELVARION_TEST(NotificationRowTest)
#include "NotificationRowTest.moc"
