/*
 * Drives the activities list and its marker variant by method name, as a page would, and checks
 * the rows, the router's signals, the requests the local server got and the recorded messages.
 * Each test builds its own ActivitiesListFixture, whose two lists share one set of use cases and
 * one stored database. A typical test sets the server's reply, attaches its signal spies, invokes
 * a list method and then runs the event loop until the answer shows. The private system bus has to
 * be in place before the first fixture is made, because the tests switch the network through a
 * fake connection manager.
 */
#include "ActivityFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MetaCall.h"
#include "RequireWritten.h"
#include "TestRegistry.h"

#include "viewmodels/lists/ActivitiesListModel.h"
#include "viewmodels/lists/ActivityListByMarkerModel.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using MetaCall::invoke;

namespace {

// The type number 5 is part of the path, so a test that opens another type would miss the replies
// set here.
const QString listPath = QStringLiteral("/api/v1/actor/activity_type/5/appeals");
// Carries the "ERROR: " prefix because it is compared with the fixture's recorded messages, not
// with the bare text shown.
const QString listError = QStringLiteral("ERROR: Не удалось загрузить список мероприятий");

/** An activity of type 5 as the server sends it, current (in process). */
QJsonObject activityJson(const QString &id, const QJsonArray &objects = {})
{
    // The same text serves as id and vask_id, so ids(), which reads the vask_id role, and idsOf(),
    // which reads the id field, give lists that can be compared with the same expectation.
    return QJsonObject{{"id", id},
                       {"vask_id", id},
                       {"short_name", "Проверка " + id},
                       {"status", QJsonObject{{"code", "in_process"}}},
                       {"objects", objects}};
}

// Position decides the marker, not the name: objects of different activities with equal
// coordinates count as one marker, which the marker test relies on.
QJsonObject objectAt(double x, double y)
{
    return QJsonObject{{"name", "Дом"},
                       {"geometry", QJsonObject{{"type", "Point"}, {"coordinates", QJsonArray{x, y}}}}};
}

QByteArray pageOf(const QJsonArray &activities)
{
    // The reply says there is one page in total whatever is served. The paging test asks for pages
    // 1 and 2 explicitly, so it does not depend on this number.
    return QJsonDocument(QJsonObject{{"content", activities}, {"total_pages", 1}}).toJson();
}

/**
 * The activities list and its map marker instance over the real activity use cases, with stored
 * activities of type 5: "S1" only cached, then "D1" downloaded. The completed view is shared by every
 * list and is put back when the fixture goes.
 */
struct ActivitiesListFixture : ActivityFixture
{
    // Both lists get the same interactor, card model and settings, so a test can change something
    // through one list and look for it in the other.
    ActivitiesListModel list{&info, &networkState, &router, &activities, &model, settings()};
    ActivityListByMarkerModel byMarker{&info, &networkState, &router, &activities, &model, settings()};

    ActivitiesListFixture()
    {
        // The order matters to the tests: the stored rows come back as S1, D1, and the tapped-row
        // test takes row 1 for D1.
        activities.saveActivities(5, {ServerActivityData::fromJson(activityJson("S1"), 5),
                                      ServerActivityData::fromJson(activityJson("D1"), 5)});
        // Marked after both are stored, which leaves D1 as the single row of the downloaded view
        // and S1 as the row that needs a network.
        REQUIRE_WRITTEN(activities.setActivityDownloaded(QStringLiteral("D1")));
    }
    // The body runs before the members are destroyed, so the list can still be called. Without it
    // the completed view that the opening test switches on would carry over into the next fixture.
    ~ActivitiesListFixture() { list.setIsCompletedViewType(false); }

    bool goOnline()
    {
        connman.setState(QStringLiteral("online"));
        // The new state arrives through the event loop, so this keeps it running until the network
        // state agrees. False means the limit passed first.
        return QTest::qWaitFor([this] { return networkState.isNetworkAvailable(); }, EventWait::limitMs);
    }

