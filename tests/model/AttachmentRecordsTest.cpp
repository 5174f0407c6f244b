/*
 * Builds attachment and geo point records from literal values and compares the results with
 * expected ones. Qt Test runs locationTag_data() first, then locationTag() once for each row it
 * added; the other slots stand alone. The conversion tests start from a stored row and check where
 * its members land in the item or in its key.
 */
#include "TestRegistry.h"

#include "model/content/answers/AnsweredGeoPointItem.h"
#include "model/content/attachments/AttachmentItem.h"
#include "model/content/attachments/AttachmentLocation.h"
#include "model/content/attachments/FileAttachmentData.h"

#include <QTest>

/** Attachment records: the place-and-time tag, the defaults of new and stored attachments, stored points. */
class AttachmentRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void locationTag_data()
    {
        QTest::addColumn<QList<double>>("coordinates");
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<bool>("empty");

        const QDateTime valid(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
        QTest::newRow("point and time") << QList<double>{55.7, 37.6} << valid << false;
        // A tag needs both halves: one coordinate of two counts as no point, and in the last row
        // an invalid time empties a tag whose point is complete.
        QTest::newRow("one coordinate") << QList<double>{55.7} << valid << true;
        QTest::newRow("no coordinates") << QList<double>() << valid << true;
        QTest::newRow("invalid time") << QList<double>{55.7, 37.6} << QDateTime() << true;
    }

    void locationTag()
    {
        QFETCH(QList<double>, coordinates);
        QFETCH(QDateTime, created);
        QFETCH(bool, empty);
        QCOMPARE(AttachmentLocation(coordinates, created).isEmpty(), empty);
    }

    void newAttachmentDefaults()
    {
        const AttachmentItem item;
        QCOMPARE(item.type.value(), int(ComponentType::Unknown));
        QVERIFY(item.isFresh);
        QVERIFY(!item.uploaded);
        QVERIFY(!item.fromServer);
        QVERIFY(item.location.isEmpty());
        // Defined even though nothing measured them: the values the table reader gives.
        QCOMPARE(item.size(), qint64(0));
        QCOMPARE(item.distance(), -1);
    }

    void storedRowBecomesAttachment()
    {
        const QDateTime created(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
        const FileAttachmentData row(4, 12, QStringLiteral("/data/p.jpg"), QStringLiteral("https://s/p.jpg"),
                                     ComponentType(ComponentType::Photo), 88, 9, true, false, {55.7, 37.6}, created,
                                     QStringLiteral("s-9"));
        const AttachmentItem item = row.toAttachmentItem();
        // The row's 12 moves behind the flags, its coordinates and time become one
        // AttachmentLocation, and size and distance, which the row lacks, are expected as 0 and
        // -1.
        QCOMPARE(item, AttachmentItem(4, QStringLiteral("/data/p.jpg"), QStringLiteral("https://s/p.jpg"),
                                      ComponentType(ComponentType::Photo), 88, 9, false, true, false, 12,
                                      AttachmentLocation({55.7, 37.6}, created), 0, -1, QStringLiteral("s-9")));
    }

    void distanceCheckSetsTheDistance()
    {
        AttachmentItem item;
        item.setDistance(140);
        item.setSize(2048);
        AttachmentItem copy = item;
        QCOMPARE(copy.distance(), 140);
        QCOMPARE(copy.size(), qint64(2048));
        // The copy must own its distance and equality must include it: item keeps 140 while copy
        // goes to -1.
        copy.setDistance(-1);
        QVERIFY(copy != item);
    }

    void geoPointRowGetsItsKey()
    {
        // Row members: id, executionId, chainId, answeredPosition, questionId, componentId, ...
        const AnsweredGeoPointData row(7, 4, 2, 1, 3, 9, 55.5, 37.5, 0, 100, 200);
        const AnsweredGeoPointItem point = AnsweredGeoPointItem::fromRow(row);
        // The key takes the row's members in another order: component 9, chain 2, position 1,
        // question 3, execution 4. The numbers all differ, so a swapped pair fails here.
        QCOMPARE(point.key, ComponentIdItem(9, 2, 1, 3, 4, QString()));
        QCOMPARE(point.coordinate(), qMakePair(55.5, 37.5));
        QCOMPARE(point.startTime, qint64(100));
        QCOMPARE(point.endTime, qint64(200));
    }
};

TELVARION_TEST(AttachmentRecordsTest)
#include "AttachmentRecordsTest.moc"
