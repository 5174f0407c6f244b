/*
 * Tests the notification list model against a local server: paging, reloads, the fallback to the
 * cache, marking as seen, the roles of a row and the dimension lookups. A test sets the server's
 * reply, has the model load it, and compares rows, signals, recorded requests and the fixture's
 * busy, idle and message events. Later answers are awaited with TRY_COMPARE or load(); where
 * nothing should be sent, the test waits a short while and counts the requests again. Tests that
 * depend on the network state create a FakeConnman before the fixture.
 */
#include "EventWait.h"
#include "FakeConnman.h"
#include "MessageCatcher.h"
#include "MetaCall.h"
#include "NotificationsFixture.h"
#include "TestRegistry.h"

#include <QTest>

using MetaCall::column;
using MetaCall::invoke;
using MetaCall::role;

class NotificationsModelTest : public QObject
{
    Q_OBJECT

private:
    DatabaseManager m_database;

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Page 0 comes from loadNotifications, pages 1 and 2 from loadMore, and the total of 3 in the
    // replies ends the paging there.
    void loadMoreFollowsThePagingBlock()
    {
        FakeConnman connman(QStringLiteral("online"));
        NotificationsFixture fixture(&m_database);
        QVERIFY(fixture.networkState.isNetworkAvailable());
        NotificationsModel model(&fixture.info, &fixture.notifications, &fixture.networkState);
        // Before the first load there is no paging block, so loadMore neither opens a busy level
        // nor sends a request.
        invoke(&model, "loadMore");
        QVERIFY(fixture.events.isEmpty());
        QCOMPARE(fixture.server().requestCount(), 0);

        fixture.replyPage({notificationJson(1, fixture.daysAgo(0))}, 3, 4);
        QSignalSpy unseen(&model, &NotificationsModel::unseenCountChanged);
        QVERIFY(fixture.load(model));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(unseen.takeFirst(), QVariantList{4});
        QCOMPARE(model.property("unseenCount").toInt(), 4);

        for (int expectedPage = 1; expectedPage <= 2; ++expectedPage) {
            // Each page brings a new id, 2 and then 3, because an id already listed would not add
            // a row.
            fixture.replyPage({notificationJson(1 + expectedPage, fixture.daysAgo(expectedPage))}, 3, 4);
            QVERIFY(fixture.loadMore(model));
            QCOMPARE(fixture.historyQueries().constLast(), QStringLiteral("page=%1&updated_from=0").arg(expectedPage));
            QCOMPARE(model.rowCount(), expectedPage + 1);
        }
        invoke(&model, "loadMore");
        // Gives an unwanted request time to reach the server before the queries are compared.
        QTest::qWait(100);
        QCOMPARE(fixture.historyQueries(),
                 (QStringList{"page=0&updated_from=0", "page=1&updated_from=0", "page=2&updated_from=0"}));
        QCOMPARE(fixture.events.count("busy"), 3);
        QCOMPARE(fixture.events.count("idle"), 3);
    }

    // An arrival or a removal on the server shifts the page borders between two requests. The
    // final list still has each notification once; 11 is absent because it joined page 0 after
    // that page had been fetched.
    void aPageAfterItemsCameAndWentListsEachOnce()
    {
        NotificationsFixture fixture(&m_database);
        NotificationsModel model(&fixture.info, &fixture.notifications, &fixture.networkState);
        // The server's history, newest first, in pages of two.
        QList<int> history{10, 9, 8, 7, 6, 5, 4};
        // The page is cut from the history as it stands at the call. The page count rounds up, so
        // 7 or 8 ids give 4 pages.
        const auto serve = [&](int page) {
            QList<QJsonObject> items;
            for (int id : history.mid(page * 2, 2))
                items << notificationJson(id, fixture.daysAgo(0));
            fixture.replyPage(items, (history.size() + 1) / 2, 0);
        };
        serve(0);
        QVERIFY(fixture.load(model));
        // A notification arrives: the next page starts with the last one of the page before.
        history.prepend(11);
        // The history now starts 11, 10, 9, 8, so page 1 holds 9 and 8; 9 is already listed and
        // only 8 is added.
        serve(1);
        QVERIFY(fixture.loadMore(model));
        // One not listed yet goes.
        history.removeOne(6);
        // With 6 gone, page 2 holds 7 and 5, and page 3 holds only 4.
        serve(2);
        QVERIFY(fixture.loadMore(model));
        serve(3);
        QVERIFY(fixture.loadMore(model));
        QCOMPARE(fixture.historyQueries().size(), 4);
        QCOMPARE(column(&model, "notificationId"), (QVariantList{10, 9, 8, 7, 5, 4}));
    }

