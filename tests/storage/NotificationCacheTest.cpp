/*
 * Checks that notifications saved through NotificationRepository read back equal to what went in,
 * with their own dimensions, and that pushed notifications are kept apart from ordinary ones. The
 * tests start on a fresh database, build items with two small helpers, save them and compare whole
 * items rather than single fields. One test also asks the DAO directly, so that two ways of
 * fetching dimension rows can be compared with each other. The helpers fix nearly all fields,
 * which leaves the id, the dimensions and the coordinates as what tells two items apart.
 */
#include "TestRegistry.h"

#include "DatabaseFixture.h"
#include "MessageCatcher.h"
#include "storage/repositories/NotificationRepository.h"

#include <QTest>

namespace {

// Only the id, the dimensions and the coordinates vary between items. The title is built from the
// id, so notification(7, {}) is titled "title 7" and a row read back under the wrong id fails the
// comparison.
NotificationItem notification(int id, const QList<DimensionItem> &dimensions, const QList<double> &coord = {55.7, 37.6})
{
    return NotificationItem(id, 2, 3, QStringLiteral("n"), QStringLiteral("title %1").arg(id), QStringLiteral("b"),
                            1700000000, 5, QStringLiteral("create_vcs"), QStringLiteral("a"), QStringLiteral("КНМ"),
                            QStringLiteral("k"), QStringLiteral("s"), 7, coord, dimensions, true, 1, true, false,
                            false, true);
}

// Two notifications may carry dimensions with the same id, as the tests do with id 1; the value
// text is then what shows whose dimension came back.
DimensionItem dimension(int id, const QString &value)
{
    return DimensionItem(id, 10, QStringLiteral("entity"), QStringLiteral("string"), 11, value, 12);
}

} // namespace

class NotificationCacheTest : public QObject
{
    Q_OBJECT

private:
    // Its DAOs work on the default connection, which every test opens afresh.
    DatabaseManager m_manager;
    DatabaseManager *m_database = &m_manager;

private slots:
    void init()
    {
        DatabaseFixture::freshDatabase();
    }

    void savedAgainKeepsOnlyTheNewDimensions()
    {
        NotificationRepository repository(m_database);
        QVERIFY(repository.saveNotifications(
            {notification(1, {dimension(1, QStringLiteral("a")), dimension(2, QStringLiteral("b"))}),
             notification(2, {dimension(1, QStringLiteral("c"))})}));
        // Saving id 1 again must replace its whole set of dimensions, not merge into it: dimension
        // 1 has to vanish and dimension 2 take the new value, while notification 2, absent from
        // this call, stays as it was.
        QVERIFY(repository.saveNotifications({notification(1, {dimension(2, QStringLiteral("b2"))})}));

        const QList<NotificationItem> read = repository.getNotifications();
        QCOMPARE(read, (QList<NotificationItem>{notification(1, {dimension(2, QStringLiteral("b2"))}),
                                                notification(2, {dimension(1, QStringLiteral("c"))})}));
    }

    // Many notifications whose dimension rows lie interleaved in the table each read back with
    // their own dimensions, in the order saved, and nothing of another's.
    void manyNotificationsKeepTheirOwnDimensions()
    {
        NotificationRepository repository(m_database);
        QList<NotificationItem> saved;
        QList<NotificationItem> firstBatch;
        QList<NotificationItem> secondBatch;
        for (int id = 1; id <= 30; ++id) {
            QList<DimensionItem> dimensions;
            // The count runs from 0 to 3 with id % 4: id 4 gets no dimension and id 7 gets three,
            // so empty sets lie among the filled ones.
            for (int index = 1; index <= id % 4; ++index)
                dimensions.append(dimension(index, QStringLiteral("value %1.%2").arg(id).arg(index)));
            saved.append(notification(id, dimensions));
            (id % 3 == 0 ? secondBatch : firstBatch).append(saved.last());
        }
        // The multiples of 3 go in first, so rows are not stored in id order: notification 30 is
        // saved before notification 1.
        QVERIFY(repository.saveNotifications(secondBatch));
        QVERIFY(repository.saveNotifications(firstBatch));

        QList<NotificationItem> read = repository.getNotifications();
        // The batches were saved out of id order, while the expected list ascends by id.
        std::sort(read.begin(), read.end(),
                  [](const NotificationItem &left, const NotificationItem &right) { return left.id < right.id; });
        QCOMPARE(read, saved);
    }

