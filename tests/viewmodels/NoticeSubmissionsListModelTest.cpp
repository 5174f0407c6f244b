/*
 * Drives the submissions list model by method name, as QML does, with a real notices interactor
 * talking to a local HTTP server. A test first sets the server's reply, then makes the call, waits
 * until the busy level is back at zero, and then checks the rows, the requests received and the
 * error messages. The reply has to be in place before the call, because requests go out as soon as
 * a load starts. Paging, role values, selection, creation and loss of network are covered, along
 * with answers that arrive after the list has moved to another notice.
 */
#include "../interactors/TaskDetailsFixture.h"
#include "EventWait.h"
#include "FakeConnman.h"
#include "FakeDBusService.h"
#include "MetaCall.h"
#include "TestRegistry.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "device/connman/CDBNetworkManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/notices/NoticesInteractor.h"
#include "viewmodels/lists/NoticeSubmissionsListModel.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using MetaCall::invoke;

namespace {

const QString kGet = QStringLiteral("GET");

// Replies are set under this path without a query, so one reply answers whatever page is asked
// for. Tests that care about the page number compare the request's full target instead.
QString submissionsPath(const QString &noticeKey)
{
    return QStringLiteral("/api/v3/notices/%1/submissions").arg(noticeKey);
}

/** A page of submissions numbered from `first`, all "in_process". */
QByteArray page(int first, int count, const QString &prefix = QStringLiteral("s"))
{
    // The ids run from `first` to `first + count - 1`: page(10, 3) holds s10, s11 and s12. A
    // different prefix keeps the rows of two notices apart.
    QJsonArray submissions;
    for (int i = first; i < first + count; ++i)
        submissions.append(QJsonObject{{QStringLiteral("id"), prefix + QString::number(i)},
                                       {QStringLiteral("status"), QStringLiteral("in_process")}});
    return QJsonDocument(submissions).toJson(QJsonDocument::Compact);
}

/**
 * The submissions list over the real notices interactor against the local server, with a migrated
 * database for the stored submissions, and the busy levels and messages of the message service counted.
 */
struct SubmissionsScreen : TaskDetailsFixture
{
    // The order of these members matters: each one is built from pointers to those above it, and
    // the model, which uses most of them, is destroyed before them.
    NoticesInteractor notices{client.repository.get(), &paths, interactor.get(), tasks.get()};
    CDBNetworkManager networkManager;
    NetworkStateInteractor networkState{client.repository.get(), &networkManager};
    InfoConnectionsModel info;
    GlobalRouter router;
    NoticeSubmissionsListModel model{&info, &networkState, &router, &notices, settings()};
    // A level rather than a flag: a hide without its show leaves -1, and a second show without a
    // hide leaves 2, so waiting for 0 exposes either imbalance.
    int busyLevel = 0; // 1 while the indicator is shown
    QStringList errors;

    SubmissionsScreen()
    {
        QObject::connect(&info, &InfoConnectionsModel::showBusyIndicator, [this] { ++busyLevel; });
        QObject::connect(&info, &InfoConnectionsModel::hideBusyIndicator, [this] { --busyLevel; });
        // Messages of other types are dropped here, so comparing `errors` says nothing about them.
        QObject::connect(&info, &InfoConnectionsModel::showMessage,
                         [this](const QString &text, InfoConnectionsModel::MessageType type) {
                             if (type == InfoConnectionsModel::ERROR)
                                 errors.append(text);
                         });
    }

    // Tests call this again for the same method and path to change what the next request gets. A
    // delay keeps a request unanswered while the test does something else.
    void reply(const QString &method, const QString &path, const QByteArray &body, int status = 200, int delayMs = 0)
    {
        TestHttpServer::Reply answer;
        answer.status = status;
        answer.body = body;
        answer.delayMs = delayMs;
        server().setReply(method, path, answer);
    }