    // The next page asked while a reload is out waits for the reload's first page: the page asked next is the one
    // after it, so no page of the history is skipped.
    void aNextPageAskedDuringAReloadSkipsNoPage()
    {
        FakeConnman connman(QStringLiteral("online"));
        NotificationsFixture fixture(&m_database);
        QVERIFY(QTest::qWaitFor([&] { return fixture.networkState.isNetworkAvailable(); }, EventWait::limitMs));
        NotificationsModel model(&fixture.info, &fixture.notifications, &fixture.networkState);
        const auto page = [](const QList<int> &ids) { return NotificationsFixture::historyPage(ids); };
        const QString history = NotificationsFixture::historyPath;
        // The standing answer: it serves the first load and, once the one-time reply below is used
        // up, the last page too.
        fixture.server().setReply(QStringLiteral("GET"), history, page({10, 9}));
        QVERIFY(fixture.load(model));

        TestHttpServer::Reply reloaded = page({12, 11});
        // Held back so that the reload is certain to be open when loadMore is called.
        reloaded.held = true;
        fixture.server().setNextReply(QStringLiteral("GET"), history, reloaded);
        invoke(&model, "loadNotifications");
        // The reload must have reached the server before loadMore is called and the held reply is
        // released.
        TRY_COMPARE(fixture.historyQueries().size(), 2);
        invoke(&model, "loadMore");
        fixture.server().releaseHeld();
        // The reload replaced the rows: 10 and 9 are gone until the next page brings them again.
        TRY_COMPARE(column(&model, "notificationId"), (QVariantList{12, 11}));

        QVERIFY(fixture.loadMore(model));
        // Two calls of loadMore, one during the reload and one after it, show up as a single
        // request for page 1.
        QCOMPARE(fixture.historyQueries(),
                 (QStringList{"page=0&updated_from=0", "page=0&updated_from=0", "page=1&updated_from=0"}));
        QCOMPARE(column(&model, "notificationId"), (QVariantList{12, 11, 10, 9}));
        QCOMPARE(fixture.events.count("busy"), fixture.events.count("idle"));
    }

    // The first reply says 4 unseen and the empty one 9; the new count must arrive although no row
    // does.
    void emptyNextPageStillTakesPagingAndCount()
    {
        NotificationsFixture fixture(&m_database);
        NotificationsModel model(&fixture.info, &fixture.notifications, &fixture.networkState);
        fixture.replyPage({notificationJson(1, fixture.daysAgo(0))}, 2, 4);
        QVERIFY(fixture.load(model));
        fixture.replyPage({}, 1, 9);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy unseen(&model, &NotificationsModel::unseenCountChanged);
        QVERIFY(fixture.loadMore(model));
        QCOMPARE(model.rowCount(), 1);
        // An empty page must not be announced as an insertion: beginInsertRows needs a last row
        // that is not before the first.
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(unseen.takeFirst(), QVariantList{9});
    }

    void offlineLoadShowsTheCacheAndTheNoNetworkText()
    {
        FakeConnman connman(QStringLiteral("offline"));
        NotificationsFixture fixture(&m_database);
        connman.settle();
        // Confirms the starting state, as the offline path is taken only when the network counts
        // as unavailable.
        QVERIFY(!fixture.networkState.isNetworkAvailable());
        NotificationItem cached;
        cached.id = 7;
        cached.title = QStringLiteral("из кэша");
        QVERIFY(fixture.notifications.saveNotification(cached));
        NotificationsModel model(&fixture.info, &fixture.notifications, &fixture.networkState);

        // Called directly and not through load(): the events are complete when invoke returns. The
        // busy level closes before the message is shown.
        invoke(&model, "loadNotifications");
        QCOMPARE(fixture.events,
                 (QStringList{"busy", "idle", "message: " + NetworkStateInteractor::noNetworkMessage()}));
        QCOMPARE(fixture.errors, QStringList{QStringLiteral(
                                     "Отсутствует Интернет-соединение. Пожалуйста, попробуйте повторить действие, "
                                     "когда соединение появится.")});
        QCOMPARE(column(&model, "title"), QVariantList{"из кэша"});
        QCOMPARE(fixture.server().requestCount(), 0);
    }