    /** Opens the list of type 5 from this server page and waits for the list page. */
    bool open(ActivitiesListModel *target, const QJsonArray &page)
    {
        server().setReply(QStringLiteral("GET"), listPath, 200, pageOf(page));
        // Attached before the call, since a spy records nothing emitted earlier.
        QSignalSpy pushed(&router, &GlobalRouter::pushActivitiesList);
        invoke(target, "openActivities", {5, 0});
        // The wait counts a signal emitted while it runs, not one emitted inside the invoke above.
        // This suits an answer from the server; an offline opening, which is signalled at once,
        // would give false here.
        return pushed.wait(EventWait::limitMs);
    }

    static QStringList ids(const QAbstractItemModel &rows)
    {
        // Rows are read through the model interface in their shown order, so a comparison checks
        // order and duplicates as well as content.
        QStringList found;
        for (int row = 0; row < rows.rowCount(); ++row)
            found << rows.data(rows.index(row, 0), ActivitiesListModel::VaskIdRole).toString();
        return found;
    }

    static QString query(const TestHttpServer::Request &request, const QString &key)
    {
        for (const auto &item : request.queryItems) {
            if (item.first == key)
                return item.second;
        }
        // Tells a parameter that was not sent from one sent empty: the opening test expects
        // "search" to be present with no text, and a missing one would fail it.
        return QStringLiteral("<none>");
    }
};

// For the activities carried by the activitiesUpdated signal, which are data objects and not model
// rows.
QStringList idsOf(const QList<ServerActivityData> &activities)
{
    QStringList found;
    for (const ServerActivityData &activity : activities)
        found << activity.id;
    return found;
}

} // namespace

class ActivitiesListModelTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test function, so no fixture can reach the real
    // system bus.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void openingAsksTheFirstPageOfTheSharedViewAndShowsTheList()
    {
        ActivitiesListFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), listPath, 200, pageOf({activityJson("P1")}));
        QSignalSpy pushed(&fixture.router, &GlobalRouter::pushActivitiesList);
        QSignalSpy downloaded(&fixture.list, &ActivitiesListModel::isDownloadedViewTypeChanged);
        // The 3 has no part in the request checked below; it has to come back unchanged as the
        // second argument of pushActivitiesList.
        invoke(&fixture.list, "openActivities", {5, 3});
        QVERIFY(pushed.wait(EventWait::limitMs));
        QCOMPARE(pushed.takeFirst(), (QVariantList{5, 3}));
        // Opening online announces the downloaded view as off, which is what makes the list show
        // the server's rows.
        QCOMPARE(downloaded.takeFirst(), QVariantList{false});
        QCOMPARE(ActivitiesListFixture::ids(fixture.list), QStringList{"P1"});
        QVERIFY(fixture.busyBalanced());

        QList<TestHttpServer::Request> asked = fixture.requests(QStringLiteral("GET"), listPath);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(ActivitiesListFixture::query(asked.first(), "page"), QStringLiteral("0"));
        QCOMPARE(ActivitiesListFixture::query(asked.first(), "search"), QString());
        QCOMPARE(ActivitiesListFixture::query(asked.first(), "view_type"), QStringLiteral("visible"));

        // The completed view set on the marker list holds for the other list too.
        invoke(&fixture.byMarker, "setIsCompletedViewType", {true});
        QVERIFY(invoke(&fixture.list, "getIsCompletedViewType").toBool());
        // Opened with the type alone this time. The request count of 2 below shows that the list
        // asks the server again and does not reuse its rows.
        invoke(&fixture.list, "openActivities", {5});
        QVERIFY(pushed.wait(EventWait::limitMs));
        asked = fixture.requests(QStringLiteral("GET"), listPath);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(ActivitiesListFixture::query(asked.last(), "view_type"), QStringLiteral("completed"));
    }

    void aPageAfterActivitiesCameAndWentListsEachOnce()
    {
        ActivitiesListFixture fixture;
        // The server's activities, newest first, in pages of three.
        QStringList served{"P9", "P8", "P7", "P6", "P5", "P4", "P3", "P2"};
        // Reads the served list anew at each call, so a change made between two loads shifts the
        // pages that follow. The last page may hold fewer than three rows.
        const auto rowsOf = [&](int page) {
            QJsonArray rows;
            for (const QString &id : served.mid(page * 3, 3))
                rows.append(activityJson(id));
            return rows;
        };
        const auto loadPage = [&](int page) {
            fixture.server().setReply(QStringLiteral("GET"), listPath, 200, pageOf(rowsOf(page)));
            // Counts the "idle" events before the call and waits for one more, so the load is
            // noticed even if it ends before the wait begins.
            const int closed = fixture.events.count(QStringLiteral("idle"));
            invoke(&fixture.list, "loadActivitiesPage", {page});
            return QTest::qWaitFor([&] { return fixture.events.count(QStringLiteral("idle")) > closed; },
                                   EventWait::limitMs);
        };
        QVERIFY(fixture.open(&fixture.list, rowsOf(0)));
        QCOMPARE(ActivitiesListFixture::ids(fixture.list), (QStringList{"P9", "P8", "P7"}));
        // An activity is assigned: the next page starts with the last one of the page before.
        served.prepend(QStringLiteral("P10"));
        // The server now has P10, P9, P8, then P7, P6, P5. Page 1 repeats P7, which is already
        // listed, so two rows are added: P6 and P5.
        QVERIFY(loadPage(1));
        // One not listed yet is withdrawn.
        served.removeOne(QStringLiteral("P3"));
        // Without P3 the third page starts at index 6 and holds P4 and P2, both new to the list.
        QVERIFY(loadPage(2));
        // P10 is absent because it stands on page 0, which was loaded before it was assigned; P7
        // appears once although the server sent it twice.
        QCOMPARE(ActivitiesListFixture::ids(fixture.list), (QStringList{"P9", "P8", "P7", "P6", "P5", "P4", "P2"}));
        QVERIFY(fixture.busyBalanced());
    }

    void aServerErrorFallsBackToTheDownloadedActivities()
    {
        ActivitiesListFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), listPath, 500, "{}");
        QSignalSpy pushed(&fixture.router, &GlobalRouter::pushActivitiesList);
        invoke(&fixture.list, "openActivities", {5, 3});
        QVERIFY(pushed.wait(EventWait::limitMs));
        QCOMPARE(pushed.takeFirst(), (QVariantList{5, 3}));
        // The failure switches the view as well as the rows, and the page is still pushed with the
        // arguments of the call.
        QVERIFY(invoke(&fixture.list, "getIsDownloadedViewType").toBool());
        // S1 is stored too but was not downloaded, so the fallback leaves it out.
        QCOMPARE(ActivitiesListFixture::ids(fixture.list), QStringList{"D1"});
        QCOMPARE(fixture.list.data(fixture.list.index(0), ActivitiesListModel::IsDownloadedActivityRole), QVariant(true));
        QCOMPARE(fixture.messages(), QStringList{listError});
        QVERIFY(fixture.busyBalanced());
    }

    void rolesShowTheActivity_data()
    {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<int>("role");
        // An invalid QVariant as the expected value means that the role has no value at all, which
        // differs from an empty text.
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("begin date 0 has no value") << QJsonObject{{"begin_date", 0}}
                                                   << int(ActivitiesListModel::BeginDateRole) << QVariant();
        QTest::newRow("no subjects, no subject name") << QJsonObject{} << int(ActivitiesListModel::SubjectNameRole)
                                                      << QVariant();
        QTest::newRow("first subject's name")
            << QJsonObject{{"subjects", QJsonArray{QJsonObject{{"subject_name", "ООО Ромашка"}}}}}
            << int(ActivitiesListModel::SubjectNameRole) << QVariant(QStringLiteral("ООО Ромашка"));
        // Unlike the begin date of 0 above, this gives a valid value that holds an empty string.
        QTest::newRow("start time 0 is an empty text")
            << QJsonObject{{"media_connection_data", QJsonObject{{"schedule", QJsonObject{{"start_time", 0}}}}}}
            << int(ActivitiesListModel::VksStartTimeRole) << QVariant(QString());
        // With the next row this pins that the comparison is case-sensitive.
        QTest::newRow("VC is no conference") << QJsonObject{{"media_connection_type", "VC"}}
                                             << int(ActivitiesListModel::IsVksRole) << QVariant(false);
        QTest::newRow("vc is a conference") << QJsonObject{{"media_connection_type", "vc"}}
                                            << int(ActivitiesListModel::IsVksRole) << QVariant(true);
        QTest::newRow("status code") << QJsonObject{} << int(ActivitiesListModel::AppealStatusRole)
                                     << QVariant(QStringLiteral("in_process"));
        QTest::newRow("server rows are not downloaded")
            << QJsonObject{} << int(ActivitiesListModel::IsDownloadedActivityRole) << QVariant(false);
    }

    void rolesShowTheActivity()
    {
        QFETCH(QJsonObject, extra);
        QFETCH(int, role);
        QFETCH(QVariant, expected);
        ActivitiesListFixture fixture;
        QJsonObject activity = activityJson("P1");
        // Inserting replaces a key that activityJson has already set, so a row can override a
        // default as well as add a field.
        for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
            activity.insert(it.key(), it.value());
        QVERIFY(fixture.open(&fixture.list, {activity}));
        QCOMPARE(fixture.list.roleNames().value(ActivitiesListModel::IsDownloadedActivityRole),
                 QByteArray("isDownloadedActivity"));
        const QVariant value = fixture.list.data(fixture.list.index(0), role);
        // Checked apart from the value so that an empty text and no value cannot be taken for each
        // other.
        QCOMPARE(value.isValid(), expected.isValid());
        QCOMPARE(value, expected);

        // Has to be announced before the call that logs it; the test also fails if the message
        // does not come.
        QTest::ignoreMessage(QtInfoMsg, "Invalid role: 300");
        QVERIFY(!fixture.list.data(fixture.list.index(0), 300).isValid());
        // The list has one row, so index(1) is already invalid and data() has to cope with it.
        QVERIFY(!fixture.list.data(fixture.list.index(1), ActivitiesListModel::VaskIdRole).isValid());
    }

    void losingTheNetworkTurnsTheDownloadedViewOnOnce()
    {
        ActivitiesListFixture fixture;
        QVERIFY(fixture.open(&fixture.list, {activityJson("P1")}));
        // Attached after the opening, so the change announced by the opening itself is not
        // counted.
        QSignalSpy downloaded(&fixture.list, &ActivitiesListModel::isDownloadedViewTypeChanged);
        QVERIFY(fixture.goOffline());
        TRY_VERIFY(invoke(&fixture.list, "getIsDownloadedViewType").toBool());
        QCOMPARE(ActivitiesListFixture::ids(fixture.list), QStringList{"D1"});
        // The number is taken as it is: the test does not fix how often the first loss signals,
        // just that a second loss adds nothing.
        const int changes = downloaded.count();

        // Lost again with the downloaded view already on: nothing.
        QVERIFY(fixture.goOnline());
        // Coming back online has left the downloaded view on, so this loss finds it already set.
        QVERIFY(fixture.goOffline());
        QCOMPARE(downloaded.count(), changes);
        QCOMPARE(ActivitiesListFixture::ids(fixture.list), QStringList{"D1"});
    }

    void offlineOnlyADownloadedRowOpensItsStoredCard()
    {
        ActivitiesListFixture fixture;
        ServerActivityEventsData stored = ServerActivityEventsData::fromJson(QJsonDocument::fromJson(
            R"({"events":{"appeal_id":"D1","events":[{"id":"e1","name":"Первое","execution_id":"x1"}]}})").object());
        // The steps are stored beforehand because, offline, the card has no other source for them;
        // "Первое" is looked for in it below.
        QVERIFY(fixture.tasks->saveActivityEvents(5, QStringLiteral("D1"), stored));
        QVERIFY(fixture.goOffline());
        QSignalSpy listed(&fixture.router, &GlobalRouter::pushActivitiesList);
        invoke(&fixture.list, "openActivities", {5, 0});
        // Checked without waiting: with no network there is no reply to wait for, and the list
        // page is pushed within the call.
        QCOMPARE(listed.count(), 1);
        QCOMPARE(ActivitiesListFixture::ids(fixture.list), QStringList{"D1"});

        // Taken before the card opens, so that an equal count afterwards proves the card came from
        // storage without any request.
        const int requestsBefore = fixture.server().requests().size();
        fixture.events.clear();
        QSignalSpy pushed(&fixture.router, &GlobalRouter::push);
        invoke(&fixture.list, "loadActivityCard", {0});
        QCOMPARE(pushed.count(), 1);
        QCOMPARE(pushed.first(), QVariantList{QStringLiteral("activityCardPage")});
        QCOMPARE(fixture.server().requests().size(), requestsBefore);
        QCOMPARE(invoke(&fixture.model, "selectedActivityId").toString(), QStringLiteral("D1"));
        QCOMPARE(invoke(&fixture.model, "eventName", {0}).toString(), QStringLiteral("Первое"));
        QVERIFY(fixture.busyBalanced());

        // All stored rows: the cached one cannot be opened without a network.
        invoke(&fixture.list, "refreshView");
        // Looked up by id because refreshView brings back all the stored rows, and the test does
        // not assume where S1 stands.
        const int cached = ActivitiesListFixture::ids(fixture.list).indexOf(QStringLiteral("S1"));
        QVERIFY(cached >= 0);
        fixture.events.clear();
        invoke(&fixture.list, "loadActivityCard", {cached});
        // Still the one push from D1's card: the refusal shows a message and opens no page.
        QCOMPARE(pushed.count(), 1);
        QCOMPARE(fixture.messages(), QStringList{"ERROR: " + NetworkStateInteractor::noNetworkMessage()});
        QVERIFY(fixture.busyBalanced());

        // A row that is not there: a warning, nothing else.
        fixture.events.clear();
        QTest::ignoreMessage(QtWarningMsg, "No activity row 7");
        invoke(&fixture.list, "loadActivityCard", {7});
        QVERIFY(fixture.events.isEmpty());
        QCOMPARE(pushed.count(), 1);
    }

    void aFailedCardOpensTheDownloadedActivityOfTheTappedRow()
    {
        ActivitiesListFixture fixture;
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/activity_type/5/appeals/D1"),
                                  500, "{}");
        // The steps are answered while the card itself fails, so the failed card is what sends the
        // model to the stored activity.
        fixture.server().setReply(QStringLiteral("GET"),
                                  QStringLiteral("/api/v1/actor/activity_type/5/appeals/D1/steps"), 200,
                                  R"({"events":{"appeal_id":"D1","events":[]}})");
        // The list is not opened through openActivities here, so the type has to be set by hand
        // before the stored rows can be loaded.
        invoke(&fixture.list, "setActivityTypeId", {5});
        invoke(&fixture.list, "refreshView");
        QCOMPARE(ActivitiesListFixture::ids(fixture.list), (QStringList{"S1", "D1"}));

        QSignalSpy pushed(&fixture.router, &GlobalRouter::push);
        // Row 1 is D1. The call returns before the reply is handled, which leaves time to change
        // the rows underneath it.
        invoke(&fixture.list, "loadActivityCard", {1});
        // Before the server answers the rows shrink to the downloaded one: the tapped row is gone,
        // yet its activity still opens.
        invoke(&fixture.list, "setIsDownloadedViewType", {true});
        invoke(&fixture.list, "loadAllActivities");
        QCOMPARE(fixture.list.rowCount(), 1);
        // The push comes during this wait, thus after the rows shrank. D1 is now row 0 and row 1
        // no longer exists, so a model that kept the row number instead of the activity would fail
        // here.
        QVERIFY(pushed.wait(EventWait::limitMs));
        QCOMPARE(invoke(&fixture.model, "selectedActivityId").toString(), QStringLiteral("D1"));
        QCOMPARE(pushed.count(), 1);
        QVERIFY(fixture.busyBalanced());
    }

    void theMarkerListKeepsTheActivitiesAtItsMarker_data()
    {
        QTest::addColumn<int>("markerId");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("marker 4") << 4 << QStringList{"X"};
        // W, X and Y each have an object at (2, 2), the second position met, so all three stay; Z
        // has no objects and drops out.
        QTest::newRow("marker 2") << 2 << QStringList{"W", "X", "Y"};
        // With -1 nothing is filtered, and even Z, which belongs to no marker, stays.
        QTest::newRow("no marker") << -1 << QStringList{"W", "X", "Y", "Z"};
    }

    void theMarkerListKeepsTheActivitiesAtItsMarker()
    {
        QFETCH(int, markerId);
        QFETCH(QStringList, expected);
        ActivitiesListFixture fixture;
        // Numbered by first appearance: W's objects are markers 1, 2 and 3, X's 2 and 4, Y's 2 and 3.
        const QJsonArray page{activityJson("W", {objectAt(1, 1), objectAt(2, 2), objectAt(3, 3)}),
                              activityJson("X", {objectAt(2, 2), objectAt(4, 4)}),
                              activityJson("Y", {objectAt(2, 2), objectAt(3, 3)}), activityJson("Z")};
        QVERIFY(fixture.open(&fixture.byMarker, page));
        QCOMPARE(ActivitiesListFixture::ids(fixture.byMarker), (QStringList{"W", "X", "Y", "Z"}));

        // Chosen alone, the marker changes no row.
        invoke(&fixture.byMarker, "setMarkerId", {markerId});
        // The filter waits for updateMarkers, so picking a marker does not disturb the rows on
        // show.
        QCOMPARE(fixture.byMarker.rowCount(), 4);

        QSignalSpy updated(&fixture.byMarker, &ActivitiesListModel::activitiesUpdated);
        QSignalSpy reset(&fixture.byMarker, &ActivitiesListModel::resetActivitiesModel);
        invoke(&fixture.byMarker, "updateMarkers");
        QCOMPARE(ActivitiesListFixture::ids(fixture.byMarker), expected);
        // updateMarkers resets the rows without publishing them; activitiesUpdated comes from the
        // separate update call below.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(updated.count(), 0);

        invoke(&fixture.byMarker, "update");
        QCOMPARE(updated.count(), 1);
        // The signal carries the filtered activities, not the four that were loaded.
        QCOMPARE(idsOf(updated.first().first().value<QList<ServerActivityData>>()), expected);
    }

    void resettingTheMarkerReloadsTheStoredActivitiesUnfiltered()
    {
        ActivitiesListFixture fixture;
        // No type until one is set: nothing stored shows.
        invoke(&fixture.byMarker, "loadAllActivities");
        QCOMPARE(fixture.byMarker.rowCount(), 0);
        invoke(&fixture.byMarker, "setActivityTypeId", {5});
        invoke(&fixture.byMarker, "setMarkerId", {4});
        invoke(&fixture.byMarker, "update");
        // The stored S1 and D1 have no objects, so neither can stand at marker 4.
        QCOMPARE(fixture.byMarker.rowCount(), 0);
        invoke(&fixture.byMarker, "resetMarkerId", {QString()});
        // The reset brings both stored activities back by itself, with no further
        // loadAllActivities call.
        QCOMPARE(ActivitiesListFixture::ids(fixture.byMarker).size(), 2);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
TELVARION_TEST(ActivitiesListModelTest)
#include "ActivitiesListModelTest.moc"