    /** Runs a call that shows the busy indicator and waits until it is hidden again. */
    bool untilIdle(const std::function<void()> &call)
    {
        // The call must raise the busy level before it returns. Otherwise the level is still 0,
        // the wait ends at once, and the checks run before the answer is in. The result is false
        // when the limit passes first.
        call();
        return QTest::qWaitFor([this] { return busyLevel == 0; }, EventWait::limitMs);
    }

    QStringList ids() const
    {
        QStringList values;
        for (const QVariant &id : MetaCall::column(&model, "id"))
            values.append(id.toString());
        return values;
    }
};

} // namespace

class NoticeSubmissionsListModelTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots, so the private bus is in place before any screen creates
    // its network manager. If it fails, Qt Test runs none of them.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void pagesOfTenAreAppended()
    {
        SubmissionsScreen screen;
        screen.reply(kGet, submissionsPath("K"), page(0, 10));
        QVERIFY(screen.untilIdle([&] { invoke(&screen.model, "loadSubmissions", {QStringLiteral("K")}); }));
        QCOMPARE(screen.model.rowCount(), 10);
        QCOMPARE(invoke(&screen.model, "noticeKey").toString(), QStringLiteral("K"));

        screen.reply(kGet, submissionsPath("K"), page(10, 3));
        // Created after the first page is in, so it counts the second page's insertion alone.
        QSignalSpy inserted(&screen.model, &QAbstractItemModel::rowsInserted);
        QVERIFY(screen.untilIdle([&] { invoke(&screen.model, "loadSubmissionsNextPage"); }));
        QCOMPARE(screen.server().lastRequest().target, QByteArray("/api/v3/notices/K/submissions?page=2&per_page=10"));
        QCOMPARE(inserted.count(), 1);
        // Arguments 1 and 2 of rowsInserted are the first and last new row, both inclusive: three
        // rows after the ten listed are 10 to 12, reported as one range.
        QCOMPARE(inserted.first().at(1).toInt(), 10);
        QCOMPARE(inserted.first().at(2).toInt(), 12);
        QCOMPARE(screen.model.rowCount(), 13);
        QCOMPARE(screen.ids().last(), QStringLiteral("s12"));

        // An empty page changes nothing; the next call asks the same page again.
        screen.reply(kGet, submissionsPath("K"), "[]");
        QVERIFY(screen.untilIdle([&] { invoke(&screen.model, "loadSubmissionsNextPage"); }));
        // The page number follows the pages received, not the row count: with 13 rows, 13 / 10 + 1
        // would ask for page 2 again.
        QCOMPARE(screen.server().lastRequest().target, QByteArray("/api/v3/notices/K/submissions?page=3&per_page=10"));
        QCOMPARE(screen.model.rowCount(), 13);
        QVERIFY(screen.untilIdle([&] { invoke(&screen.model, "loadSubmissionsNextPage"); }));
        QCOMPARE(screen.server().lastRequest().target, QByteArray("/api/v3/notices/K/submissions?page=3&per_page=10"));

        // A failed page keeps the rows.
        screen.reply(kGet, submissionsPath("K"), R"({"message":"Сбой"})", 500);
        QVERIFY(screen.untilIdle([&] { invoke(&screen.model, "loadSubmissionsNextPage"); }));
        // The list holds this one message, so the two empty pages before it were not reported as
        // errors.
        QCOMPARE(screen.errors, QStringList{QStringLiteral("Сбой")});
        QCOMPARE(screen.model.rowCount(), 13);
    }

    // The list page asks for the next page whenever its end comes into view, so again while one is on its way.
    void aNextPageAskedAgainWhileOnItsWaySkipsNoPage()
    {
        SubmissionsScreen screen;
        screen.reply(kGet, submissionsPath("K"), page(0, 10));
        QVERIFY(screen.untilIdle([&] { invoke(&screen.model, "loadSubmissions", {QStringLiteral("K")}); }));
        // The 300 ms delay keeps page 2 unanswered while the second call is made.
        screen.reply(kGet, submissionsPath("K"), page(10, 10), 200, 300);
        // Both calls run without returning to the event loop, so the second surely finds the first
        // still waiting.
        QVERIFY(screen.untilIdle([&] {
            invoke(&screen.model, "loadSubmissionsNextPage");
            invoke(&screen.model, "loadSubmissionsNextPage");
        }));
        QCOMPARE(screen.model.rowCount(), 20);
        QStringList asked;
        for (const TestHttpServer::Request &request : screen.server().requests(kGet, submissionsPath("K")))
            asked << QString::fromUtf8(request.target);
        // The second call sent nothing: a repeated request would show here as another page=2, a
        // skipped page as page=3.
        QCOMPARE(asked, (QStringList{"/api/v3/notices/K/submissions?page=1&per_page=10",
                                     "/api/v3/notices/K/submissions?page=2&per_page=10"}));

        // A failed page may be asked again; the page after the last one in comes next.
        screen.reply(kGet, submissionsPath("K"), R"({"message":"Сбой"})", 500);
        QVERIFY(screen.untilIdle([&] { invoke(&screen.model, "loadSubmissionsNextPage"); }));
        screen.reply(kGet, submissionsPath("K"), page(20, 2));
        QVERIFY(screen.untilIdle([&] { invoke(&screen.model, "loadSubmissionsNextPage"); }));
        // Had the failed attempt counted as a page, this would ask for page 4.
        QCOMPARE(screen.server().lastRequest().target, QByteArray("/api/v3/notices/K/submissions?page=3&per_page=10"));
        QCOMPARE(screen.model.rowCount(), 22);
        QCOMPARE(screen.busyLevel, 0);
    }

    void aPageAfterSubmissionsCameAndWentListsEachOnce()
    {
        SubmissionsScreen screen;
        // The server's submissions, newest first: s24 .. s0, in pages of ten counted from 1.
        QStringList submissions;
        for (int i = 24; i >= 0; --i)
            submissions << QStringLiteral("s%1").arg(i);
        // Cuts the page from the list as it stands at the moment of the call, so it must run after
        // each change and before the load that asks for that page. Page 3 starts at index 20, and
        // mid() shortens the last page by itself.
        const auto serve = [&](int page) {
            QJsonArray rows;
            for (const QString &id : submissions.mid((page - 1) * 10, 10))
                rows.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("status"), QStringLiteral("in_process")}});
            screen.reply(kGet, submissionsPath("K"), QJsonDocument(rows).toJson(QJsonDocument::Compact));
        };
        serve(1);
        QVERIFY(screen.untilIdle([&] { invoke(&screen.model, "loadSubmissions", {QStringLiteral("K")}); }));
        // A submission is made elsewhere: the next page starts with the last one of the page before.
        submissions.prepend(QStringLiteral("s25"));
        // With s25 in front, indexes 10 to 19 are s15 to s6. The first page already ended with
        // s15, so nine rows are new and the list grows from 10 to 19.
        serve(2);
        QVERIFY(screen.untilIdle([&] { invoke(&screen.model, "loadSubmissionsNextPage"); }));
        // One not listed yet is deleted.
        submissions.removeOne(QStringLiteral("s3"));
        // Removing s3 leaves 25 submissions, and page 3 is s5, s4, s2, s1 and s0.
        serve(3);
        QVERIFY(screen.untilIdle([&] { invoke(&screen.model, "loadSubmissionsNextPage"); }));
        // The dropped duplicate must not upset the paging: 19 rows are listed before this call,
        // and 19 / 10 + 1 would give page 2.
        QCOMPARE(screen.server().lastRequest().target, QByteArray("/api/v3/notices/K/submissions?page=3&per_page=10"));

        // The 24 rows of s24 to s0 without s3. The newer s25 is absent because it stands on the
        // first page, which was not loaded again.
        QStringList expected;
        for (int i = 24; i >= 0; --i) {
            if (i != 3)
                expected << QStringLiteral("s%1").arg(i);
        }
        QCOMPARE(screen.ids(), expected);
    }

    void rolesShowStatusTextsAndDays()
    {
        SubmissionsScreen screen;
        // Built in local time, so the day survives the trip through epoch seconds when it is shown
        // in local time again.
        const QDateTime created(QDate(2024, 3, 5), QTime(14, 30));
        const QJsonArray submissions{
            QJsonObject{{"id", "a"}, {"number", "N-1"}, {"actor_id", 7}, {"status", "completed"},
                        {"created_at", created.toSecsSinceEpoch()}, {"notice_name", "Уведомление"},
                        {"form_name", "Форма"},
                        {"dimensions", QJsonArray{QJsonObject{{"name", "Адрес"}, {"value", "Москва"}}}}},
            QJsonObject{{"id", "b"}, {"status", "Completed"}},
            QJsonObject{{"id", "c"}, {"status", "error"}}};
        screen.reply(kGet, submissionsPath("K"), QJsonDocument(submissions).toJson());
        QVERIFY(screen.untilIdle([&] { screen.model.loadSubmissions(QStringLiteral("K")); }));

        const QAbstractItemModel *model = &screen.model;
        // Statuses are matched with their case: "completed" has a text, while "Completed" counts
        // as unknown.
        QCOMPARE(MetaCall::column(model, "status"),
                 (QVariantList{QStringLiteral("Отправлено"), QStringLiteral("Статус неизвестен"),
                               QStringLiteral("Ошибка")}));
        QCOMPARE(MetaCall::role(model, 0, "createdAt"), QVariant(QStringLiteral("05.03.2024")));
        // The reply gives no sending time, and the role is then an empty text rather than a date
        // made from zero.
        QCOMPARE(MetaCall::role(model, 0, "sentAt"), QVariant(QString()));
        QCOMPARE(MetaCall::role(model, 0, "actorId"), QVariant(7));
        // This role keeps the server's raw word, where the status role turns the same value into a
        // text for display.
        QCOMPARE(MetaCall::role(model, 0, "considerationStatus"), QVariant(QStringLiteral("completed")));
        QCOMPARE(MetaCall::role(model, 0, "formName"), QVariant(QStringLiteral("Форма")));
        QCOMPARE(screen.model.roleNames().key("formName"), 270);
        // An expected message must be announced before the call that logs it, and the test fails
        // if it never comes.
        QTest::ignoreMessage(QtInfoMsg, "Invalid role: 271");
        QCOMPARE(screen.model.data(screen.model.index(0, 0), 271), QVariant());

        QCOMPARE(invoke(&screen.model, "dimensionsCount", {0}).toInt(), 1);
        QCOMPARE(invoke(&screen.model, "dimensionName", {0, 0}).toString(), QStringLiteral("Адрес"));
        QCOMPARE(invoke(&screen.model, "dimensionValue", {0, 0}).toString(), QStringLiteral("Москва"));
        // Rows -1 and 3 lie just outside the three rows 0 to 2; a count there is 0 without a
        // warning, unlike the names and values below.
        QCOMPARE(invoke(&screen.model, "dimensionsCount", {-1}).toInt(), 0);
        QCOMPARE(invoke(&screen.model, "dimensionsCount", {3}).toInt(), 0);
        QTest::ignoreMessage(QtWarningMsg, "No submission dimension 0 1");
        QCOMPARE(invoke(&screen.model, "dimensionName", {0, 1}).toString(), QString());
        QTest::ignoreMessage(QtWarningMsg, "No submission dimension 5 0");
        QCOMPARE(invoke(&screen.model, "dimensionValue", {5, 0}).toString(), QString());
    }

    void aPageOfAnotherNoticeAddsNoRow()
    {
        SubmissionsScreen screen;
        // Held back 400 ms so that A's page is still on its way when the list moves to B.
        screen.reply(kGet, submissionsPath("A"), page(0, 10, "a"), 200, 400);
        screen.reply(kGet, submissionsPath("B"), page(0, 2, "b"));
        invoke(&screen.model, "loadSubmissions", {QStringLiteral("A")});
        QVERIFY(screen.untilIdle([&] { invoke(&screen.model, "loadSubmissions", {QStringLiteral("B")}); }));
        QCOMPARE(screen.ids(), (QStringList{"b0", "b1"}));
        QCOMPARE(invoke(&screen.model, "noticeKey").toString(), QStringLiteral("B"));

        // The next page asks for B's second page.
        screen.reply(kGet, submissionsPath("B"), "[]");
        QVERIFY(screen.untilIdle([&] { invoke(&screen.model, "loadSubmissionsNextPage"); }));
        // Page 2 shows that the count began anew with B; a late page of A counted in would make it
        // 3.
        QCOMPARE(screen.server().lastRequest().target, QByteArray("/api/v3/notices/B/submissions?page=2&per_page=10"));
    }

    void selectingARowStoresItAndAnnouncesItOnce()
    {
        SubmissionsScreen screen;
        screen.reply(kGet, submissionsPath("K"), page(0, 2));
        QVERIFY(screen.untilIdle([&] { screen.model.loadSubmissions(QStringLiteral("K")); }));
        screen.reply(kGet, submissionsPath("K") + QStringLiteral("/s1"), noticeSubmissionReply());
        QSignalSpy loaded(&screen.model, &NoticeSubmissionsListModel::submissionDataLoaded);
        invoke(&screen.model, "selectSubmission", {1});
        QVERIFY(loaded.wait(EventWait::limitMs));
        QCOMPARE(loaded.count(), 1);
        // The announced key comes from the submission's reply and is not the row's id, s1.
        QCOMPARE(loaded.first().at(0).toString(), QStringLiteral("exec-7f3a"));
        // The load that showed the indicator hides it: no page has to.
        QCOMPARE(screen.busyLevel, 0);
        QVERIFY(!screen.info.isBlockInput());
        // Leaves time for a second announcement, which would raise the count checked next.
        QTest::qWait(50);
        QCOMPARE(loaded.count(), 1);

        // A failure: the message, the indicator hidden, nothing announced.
        screen.reply(kGet, submissionsPath("K") + QStringLiteral("/s0"), R"({"message":"Нет доступа"})", 403);
        // A failure emits no signal to wait for, so the hidden indicator marks its end.
        QVERIFY(screen.untilIdle([&] { invoke(&screen.model, "selectSubmission", {0}); }));
        QCOMPARE(screen.errors, QStringList{QStringLiteral("Нет доступа")});
        QCOMPARE(loaded.count(), 1);
    }

    void aRowOutsideTheListAsksNothing()
    {
        SubmissionsScreen screen;
        screen.reply(kGet, submissionsPath("K"), page(0, 1));
        QVERIFY(screen.untilIdle([&] { screen.model.loadSubmissions(QStringLiteral("K")); }));
        const int requests = screen.server().requestCount();
        QTest::ignoreMessage(QtWarningMsg, "No submission at row 1");
        invoke(&screen.model, "selectSubmission", {1});
        QTest::ignoreMessage(QtWarningMsg, "No submission at row -1");
        invoke(&screen.model, "selectSubmission", {-1});
        // A request sent by mistake would reach the server later than the call, so the count is
        // read after a pause.
        QTest::qWait(50);
        QCOMPARE(screen.server().requestCount(), requests);
        QCOMPARE(screen.busyLevel, 0);
    }

    void aSubmissionReplyForAnotherNoticeIsDropped()
    {
        SubmissionsScreen screen;
        screen.reply(kGet, submissionsPath("A"), page(0, 1, "a"));
        QVERIFY(screen.untilIdle([&] { screen.model.loadSubmissions(QStringLiteral("A")); }));
        screen.reply(kGet, submissionsPath("A") + QStringLiteral("/a0"), noticeSubmissionReply(), 200, 400);
        screen.reply(kGet, submissionsPath("B"), "[]");
        QSignalSpy loaded(&screen.model, &NoticeSubmissionsListModel::submissionDataLoaded);
        // The selection must come first, while row 0 is still A's a0; its answer then arrives
        // after the list belongs to B.
        screen.model.selectSubmission(0);
        screen.model.loadSubmissions(QStringLiteral("B"));
        QVERIFY(QTest::qWaitFor([&] { return screen.busyLevel == 0; }, EventWait::limitMs));
        QTest::qWait(50);
        QCOMPARE(loaded.count(), 0);
    }

    void newSubmissionOfTheFirstForm()
    {
        SubmissionsScreen screen;
        screen.reply(kGet, submissionsPath("K"), "[]");
        QVERIFY(screen.untilIdle([&] { screen.model.loadSubmissions(QStringLiteral("K")); }));
        screen.reply(kGet, QStringLiteral("/api/v3/notices/K/forms"), R"([{"id":"f1"},{"id":"f2"}])");
        screen.reply(QStringLiteral("POST"), submissionsPath("K"), noticeSubmissionReply());
        QSignalSpy loaded(&screen.model, &NoticeSubmissionsListModel::submissionDataLoaded);
        invoke(&screen.model, "onAddSubmissionClicked");
        QVERIFY(loaded.wait(EventWait::limitMs));
        QCOMPARE(loaded.first().at(0).toString(), QStringLiteral("exec-7f3a"));
        // The forms are read first, then the submission is created with the id of the first one,
        // f1, although f2 is offered too.
        QCOMPARE(screen.server().lastRequest().target,
                 QByteArray("/api/v3/notices/K/submissions?form_id=f1"));
        QCOMPARE(screen.busyLevel, 0);
        QVERIFY(!screen.info.isBlockInput());

        // A notice without forms: an error, the indicator hidden, nothing created.
        screen.reply(kGet, QStringLiteral("/api/v3/notices/K/forms"), "[]");
        const int requests = screen.server().requestCount();
        QVERIFY(screen.untilIdle([&] { invoke(&screen.model, "onAddSubmissionClicked"); }));
        QCOMPARE(screen.errors, QStringList{QStringLiteral("У уведомления нет форм")});
        // The one added request is the reading of the forms; a creation would make it two.
        QCOMPARE(screen.server().requestCount(), requests + 1);
        QCOMPARE(loaded.count(), 1);
    }

    void offlineEmptiesTheListAndAsksNothing()
    {
        // Declared before the screen, so the fake service is there when the screen's network
        // manager is built and outlives it.
        FakeConnman connman(QStringLiteral("online"));
        SubmissionsScreen screen;
        screen.reply(kGet, submissionsPath("K"), page(0, 10));
        QVERIFY(screen.untilIdle([&] { screen.model.loadSubmissions(QStringLiteral("K")); }));
        connman.setState(QStringLiteral("offline"));
        // The state change reaches the model through the event loop, so the test waits for it
        // before making offline calls.
        QVERIFY(QTest::qWaitFor([&] { return !screen.networkState.isNetworkAvailable(); }, EventWait::limitMs));
        const int requests = screen.server().requestCount();

        // Another operation holds the indicator meanwhile: refusing the row must not release it.
        screen.info.showBusyIndicatorUi();
        invoke(&screen.model, "selectSubmission", {0});
        QVERIFY(screen.info.isBlockInput());
        screen.info.hideBusyIndicatorUi();
        QCOMPARE(screen.model.rowCount(), 10);
        // Offline, asking for the next page clears the ten rows, whereas the refused selection
        // above left them.
        invoke(&screen.model, "loadSubmissionsNextPage");
        QCOMPARE(screen.model.rowCount(), 0);
        invoke(&screen.model, "loadSubmissions", {QStringLiteral("L")});
        QCOMPARE(invoke(&screen.model, "noticeKey").toString(), QStringLiteral("L"));
        // One error for each refused call: the selection, the next page and the load of L, which
        // still took over the notice key.
        QCOMPARE(screen.errors.size(), 3);
        QCOMPARE(screen.errors.first(), NetworkStateInteractor::noNetworkMessage());
        QCOMPARE(screen.server().requestCount(), requests);
        QCOMPARE(screen.busyLevel, 0);
    }
};

// The generated moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
TELVARION_TEST(NoticeSubmissionsListModelTest)
#include "NoticeSubmissionsListModelTest.moc"