    // After a server error on the next page the list is filled from the cache, and no further page
    // is asked for, although the first reply announced three.
    void failedPageShowsTheCacheAndStopsPaging()
    {
        NotificationsFixture fixture(&m_database);
        NotificationsModel model(&fixture.info, &fixture.notifications, &fixture.networkState);
        fixture.replyPage({notificationJson(1, fixture.daysAgo(0)), notificationJson(2, fixture.daysAgo(1))}, 3, 0);
        QVERIFY(fixture.load(model));
        fixture.server().setReply(QStringLiteral("GET"), NotificationsFixture::historyPath, 500,
                                  R"({"message":"Сервер занят"})");
        // A third entry tells the outcomes apart: rows left as they were would count 2, rows read
        // from the cache count 3.
        QVERIFY(fixture.notifications.saveNotification(NotificationItem()));
        QVERIFY(fixture.loadMore(model));
        QCOMPARE(fixture.errors, QStringList{"Сервер занят"});
        // The cache holds the first page and the entry saved by hand.
        QCOMPARE(model.rowCount(), 3);
        const int requests = fixture.server().requestCount();
        invoke(&model, "loadMore");
        QTest::qWait(100);
        QCOMPARE(fixture.server().requestCount(), requests);
    }

    // Marking goes through setData on the isUnseen role. The row and the cache change at once,
    // while the count carried by the POST's reply is waited for.
    void markingOneAsSeenStoresAndPostsOnce()
    {
        NotificationsFixture fixture(&m_database);
        NotificationsModel model(&fixture.info, &fixture.notifications, &fixture.networkState);
        fixture.replyPage({notificationJson(5, fixture.daysAgo(0), true), notificationJson(6, fixture.daysAgo(0))},
                          1, 2);
        QVERIFY(fixture.load(model));
        fixture.server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/notifications/5/read"), 200,
                                  R"({"unread_count":1})");
        QSignalSpy unseen(&model, &NotificationsModel::unseenCountChanged);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        const QModelIndex first = model.index(0, 0);
        const int isUnseen = model.roleNames().key("isUnseen");
        // The value passed is true, yet the role reads false afterwards: the write means "mark as
        // seen" and is not stored as given.
        QVERIFY(model.setData(first, true, isUnseen));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(role(&model, 0, "isUnseen").toBool(), false);
        QVERIFY(!fixture.cachedById(5).isNew);
        TRY_COMPARE(unseen.count(), 1);
        QCOMPARE(unseen.takeFirst(), QVariantList{1});
        QCOMPARE(fixture.requestsTo("POST", "/api/v1/actor/notifications/5/read"), 1);