    void dimensionsOfAllStoredNotificationsAreThoseOfTheirIds()
    {
        NotificationRepository repository(m_database);
        QList<NotificationItem> saved;
        for (int id = 1; id <= 40; ++id) {
            QList<DimensionItem> dimensions;
            for (int index = 1; index <= id % 3; ++index)
                dimensions.append(dimension(index, QStringLiteral("value %1.%2").arg(id).arg(index)));
            // 41 is prime, so ids 1 to 40 map to 40 different values from 1 to 40 in a shuffled
            // order: 1 gives 7, 6 gives 42 % 41 = 1. Saving order and id order therefore differ.
            saved.append(notification(id * 7 % 41, dimensions));
        }
        QVERIFY(repository.saveNotifications(saved));
        NotificationDao *dao = m_database->notificationDao();
        QList<int> ids;
        for (const NotificationDbItem &row : dao->getAllNotificationRows())
            ids.append(row.notificationId);
        QCOMPARE(ids.size(), saved.size());

        const QList<DimensionDbItem> byIds = dao->getDimensionRows(ids);
        // Ids 1 to 39 make 13 rounds of 1 + 2 + 0 dimensions, which is 39, and id 40 adds one
        // more.
        QCOMPARE(byIds.size(), 40);
        // Lists are compared in order, so both queries must return the same rows in the same
        // sequence.
        QCOMPARE(dao->getDimensionRowsOfStoredNotifications(), byIds);
    }

    void singleCoordinateReadsBackAsZeros()
    {
        NotificationRepository repository(m_database);
        QVERIFY(repository.saveNotifications({notification(1, {}, {55.7})}));
        // One coordinate is not a position: the lone 55.7 is not kept, and the pair comes back as
        // two zeros.
        QCOMPARE(repository.getNotifications().first().coord, (QList<double>{0, 0}));
    }

    void pushNotifications()
    {
        NotificationRepository repository(m_database);
        QVERIFY(repository.saveNotifications({notification(1, {})}));
        QVERIFY(repository.savePushNotifications({notification(7, {dimension(1, QStringLiteral("a"))})}));

        const QList<NotificationItem> pushed = repository.getNotificationsByIds({7});
        // The push was saved with a dimension but is expected back without one.
        QCOMPARE(pushed, QList<NotificationItem>{notification(7, {})});
        // Id 1 was saved as an ordinary notification, so the lookup by ids, which serves the
        // pushes, must not find it.
        QVERIFY(repository.getNotificationsByIds({1}).isEmpty());

        QVERIFY(repository.deleteNotifications({7}));
        QVERIFY(repository.getNotificationsByIds({7}).isEmpty());
        QCOMPARE(repository.getNotifications().size(), 1);
    }

    // As many as a server's history holds: each comes back once, in order, with its own dimensions, and
    // lists of ids longer than a statement may bind are read and deleted whole.
    void aServerSizedHistoryReadsBackWhole()
    {
        NotificationRepository repository(m_database);
        const int count = 3000;
        QList<NotificationItem> history;
        QList<NotificationItem> pushes;
        QList<int> pushIds;
        // Counting down while prepending leaves history ascending from 1 to 3000, whereas pushes
        // and pushIds descend from 103000 to 100001.
        for (int id = count; id >= 1; --id) {
            history.prepend(notification(id, {dimension(1, QStringLiteral("a%1").arg(id)),
                                              dimension(2, QStringLiteral("b%1").arg(id))}));
            pushes.append(notification(100000 + id, {}));
            pushIds.append(100000 + id);
        }
        QVERIFY(repository.saveNotifications(history));
        QVERIFY(repository.savePushNotifications(pushes));

        QCOMPARE(repository.getNotifications(), history);
        QList<NotificationItem> pushed = repository.getNotificationsByIds(pushIds);
        QCOMPARE(pushed.size(), count);
        std::sort(pushed.begin(), pushed.end(),
                  [](const NotificationItem &a, const NotificationItem &b) { return a.id > b.id; });
        QCOMPARE(pushed, pushes);

        // The last id, 100001, is left out, so one surviving push shows that the long delete
        // removed what it was given and no more.
        QVERIFY(repository.deleteNotifications(pushIds.mid(0, count - 1)));
        QCOMPARE(repository.getNotificationsByIds(pushIds), QList<NotificationItem>{pushes.last()});
        QCOMPARE(repository.getNotifications().size(), count);
    }

    void emptyListsTouchNothing()
    {
        NotificationRepository repository(m_database);
        // The catcher has to exist before the calls, as it is asked afterwards whether they logged
        // a warning.
        MessageCatcher catcher;
        QVERIFY(repository.saveNotifications({}));
        QVERIFY(repository.savePushNotifications({}));
        QVERIFY(repository.deleteNotifications({}));
        QVERIFY(repository.getNotifications().isEmpty());
        QCOMPARE(catcher.count(QtWarningMsg), 0);
        QCOMPARE(DatabaseFixture::rowCount(QStringLiteral("notificationdbitem")), 0);
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// moc code is included after it.
TELVARION_TEST(NotificationCacheTest)
#include "NotificationCacheTest.moc"
