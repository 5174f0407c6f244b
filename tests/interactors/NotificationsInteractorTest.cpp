/*
 * Drives NotificationsInteractor against a local HTTP server, a settings store and a real SQL
 * table, so a page of history is followed from the JSON reply through filtering to the callback
 * and the stored rows. Each test builds its own interactor, while the database manager is shared
 * and the tables are made fresh before each test. Network calls are asynchronous, so a test sets
 * the server's reply first, starts the call inside settles and compares results after the wait.
 * Reads from the table are synchronous and need no wait.
 */
#include "../storage/DatabaseFixture.h"
#include "FakeDBusService.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "interactors/notifications/NotificationsInteractor.h"
#include "storage/repositories/NotificationRepository.h"

#include <QTest>

namespace {

const QString historyPath = QStringLiteral("/api/v1/actor/notifications");

// Keeps the order of the items, so one list comparison checks which items came, how many and in
// what sequence.
QList<int> idsOf(const QList<NotificationItem> &items)
{
    QList<int> ids;
    for (const NotificationItem &item : items)
        ids.append(item.id);
    return ids;
}

} // namespace

class NotificationsInteractorTest : public QObject
{
    Q_OBJECT

private:
    // Outlives the single tests: the repositories take its address, and init() renews the tables
    // behind it.
    DatabaseManager m_database;

private slots:
    // Requests load Qt's bearer plugins, which connect to the system bus: that must be the private
    // bus of this executable, which a process can choose only before its first connection.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Qt Test runs this before each test function and again before each data row, so rows stored
    // by "notices off" cannot show up under "notices on".
    void init() { DatabaseFixture::freshDatabase(); }

    void pageKeepsOrDropsNoticeItems_data()
    {
        QTest::addColumn<QByteArray>("activities");
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QList<int>>("kept");

        // 7 points to a notice submission; 5 has a notice key but no submission, so it is no notice item.
        const QByteArray mixed = R"([{"id":9,"title":"a"},
            {"id":7,"title":"b","notice_key":"K","submission_id":"s-1"},
            {"id":5,"title":"c","notice_key":"K"}])";
        // Both items have a key and a submission, so filtering leaves nothing. An emptied page
        // must still arrive as a success with its paging, not as an error.
        const QByteArray noticesOnly = R"([{"id":7,"notice_key":"K","submission_id":"s-1"},
            {"id":8,"notice_key":"K","submission_id":"s-2"}])";

        QTest::newRow("notices off, all notice items") << QByteArray("NOTICES_ENABLED=false\n") << noticesOnly
                                                       << QList<int>();
        // From 9, 7, 5 the filter takes out 7 and leaves 9, 5 in the server's order. Item 5 stays
        // because a notice key without a submission is not enough to drop it.
        QTest::newRow("notices off, mixed") << QByteArray("NOTICES_ENABLED=false\n") << mixed << QList<int>({9, 5});
        // No line is written under [activities] here, so this row pins the default: the same three
        // items pass untouched.
        QTest::newRow("notices on by default") << QByteArray() << mixed << QList<int>({9, 7, 5});
    }

    void pageKeepsOrDropsNoticeItems()
    {
        QFETCH(QByteArray, activities);
        QFETCH(QByteArray, items);
        QFETCH(QList<int>, kept);
        RestClient client;
        // The section header is added here, so a row's bytes hold just the key lines that go below
        // it. The port must come from the running server, as it differs between runs.
        client.transport.settings.writeDeployment(backendSection(client.transport.server.port(), "false")
                                                  + "[activities]\n" + activities);
        NotificationRepository repository(&m_database);
        NotificationsInteractor interactor(client.repository.get(), &repository, client.transport.settings.store.get());
        client.transport.server.setReply(QStringLiteral("GET"), historyPath, 200,
                                         R"({"notifications":)" + items
                                             + R"(,"total_elements":41,"total_pages":3,"page":2,"unread_count":6})");

        QList<NotificationItem> delivered;
        PagingResponse paging;
        // Starts at a value the reply does not contain, so a callback that failed to pass the
        // count on would be noticed.
        int unread = -1;
        QVERIFY(settles([&](auto done, auto error) {
            interactor.getNotificationHistory(
                2,
                [&, done](const QList<NotificationItem> &received, const PagingResponse &page, int count) {
                    delivered = received;
                    paging = page;
                    unread = count;
                    done();
                },
                error);
        }));

        QCOMPARE(idsOf(delivered), kept);
        // The totals are the server's own and are not reduced by the filter: with notices off and
        // no item kept, the page still reports 41 elements in 3 pages.
        QCOMPARE(paging, PagingResponse(41, 3, 2));
        QCOMPARE(unread, 6);
        // The table reads back in ascending id.
        QList<int> stored = kept;
        std::sort(stored.begin(), stored.end());
        // Dropped items must not reach the table either; for the mixed row with notices off it
        // holds 5 and 9, without 7.
        QCOMPARE(idsOf(interactor.getNotificationsFromDb()), stored);
        QCOMPARE(queryText(client.transport.server.requests().constLast()), QStringLiteral("page=2&updated_from=0"));
    }

    // A reply with status 500 must end in the error callback with the server's text, and the table
    // must stay as empty as init() left it.
    void failedPageStoresNothing()
    {
        RestClient client;
        NotificationRepository repository(&m_database);
        NotificationsInteractor interactor(client.repository.get(), &repository, client.transport.settings.store.get());
        client.transport.server.setReply(QStringLiteral("GET"), historyPath, 500, R"({"message":"Сбой"})");

        QString message;
        QVERIFY(settles([&](auto done, auto error) {
            interactor.getNotificationHistory(
                0, [done](const QList<NotificationItem> &, const PagingResponse &, int) { done(); }, error);
        }, &message));
        QCOMPARE(message, QStringLiteral("Сбой"));
        QVERIFY(interactor.getNotificationsFromDb().isEmpty());
    }

    void savedNotificationReplacesItsRow()
    {
        TemporarySettings settings;
        NotificationRepository repository(&m_database);
        // Saving and reading back work on the table alone, so no REST repository is given. A call
        // that needs the network cannot be added to this test without one.
        NotificationsInteractor interactor(nullptr, &repository, settings.store.get());
        NotificationItem item;
        item.id = 4;
        item.title = QStringLiteral("first");
        item.isNew = true;
        QVERIFY(interactor.saveNotification(item));
        // Same id 4 with both other fields changed: the second save has to overwrite the row, or
        // two rows would come back, or the old title with its new mark.
        item.title = QStringLiteral("second");
        item.isNew = false;
        QVERIFY(interactor.saveNotification(item));

        const QList<NotificationItem> stored = interactor.getNotificationsFromDb();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().title, QStringLiteral("second"));
        QCOMPARE(stored.first().isNew, false);
    }
};

TELVARION_TEST(NotificationsInteractorTest)
#include "NotificationsInteractorTest.moc"