        // These writes are refused with false: a row already marked, a row that was not new in the
        // reply, and a role other than isUnseen.
        QVERIFY(!model.setData(first, true, isUnseen));
        QVERIFY(!model.setData(model.index(1, 0), true, isUnseen));
        QVERIFY(!model.setData(first, false, model.roleNames().key("title")));
        QTest::qWait(100);
        // One GET for the load and one POST for the first marking; the refused writes added none.
        QCOMPARE(fixture.server().requestCount(), 2);
    }

    // The POST goes out although no row is unseen, and the count is announced although it was 0
    // and stays 0.
    void markingAllPostsOnceEvenWithNothingUnseen()
    {
        NotificationsFixture fixture(&m_database);
        NotificationsModel model(&fixture.info, &fixture.notifications, &fixture.networkState);
        fixture.replyPage({notificationJson(5, fixture.daysAgo(0))}, 1, 0);
        QVERIFY(fixture.load(model));
        fixture.server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/notifications/all/read"), 200,
                                  R"({"unread_count":0})");
        QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy unseen(&model, &NotificationsModel::unseenCountChanged);
        invoke(&model, "checkAllNotifications");
        // Compared without waiting: the layout change is announced before invoke returns.
        QCOMPARE(layout.count(), 1);
        TRY_COMPARE(unseen.count(), 1);
        QCOMPARE(fixture.requestsTo("POST", "/api/v1/actor/notifications/all/read"), 1);
    }

    // The server answers with an error here, which shows that rows and cache are marked without
    // waiting for its consent.
    void markingAllClearsEveryUnseenRow()
    {
        NotificationsFixture fixture(&m_database);
        NotificationsModel model(&fixture.info, &fixture.notifications, &fixture.networkState);
        fixture.replyPage(
            {notificationJson(5, fixture.daysAgo(0), true), notificationJson(6, fixture.daysAgo(0), true)}, 1, 2);
        QVERIFY(fixture.load(model));
        fixture.server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/notifications/all/read"), 500,
                                  R"({"message":"Нет"})");
        invoke(&model, "checkAllNotifications");
        QCOMPARE(column(&model, "isUnseen"), (QVariantList{false, false}));
        QVERIFY(!fixture.cachedById(5).isNew && !fixture.cachedById(6).isNew);
        TRY_COMPARE(fixture.errors, QStringList{"Нет"});
        // The failed reply brings no count, so the 2 from the load remains beside two rows marked
        // as seen.
        QCOMPARE(model.property("unseenCount").toInt(), 2);
    }

    // Up to 6 days back is the week, 7 to 30 the month, and from 31 the title names the year. For
    // 31 and 41 days ago to fall in 2024 and 2023, testNow() has to lie between 1 and 10 February
    // 2024. A future date gets its year, not "today".
    void periodTitles_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QString>("title");
        QTest::newRow("today") << 0 << "Уведомления за сегодня";
        QTest::newRow("6 days") << 6 << "Уведомления за неделю";
        QTest::newRow("7 days") << 7 << "Уведомления за месяц";
        QTest::newRow("30 days") << 30 << "Уведомления за месяц";
        QTest::newRow("31 days") << 31 << "Уведомления за 2024 год";
        QTest::newRow("41 days, last year") << 41 << "Уведомления за 2023 год";
        QTest::newRow("tomorrow") << -1 << "Уведомления за 2024 год";
    }

    void periodTitles()
    {
        QFETCH(int, daysAgo);
        QFETCH(QString, title);
        NotificationsFixture fixture(&m_database);
        NotificationsModel model(&fixture.info, &fixture.notifications, &fixture.networkState);
        // Periods are counted from the model's clock, so it must be the same moment daysAgo()
        // starts from.
        model.setClock(fixedClock(testNow()));
        // The second notification has time 0, which counts as no time: its updatedTime is empty
        // and not a date in 1970.
        fixture.replyPage({notificationJson(1, fixture.daysAgo(daysAgo)), notificationJson(2, 0)}, 1, 0);
        QVERIFY(fixture.load(model));
        QCOMPARE(role(&model, 0, "deltaWithCurrTime").toString(), title);
        QCOMPARE(role(&model, 0, "updatedTime").toString(),
                 testNow().addDays(-daysAgo).toString(QStringLiteral("hh:mm dd.MM.yyyy")));
        QCOMPARE(role(&model, 1, "updatedTime").toString(), QString());
    }

    void rolesOfARow()
    {
        NotificationsFixture fixture(&m_database);
        NotificationsModel model(&fixture.info, &fixture.notifications, &fixture.networkState);
        // The group name goes on after "rescheduling" and still counts as a time change, so the
        // name is not compared whole.
        QJsonObject notice = notificationJson(3, fixture.daysAgo(0), true, 2, true, "rescheduling_1");
        // Together these four fields turn on the last two flags compared below; the second
        // notification has none of them and gets false for both.
        notice.insert("notice_key", "K");
        notice.insert("submission_id", "s-1");
        notice.insert("appeal_id", "a-1");
        notice.insert("activity_type_id", 4);
        fixture.replyPage({notice, notificationJson(4, fixture.daysAgo(0), false, 0, false, "create_vcs")}, 1, 0);
        QVERIFY(fixture.load(model));
        QCOMPARE(column(&model, "type"), (QVariantList{2, 0}));
        QCOMPARE(column(&model, "isVks"), (QVariantList{true, false}));
        QCOMPARE(column(&model, "isEventTimeChange"), (QVariantList{true, false}));
        QCOMPARE(column(&model, "isEventAssigment"), (QVariantList{false, true}));
        QCOMPARE(column(&model, "isEventReminder"), (QVariantList{false, false}));
        QCOMPARE(column(&model, "isVaskNotification"), (QVariantList{true, false}));
        QCOMPARE(column(&model, "isSubmissionNotification"), (QVariantList{true, false}));
        // Any role outside the table answers like the submission flag.
        QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole), QVariant(true));
        // Row 5 does not exist, so index() returns an invalid index and data() an invalid variant.
        QCOMPARE(model.data(model.index(5, 0), Qt::DisplayRole), QVariant());
        QCOMPARE(model.roleNames().value(NotificationsModel::IsSubmissionNotificationRole),
                 QByteArray("isSubmissionNotification"));
        // 276 is Qt::UserRole, 256, plus 20. A role inserted before this one would shift the
        // number and fail here.
        QCOMPARE(int(NotificationsModel::IsSubmissionNotificationRole), 276);
    }

    // dimensionSize(id) finds the notification and keeps a copy of its dimensions; dimensionLabel
    // and dimensionValue then read that copy by position. The size therefore has to be asked
    // first, with the wanted id.
    void dimensionsComeFromTheRememberedCopy()
    {
        NotificationsFixture fixture(&m_database);
        NotificationsModel model(&fixture.info, &fixture.notifications, &fixture.networkState);
        {
            // With nothing remembered yet, the two reads by position each give an empty string and
            // a warning, while the size is a plain 0.
            MessageCatcher catcher;
            QCOMPARE(invoke(&model, "dimensionSize", {9}).toInt(), 0);
            QCOMPARE(invoke(&model, "dimensionLabel", {0}).toString(), QString());
            QCOMPARE(invoke(&model, "dimensionValue", {0}).toString(), QString());
            QCOMPARE(catcher.count(QtWarningMsg), 2);
        }
        QJsonObject withDimensions = notificationJson(9, fixture.daysAgo(0));
        withDimensions.insert("dimensions", QJsonArray{dimensionJson("Орган", "Инспекция"),
                                                       dimensionJson("Лицо", "ООО"),
                                                       dimensionJson("Адрес", "Москва")});
        fixture.replyPage({withDimensions}, 1, 0);
        QVERIFY(fixture.load(model));
        QCOMPARE(invoke(&model, "dimensionSize", {9}).toInt(), 3);

        fixture.replyPage({notificationJson(10, fixture.daysAgo(0))}, 1, 0);
        QVERIFY(fixture.load(model));
        // Id 404 is unknown, and 9 left the list with the reload. The copy made for 9 stays in
        // place, so the answer is still 3.
        QCOMPARE(invoke(&model, "dimensionSize", {404}).toInt(), 3);
        QCOMPARE(invoke(&model, "dimensionLabel", {0}).toString(), QStringLiteral("Орган"));
        QCOMPARE(invoke(&model, "dimensionValue", {2}).toString(), QStringLiteral("Москва"));
        MessageCatcher catcher;
        // The copy has positions 0 to 2, so 3 is the first one past its end.
        QCOMPARE(invoke(&model, "dimensionValue", {3}).toString(), QString());
        QCOMPARE(catcher.count(QtWarningMsg), 1);
    }

    // Both requests are still unanswered when the model is destroyed. They reach the server all
    // the same, but their replies must neither touch the deleted model nor show anything.
    void aReplyAfterTheModelIsGoneReachesNothing()
    {
        NotificationsFixture fixture(&m_database);
        auto model = std::make_unique<NotificationsModel>(&fixture.info, &fixture.notifications, &fixture.networkState);
        TestHttpServer::Reply slow;
        slow.body = R"({"notifications":[{"id":1}],"total_pages":1,"unread_count":3})";
        // Leaves time to destroy the model before a reply arrives; the later wait of 600 ms is
        // twice as long, so both replies fall within it.
        slow.delayMs = 300;
        fixture.server().setReply(QStringLiteral("GET"), NotificationsFixture::historyPath, slow);
        fixture.server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/notifications/all/read"), slow);
        invoke(model.get(), "loadNotifications");
        invoke(model.get(), "checkAllNotifications");
        model.reset();
        TRY_COMPARE(fixture.server().requestCount(), 2);
        QTest::qWait(600);
        // Only the opening of the load was recorded; neither an idle nor a message follows.
        QCOMPARE(fixture.events, QStringList{"busy"});
        QVERIFY(fixture.errors.isEmpty());
    }

    void clearingKeepsTheUnseenCount()
    {
        NotificationsFixture fixture(&m_database);
        NotificationsModel model(&fixture.info, &fixture.notifications, &fixture.networkState);
        // Three pages are announced, so loadMore would have something to ask for if clearing kept
        // the paging.
        fixture.replyPage({notificationJson(1, fixture.daysAgo(0))}, 3, 6);
        QVERIFY(fixture.load(model));
        QSignalSpy unseen(&model, &NotificationsModel::unseenCountChanged);
        invoke(&model, "clearModel");
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.property("unseenCount").toInt(), 6);
        QCOMPARE(unseen.count(), 0);
        // The paging block went with the list.
        invoke(&model, "loadMore");
        QTest::qWait(100);
        QCOMPARE(fixture.historyQueries().size(), 1);
    }
};

TELVARION_TEST(NotificationsModelTest)

#include "NotificationsModelTest.moc"
