/*
 * Exercises the models behind the map page: markers grouped from saved tasks or activity objects,
 * the task list of one marker with its filtering proxy, and the model that passes device positions
 * on to a track. Most tests save tasks into a ListsFixture, build MapScreens over it, call the
 * models by method name through invoke, and read the rows back by role. Markers are compared only
 * after an explicit update call, since a changed filter or switch is taken up when they are
 * rebuilt. The fixtures share one DatabaseManager, while the models are built anew in each test.
 * The last two tests use MapModel directly, without the lists.
 */
#include "EventWait.h"
#include "FakeDBusService.h"
#include "ListsFixture.h"
#include "../interactors/TaskProgressFixture.h"
#include "MessageCatcher.h"
#include "MetaCall.h"
#include "TestRegistry.h"

#include "common/pages/GlobalRouter.h"
#include "device/position/SimpleGeoTrackModel.h"
#include "viewmodels/lists/MapMarkerModel.h"
#include "viewmodels/lists/MapModel.h"
#include "viewmodels/lists/OpenedTasksLoadingModel.h"
#include "viewmodels/lists/TaskByMarkerFiltersModel.h"
#include "viewmodels/lists/TaskListByMarkerModel.h"
#include "viewmodels/lists/TaskListModel.h"
#include "viewmodels/lists/TasksFilterModel.h"
#include "viewmodels/lists/filters/BaseFilterViewModel.h"
#include "viewmodels/lists/filters/SingleChoiceButtonsFilterViewModel.h"

#include <QFile>
#include <QJsonDocument>
#include <QStringListModel>
#include <QTest>

using MetaCall::column;
using MetaCall::invoke;
using MetaCall::role;

namespace {
// Expected icon of a marker none of whose tasks brings an image, and of a marker made from an
// activity object.
const QString kTaskMarkerIcon = QStringLiteral("qrc:/icons/ic_task_marker.svg");

/**
 * The map page's models as the view-model set builds them: the main list and its proxy, the list
 * of one marker and its proxy (with a plain string list standing in for the marker's activities),
 * the markers and the map.
 */
struct MapScreens
{
    // Held by reference: the models below receive pointers into the fixture, so it must outlive
    // this struct.
    ListsFixture &fixture;
    // Members are initialised in declaration order and later ones take the addresses of earlier
    // ones: proxy needs list, markerProxy needs markerList, proxy and activities, and markers
    // needs markerProxy. Keep this order when adding a model; destruction then runs backwards,
    // users before what they point to.
    TaskListModel list;
    TasksFilterModel proxy;
    TaskListByMarkerModel markerList;
    QStringListModel activities{{"activity a", "activity b", "activity c"}};
    TaskByMarkerFiltersModel markerProxy;
    MapMarkerModel markers;

    // Loads the main list once, so tests save their tasks and set up switches such as
    // setShowExecuted on the fixture before they build this struct.
    explicit MapScreens(ListsFixture &fixture)
        : fixture(fixture)
        , list(&fixture.taskLists, &fixture.info, &fixture.networkState, &fixture.taskStateModel,
               fixture.positions.get(), fixture.progress.get(), fixture.executed.get())
        , proxy(&list, fixture.progress.get(), &fixture.filtersInteractor, fixture.positions.get())
        , markerList(&fixture.taskLists, &fixture.info, &fixture.networkState, &fixture.taskStateModel,
                     fixture.positions.get())
        , markerProxy(&markerList, &proxy, fixture.progress.get(), &fixture.filtersInteractor, fixture.positions.get(),
                      &activities)
        , markers(&fixture.taskLists, &markerProxy, &fixture.taskStateModel, fixture.positions.get(), nullptr)
    {
        // The clocks are fixed before the first update, so that day and overdue limits are
        // measured from the same testNow() the tests derive their plan times from.
        list.setClock(fixedClock(testNow()));
        markerList.setClock(fixedClock(testNow()));
        proxy.setClock(fixedClock(testNow()));
        list.update();
        proxy.updateSourceModel(&list, false);
        markerProxy.updateSourceModel(&markerList, false);
    }

    // Positions refer to the filter set the proxy holds at the moment: 2 is the "complete by"
    // filter for open tasks, but the completion period once executed tasks are shown. The result
    // is returned as a QObject so that its methods can be invoked by name.
    QObject *filter(int pos) { return invoke(&proxy, "getFilterModel", {pos}).value<BaseFilterViewModel *>(); }
    void showMarker(int markerId)
    {
        // The id is set before the update, so that the refresh reads the tasks of the new marker.
        markerList.setMarkerId(markerId);
        invoke(&markerList, "update");
    }
    // One entry per row in row order, so comparing with a list also checks the order of the rows
    // and that no marker appears twice.
    QVariantList markerIds() { return column(&markers, "markerId"); }
    QVariantList markerRows() { return column(&markerProxy, "executionId"); }
};

// GeoJSON puts longitude first, and the parameters follow that order: (37.62, 55.75) is read back
// as latitude 55.75 and longitude 37.62.
QJsonObject pointObject(const QString &name, double longitude, double latitude)
{
    return QJsonObject{{"name", name},
                       {"geometry", QJsonObject{{"type", "Point"}, {"coordinates", QJsonArray{longitude, latitude}}}}};
}

/** An activity with the given short number; each object's marker id is set as the device does. */
ServerActivityData activity(int number, const QList<QPair<QJsonObject, int>> &objects)
{
    // Only the first half of each pair goes into the JSON; the marker ids are added after parsing.
    QJsonArray array;
    for (const auto &object : objects)
        array.append(object.first);
    ServerActivityData data = ServerActivityData::fromJson(
        QJsonObject{{"id", QString::number(number)}, {"short_num", QString::number(number)}, {"objects", array}}, 1);
    // Indexing by i needs the parsed data to keep one entry per JSON object in the same order,
    // including objects whose geometry is null or not a point. If parsing dropped one, ids would
    // land on the wrong objects or the index would run past the end.
    for (int i = 0; i < objects.size(); ++i)
        data.objects[i].markerId = objects.at(i).second;
    return data;
}

// An unreadable or absent file gives an empty array, so a settings file that exists neither before
// nor after an action compares as unchanged.
QByteArray userIni(ListsFixture &fixture)
{
    QFile file(fixture.client.transport.settings.dir.filePath(QStringLiteral("user.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Qt Test runs the private slots as test functions; a slot ending in _data fills the rows for the
// test of the same name, which then runs once per row.
class MapModelsTest : public QObject
{
    Q_OBJECT

private:
    // Passed to every ListsFixture of the class. The tests reuse small task ids and compare
    // complete lists of markers, so they count on a new fixture showing none of the tasks saved by
    // an earlier test.
    DatabaseManager m_database;

private slots:
    // Runs once before the other tests, so the private bus is in place before any fixture is
    // built. A failure here makes Qt Test skip the rest of the class.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Entry i of both lists describes task i + 1. In the first row B replaces A because 3 is above
    // 1, and C with 2 then loses against 3; had the marker kept priority 1 after taking B, C would
    // have won.
    void tasksOfOneMarkerShareIt_data()
    {
        QTest::addColumn<QList<int>>("priorities");
        QTest::addColumn<QStringList>("images");
        QTest::addColumn<QString>("icon");

        // The third task, priority 2 or 1 with image C, shows which priority the marker holds.
        QTest::newRow("higher priority later takes the icon")
            << QList<int>{1, 3, 2} << QStringList{"A", "B", "C"} << "B";
        // The first task has priority 3 but no image, so it must not raise the marker's priority.
        // A with 1 then beats 0, and C, also with 1, does not replace it because an equal priority
        // is not higher.
        QTest::newRow("first without image keeps priority 0")
            << QList<int>{3, 1, 1} << QStringList{"", "A", "C"} << "A";
        QTest::newRow("no image at all") << QList<int>{1, 3, 2} << QStringList{"", "", ""} << kTaskMarkerIcon;
    }

    void tasksOfOneMarkerShareIt()
    {
        QFETCH(QList<int>, priorities);
        QFETCH(QStringList, images);
        QFETCH(QString, icon);
        ListsFixture fixture(&m_database);
        QList<TaskItem> tasks;
        for (int i = 0; i < priorities.size(); ++i) {
            tasks << taskWith(i + 1, "my", [&](TaskItem &t) {
                t.markerId = 5;
                t.markerPriority = priorities.at(i);
                t.markerImage = images.at(i);
                t.coord = {55.75, 37.62};
            });
        }
        // Saved before MapScreens is built, because its constructor already loads the main list.
        QVERIFY(fixture.tasks.saveTasks(tasks));
        MapScreens screens(fixture);
        // Attached after construction, so it counts only what updateMy emits: one layout change
        // for the whole rebuild, not one per task.
        QSignalSpy layout(&screens.markers, &QAbstractItemModel::layoutChanged);
        invoke(&screens.markers, "updateMy");
        QCOMPARE(layout.count(), 1);
        QCOMPARE(screens.markerIds(), QVariantList{5});
        QCOMPARE(role(&screens.markers, 0, "numberOfTasks").toInt(), 3);
        QCOMPARE(role(&screens.markers, 0, "iconUrl").toString(), icon);
        QCOMPARE(invoke(&screens.markers, "markerLatitude", {0}).toDouble(), 55.75);
        QCOMPARE(invoke(&screens.markers, "markerLongitude", {0}).toDouble(), 37.62);
        // Only markers made from activity objects carry an object name; a marker of tasks leaves
        // it empty.
        QCOMPARE(role(&screens.markers, 0, "activityObjectName").toString(), QString());
    }

    // Tasks of several markers, interleaved: one marker per id, at its tasks' place, counting every
    // task of its own.
    void interleavedTasksShareTheirMarkers()
    {
        ListsFixture fixture(&m_database);
        // Marker 3 has the tasks at positions 0, 2 and 5, marker 1 those at 1 and 4, and markers 2
        // and 7 one each. Equal ids are never adjacent, so grouping only neighbouring tasks would
        // fail.
        const QList<int> markerIds = {3, 1, 3, 2, 1, 3, 7};
        QList<TaskItem> tasks;
        for (int i = 0; i < markerIds.size(); ++i) {
            tasks << taskWith(i + 1, "my", [&](TaskItem &t) {
                t.markerId = markerIds.at(i);
                // The latitude is derived from the marker id, 58.0 for marker 3, so a marker
                // placed at another marker's tasks would be noticed.
                t.coord = {55.0 + markerIds.at(i), 37.0};
            });
        }
        QVERIFY(fixture.tasks.saveTasks(tasks));
        MapScreens screens(fixture);
        invoke(&screens.markers, "updateMy");
        const QVariantList ids = screens.markerIds();
        const QVariantList counts = column(&screens.markers, "numberOfTasks");
        const QVariantList latitudes = column(&screens.markers, "latitude");
        // Keyed by marker id, so the final comparison does not depend on the order of the rows.
        QMap<int, QPair<int, double>> markers;
        for (int row = 0; row < ids.size(); ++row)
            markers.insert(ids.at(row).toInt(), qMakePair(counts.at(row).toInt(), latitudes.at(row).toDouble()));
        // The map would merge two rows with the same id; the row count catches such a duplicate.
        QCOMPARE(ids.size(), 4);
        QCOMPARE(markers, (QMap<int, QPair<int, double>>{{1, {2, 56.0}}, {2, {1, 57.0}}, {3, {3, 58.0}}, {7, {1, 62.0}}}));
    }

    // A task the server keeps visible (absent from the next reply), or one being worked on here, stays under the
    // marker of its own place after a refresh whose places come in another order; each marker's list holds the
    // tasks of its place only.
    void aMarkerListsOnlyTheTasksOfItsPlace_data()
    {
        QTest::addColumn<bool>("inProgress");
        QTest::newRow("kept visible by the server") << false;
        QTest::newRow("being worked on here") << true;
    }

    void aMarkerListsOnlyTheTasksOfItsPlace()
    {
        QFETCH(bool, inProgress);
        ListsFixture fixture(&m_database);
        fixture.replyFilters(filterSetReply());
        // Every place is sent with id 1, so the id in the reply cannot tell places apart; their
        // coordinates must.
        const auto place = [](double latitude, int executionId) {
            return QJsonObject{{"id", 1},
                               {"coord", QJsonArray{latitude, 37.0}},
                               {"tasks", QJsonArray{QJsonObject{{"execution_id", executionId}}}}};
        };
        // The tasks go into the assigned part and the available part stays empty, which is why
        // updateMy shows them below.
        const auto reply = [](const QJsonArray &assigned) {
            return QJsonDocument(QJsonObject{{"executions_available", QJsonArray()}, {"executions_assigned", assigned}})
                .toJson();
        };
        OpenedTasksLoadingModel refresh(fixture.progress.get(), &fixture.mapPosition, &fixture.info);
        // Connected before the first refresh and not cleared between the two, so the waits below
        // expect 1 and then 2.
        QSignalSpy complete(&refresh, &OpenedTasksLoadingModel::onRefreshComplete);
        fixture.replyTasks(reply({place(55.0, 1), place(56.0, 2)}));
        invoke(&refresh, "refresh", {55.0, 37.0, 10.0, true});
        // The refresh finishes asynchronously. The next reply and the in-progress mark are set
        // only after it has completed, so they cannot affect the first load.
        TRY_COMPARE(complete.count(), 1);
        if (inProgress)
            QVERIFY(fixture.tasks.markTaskInProgress(1));

        // Place 57.0 now stands first, where 55.0 with task 1 stood before. Markers told apart by
        // their position in the reply would put tasks 1 and 3 together. Without progress, task 1
        // is missing from this reply; with progress, its place comes last.
        QJsonArray second{place(57.0, 3), place(56.0, 2)};
        if (inProgress)
            second.append(place(55.0, 1));
        fixture.replyTasks(reply(second));
        invoke(&refresh, "refresh", {55.0, 37.0, 10.0, true});
        TRY_COMPARE(complete.count(), 2);

        MapScreens screens(fixture);
        invoke(&screens.markers, "updateMy");
        QMap<double, QList<int>> byPlace;
        for (int row = 0; row < screens.markers.rowCount(); ++row) {
            // Each marker is opened in turn, so its count can be compared with the tasks its own
            // list really shows.
            screens.showMarker(role(&screens.markers, row, "markerId").toInt());
            QList<int> listed;
            for (const QVariant &id : column(&screens.markerList, "executionId"))
                listed << id.toInt();
            QCOMPARE(role(&screens.markers, row, "numberOfTasks").toInt(), listed.size());
            byPlace.insert(role(&screens.markers, row, "latitude").toDouble(), listed);
        }
        // Keyed by latitude because the marker ids are not known to the test. Task 1 must still be
        // under 55.0 in both data rows.
        QCOMPARE(byPlace, (QMap<double, QList<int>>{{55.0, {1}}, {56.0, {2}}, {57.0, {3}}}));
    }

    void markerLookupsOutsideTheList()
    {
        ListsFixture fixture(&m_database);
        QVERIFY(fixture.tasks.saveTasks({cachedTask(1, "my", 7)}));
        MapScreens screens(fixture);
        invoke(&screens.markers, "updateMy");
        // A task without coordinates stands at 0, 0.
        QCOMPARE(invoke(&screens.markers, "markerLatitude", {0}).toDouble(), 0.0);
        // Installed after the valid lookup, so the two warnings counted below come from row 1,
        // just past the single row, and row -1. Each of them yields 0.0 instead of failing.
        MessageCatcher catcher;
        QCOMPARE(invoke(&screens.markers, "markerLatitude", {1}).toDouble(), 0.0);
        QCOMPARE(invoke(&screens.markers, "markerLongitude", {-1}).toDouble(), 0.0);
        QCOMPARE(catcher.count(QtWarningMsg), 2);
        // Qt::DisplayRole has the value 0, hence the text of the warning. This call comes after
        // the count of 2 because it logs a warning of its own.
        QCOMPARE(screens.markers.data(screens.markers.index(0, 0), Qt::DisplayRole), QVariant());
        QVERIFY(catcher.contains(QStringLiteral("Invalid role: 0")));
        QCOMPARE(invoke(&screens.markers, "rowCounts").toInt(), 1);

        invoke(&screens.markers, "removeMarkerItems");
        QCOMPARE(screens.markers.rowCount(), 0);
    }

    // With the switch off, updateMy takes assigned tasks and those in progress and leaves out
    // executed ones. With it on, updateMy gives the same as updateExecuted, while updateNew is the
    // same in both states.
    void executedSwitchChoosesTheKinds()
    {
        ListsFixture fixture(&m_database);
        QVERIFY(fixture.tasks.saveTasks({cachedTask(1, "my", 1), cachedTask(2, "in_progress", 2),
                                         cachedTask(3, "executed", 3), cachedTask(4, "new", 4)}));
        MapScreens screens(fixture);
        invoke(&screens.markers, "updateMy");
        QCOMPARE(screens.markerIds(), (QVariantList{1, 2}));
        invoke(&screens.markers, "updateNew");
        QCOMPARE(screens.markerIds(), QVariantList{4});

        invoke(&screens.proxy, "setShowExecuted", {true});
        invoke(&screens.markers, "updateMy");
        QCOMPARE(screens.markerIds(), QVariantList{3});
        invoke(&screens.markers, "updateExecuted");
        QCOMPARE(screens.markerIds(), QVariantList{3});
        invoke(&screens.markers, "updateNew");
        QCOMPARE(screens.markerIds(), QVariantList{4});
    }

    // The limit lies 48 hours before now: task 1 at 49 hours is past it, task 2 at 47 hours is
    // not. Turning the switch off shows only the older side, not both tasks.
    void overdueSwitchShowsOneSideOfTwoDays()
    {
        ListsFixture fixture(&m_database);
        const QDateTime now = testNow();
        QVERIFY(fixture.tasks.saveTasks({
            taskWith(1, "my", [now](TaskItem &t) { t.markerId = 1; t.planTime = at(now.addSecs(-49 * 3600)); }),
            taskWith(2, "my", [now](TaskItem &t) { t.markerId = 2; t.planTime = at(now.addSecs(-47 * 3600)); }),
        }));
        MapScreens screens(fixture);
        // Hiding is the starting state of a fresh fixture, which the first expectation below
        // relies on.
        QVERIFY(screens.proxy.hideOverdue());
        invoke(&screens.markers, "updateMy");
        QCOMPARE(screens.markerIds(), QVariantList{2});
        invoke(&screens.proxy, "setHideOverdue", {false});
        invoke(&screens.markers, "updateMy");
        QCOMPARE(screens.markerIds(), QVariantList{1});
    }

    void markersFollowTheFiltersAndTheMarkerSearch()
    {
        ListsFixture fixture(&m_database);
        const QDateTime now = testNow();
        QVERIFY(fixture.tasks.saveTasks({
            taskWith(1, "my", [now](TaskItem &t) { t.markerId = 1; t.planTime = at(now); }),
            taskWith(2, "my", [now](TaskItem &t) { t.markerId = 2; t.planTime = at(now.addDays(10)); }),
            taskWith(3, "my", [now](TaskItem &t) {
                t.markerId = 3;
                t.planTime = at(now);
                // Only this task contains the word searched for below, and only as a dimension
                // value, so a match proves that the search reaches dimensions. The search text is
                // in lower case, so it also has to ignore case.
                t.dimensions = {DimensionItem(1, 2, "Район проверки", "list", 3, "Северный", 4)};
            }),
        }));
        MapScreens screens(fixture);
        // "Выполнить до: Сегодня", chosen on the task list page.
        invoke(screens.filter(2), "setIsSelected", {0, true});
        invoke(&screens.proxy, "acceptFilters");
        invoke(&screens.markers, "updateMy");
        QCOMPARE(screens.markerIds(), (QVariantList{1, 3}));

        // The search text comes from the marker proxy when the markers take its filters.
        invoke(&screens.markerProxy, "setTaskFilter", {"северный"});
        // A plain update does not fetch the new search text, so both markers remain. Only
        // onFiltersAccepted takes it from the marker proxy, and the markers then keep it for later
        // updates.
        invoke(&screens.markers, "updateMy");
        QCOMPARE(screens.markerIds(), (QVariantList{1, 3}));
        invoke(&screens.markers, "onFiltersAccepted");
        QCOMPARE(screens.markerIds(), QVariantList{3});
        invoke(&screens.markers, "updateMy");
        QCOMPARE(screens.markerIds(), QVariantList{3});
    }

    // Both ends of the period count as whole days: 1 February 00:00 and 10 February 23:30 are
    // inside, while 31 January 23:59 and 11 February 00:00 are outside. Taking the end date as
    // midnight would lose task 3.
    void completionPeriodOfMarkersTakesTheWholeLastDay()
    {
        ListsFixture fixture(&m_database);
        const auto completedAt = [](int id, const QDateTime &time) {
            return taskWith(id, "executed", [id, time](TaskItem &t) {
                t.markerId = id;
                t.completionTime = at(time);
            });
        };
        QVERIFY(fixture.tasks.saveTasks({
            completedAt(1, QDateTime(QDate(2024, 1, 31), QTime(23, 59))),
            completedAt(2, QDateTime(QDate(2024, 2, 1), QTime(0, 0))),
            completedAt(3, QDateTime(QDate(2024, 2, 10), QTime(23, 30))),
            completedAt(4, QDateTime(QDate(2024, 2, 11), QTime(0, 0))),
        }));
        // Set before MapScreens is built, so that the proxy starts with the filters for executed
        // tasks and position 2 is the completion period.
        fixture.filtersInteractor.setShowExecuted(true);
        MapScreens screens(fixture);
        QObject *period = screens.filter(2);
        // Dates are day first, so the period runs from 1 to 10 February. They are given before
        // choice 3 is selected, the one that uses them.
        invoke(period, "setDatesForFilter", {"01.02.2024", "10.02.2024"});
        invoke(period, "setIsSelected", {3, true});
        invoke(&screens.markers, "updateExecuted");
        QCOMPARE(screens.markerIds(), (QVariantList{2, 3}));
    }

    // The kind of tasks to rebuild is not an argument: it is read from the marker list's active
    // type, Unallocated giving new tasks and MyTasks the assigned ones.
    void onFiltersAcceptedRebuildsByTheMarkerListType()
    {
        ListsFixture fixture(&m_database);
        QVERIFY(fixture.tasks.saveTasks({cachedTask(1, "my", 1), cachedTask(4, "new", 4)}));
        MapScreens screens(fixture);
        screens.markerList.setActiveTaskType(BaseTaskListModel::Unallocated);
        invoke(&screens.markers, "onFiltersAccepted");
        QCOMPARE(screens.markerIds(), QVariantList{4});
        screens.markerList.setActiveTaskType(BaseTaskListModel::MyTasks);
        invoke(&screens.markers, "onFiltersAccepted");
        QCOMPARE(screens.markerIds(), QVariantList{1});
    }

    void activityObjectsWithAPointBecomeMarkers()
    {
        ListsFixture fixture(&m_database);
        MapScreens screens(fixture);
        const QList<ServerActivityData> activities = {
            activity(11, {{pointObject("Склад", 37.62, 55.75), 10},
                          {QJsonObject{{"name", "Участок"},
                                       {"geometry", QJsonObject{{"type", "Polygon"},
                                                                {"coordinates", QJsonArray{QJsonArray{1, 2}}}}}},
                           20},
                          {QJsonObject{{"name", "Без места"}, {"geometry", QJsonValue()}}, 30},
                          {pointObject("Пустая точка", 0, 0), 40}}),
            activity(12, {{pointObject("Другой склад", 1, 2), 10}}),
        };
        // Point objects with readable coordinates only; [0, 0] is a place like any other.
        QSignalSpy layout(&screens.markers, &QAbstractItemModel::layoutChanged);
        // The list travels in a QVariant because the slot is called by name. Marker 10 occurs in
        // both activities, so it becomes one row with a count of 2 that keeps the place of the
        // first, not the 2, 1 of the second. The polygon (20) and the null geometry (30) give no
        // row.
        invoke(&screens.markers, "onActivitiesUpdated", {QVariant::fromValue(activities)});
        QCOMPARE(layout.count(), 1);
        QCOMPARE(screens.markerIds(), (QVariantList{10, 40}));
        QCOMPARE(role(&screens.markers, 0, "latitude").toDouble(), 55.75);
        QCOMPARE(role(&screens.markers, 0, "longitude").toDouble(), 37.62);
        QCOMPARE(role(&screens.markers, 0, "numberOfTasks").toInt(), 2);
        QCOMPARE(role(&screens.markers, 0, "activityObjectName").toString(), QStringLiteral("Склад"));
        QCOMPARE(role(&screens.markers, 0, "iconUrl").toString(), kTaskMarkerIcon);
        QCOMPARE(role(&screens.markers, 1, "activityObjectName").toString(), QStringLiteral("Склад"));
    }

    void resetActivitiesShowsEveryActivityRow()
    {
        ListsFixture fixture(&m_database);
        QVERIFY(fixture.tasks.saveTasks({cachedTask(1, "my", 5), cachedTask(2, "my", 5)}));
        MapScreens screens(fixture);
        screens.showMarker(5);
        invoke(&screens.markerProxy, "setTaskFilter", {"task 2"});
        QCOMPARE(screens.markerRows(), QVariantList{2});
        // A filter nothing passes: nothing is planned for today.
        invoke(screens.filter(3), "setIsSelected", {0, true});
        // Accepted on the main proxy first and then on the marker proxy, which uses the main
        // proxy's filters; its list is then empty.
        invoke(&screens.proxy, "acceptFilters");
        invoke(&screens.markerProxy, "acceptFilters");
        QCOMPARE(screens.markerProxy.rowCount(), 0);

        QSignalSpy accepted(&screens.markerProxy, &TaskByMarkerFiltersModel::searchFiltersAccepted);
        // Called on the markers but seen on their proxy: it changes its source to the activities,
        // clears the search text and announces this once. All three rows appear although the
        // filter that hid every task is still selected, so task filters must not be applied to
        // activities.
        invoke(&screens.markers, "onResetActivitiesModel");
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(screens.markerProxy.sourceKind(), int(TaskByMarkerFiltersModel::MarkerActivities));
        QCOMPARE(invoke(&screens.markerProxy, "searchFilter").toString(), QString());
        QCOMPARE(column(&screens.markerProxy, "display"),
                 (QVariantList{"activity a", "activity b", "activity c"}));

        // A search puts the marker's tasks back, filtered by it and the filters.
        invoke(screens.filter(3), "setIsSelected", {0, false});
        invoke(&screens.markerProxy, "setTaskFilter", {"task 1"});
        // Setting a search text is enough to change the source back, without a separate accept
        // call.
        QCOMPARE(screens.markerProxy.sourceKind(), int(TaskByMarkerFiltersModel::MarkerTasks));
        QCOMPARE(screens.markerRows(), QVariantList{1});
    }

    void markerProxyTakesTheMainListsFilters()
    {
        ListsFixture fixture(&m_database);
        const QDateTime now = testNow();
        QVERIFY(fixture.tasks.saveTasks({
            taskWith(1, "my", [now](TaskItem &t) { t.markerId = 5; t.planTime = at(now); t.markerPriority = 1; }),
            taskWith(2, "my", [now](TaskItem &t) {
                t.markerId = 5;
                t.planTime = at(now.addDays(10));
                t.markerPriority = 3;
            }),
        }));
        MapScreens screens(fixture);
        screens.showMarker(5);
        QCOMPARE(screens.markerRows(), (QVariantList{1, 2}));

        // Chosen and accepted on the task list page, it applies at the marker list's next refilter.
        invoke(screens.filter(2), "setIsSelected", {0, true});
        invoke(&screens.proxy, "acceptFilters");
        // Updating the source list is what makes the marker proxy filter again with the choice
        // accepted on the other page; the plan time ten days ahead then drops task 2.
        invoke(&screens.markerList, "update");
        QCOMPARE(screens.markerRows(), QVariantList{1});

        // The sort buttons too, with their direction.
        invoke(screens.filter(2), "setIsSelected", {0, false});
        // Task 2 has both the later plan time and the higher marker priority, so descending order
        // must put it before task 1, reversing the order checked at the start.
        invoke(screens.filter(0), "setButtonState", {1, int(SingleChoiceButtonsFilterViewModel::DESC)});
        invoke(&screens.markerProxy, "acceptFilters");
        QCOMPARE(screens.markerRows(), (QVariantList{2, 1}));
    }

    void markerProxyStoresNothing()
    {
        ListsFixture fixture(&m_database);
        QVERIFY(fixture.tasks.saveTasks({cachedTask(1, "my", 5)}));
        MapScreens screens(fixture);
        screens.showMarker(5);
        // Read after the models are built and the marker is shown, so anything written during
        // setup does not count as a change.
        const QByteArray before = userIni(fixture);
        invoke(screens.filter(0), "setButtonState", {1, int(SingleChoiceButtonsFilterViewModel::ASC)});
        invoke(screens.filter(1), "setCurrentPosition", {26});
        QSignalSpy accepted(&screens.markerProxy, &TaskByMarkerFiltersModel::filtersAccepted);
        invoke(&screens.markerProxy, "acceptFilters");
        // Shows that accepting really took place; otherwise an unchanged settings file would prove
        // nothing.
        QVERIFY(accepted.count() >= 1);
        QCOMPARE(userIni(fixture), before);
        QCOMPARE(invoke(&screens.markerProxy, "distanceLabel").toString(), QStringLiteral("Удаленности"));
    }

    void markerProxyFilterCountFollowsTheMainList()
    {
        ListsFixture fixture(&m_database);
        MapScreens screens(fixture);
        QCOMPARE(screens.markerProxy.property("filtersModelsCount").toInt(), 5);
        // The switch and the reset on the main proxy leave the marker proxy at 5 until
        // initFilterModels takes the new set of 3. None of this emits the count signal, so the
        // property has to be read again.
        QSignalSpy count(&screens.markerProxy, &TaskByMarkerFiltersModel::filtersModelsCountChanged);
        invoke(&screens.proxy, "setShowExecuted", {true});
        invoke(&screens.proxy, "resetFilterModels");
        QCOMPARE(screens.markerProxy.property("filtersModelsCount").toInt(), 5);
        invoke(&screens.markerProxy, "initFilterModels");
        QCOMPARE(screens.markerProxy.property("filtersModelsCount").toInt(), 3);
        QCOMPARE(count.count(), 0);
        // Compared as pointers: the marker proxy hands out the main proxy's own filter objects,
        // not copies, so a choice made through either is the same choice.
        QCOMPARE(invoke(&screens.markerProxy, "getFilterModel", {2}).value<BaseFilterViewModel *>(),
                 screens.proxy.filterModels().at(2).data());

        MessageCatcher catcher;
        // With three filters the valid positions are 0 to 2, so 3 is the first one outside; it
        // gives a null pointer and one warning.
        QVERIFY(!invoke(&screens.markerProxy, "getFilterModel", {3}).value<BaseFilterViewModel *>());
        QCOMPARE(catcher.count(QtWarningMsg), 1);
    }

    void positionsGoOnAsTrackPoints()
    {
        ListsFixture fixture(&m_database);
        TaskProgressFixture execution;
        GlobalRouter router;
        SimpleGeoTrackModel track(std::nullopt, std::nullopt, &execution.trackManager, fixture.positions.get(),
                                  &fixture.info, &router);
        // The track must be subscribed before the fix is delivered, otherwise the points the map
        // hands on would not reach it.
        execution.trackManager.subscribeComponent(ComponentIdItem(), &track);
        MapModel map(fixture.positions.get(), &execution.sender);
        // Created after the map on purpose: Qt calls direct connections in the order they were
        // made, so while the map handles a position the spy has not counted it yet. That is why
        // the handler below expects one point more than the spy has; swapping the two lines would
        // break it.
        QSignalSpy positions(fixture.positions.get(), &GeoManager::positionChanged);
        QStringList order;
        // QCOMPARE returns only from the lambda, so a failure here is recorded but the rest of the
        // test still runs.
        connect(&map, &MapModel::latitudeChanged, [&](double latitude) {
            order << QStringLiteral("latitude %1").arg(latitude);
            // The point was handed on first; the spy hears of the position after the map.
            QCOMPARE(track.pointsCount(), positions.count() + 1);
        });
        connect(&map, &MapModel::longitudeChanged,
                [&](double longitude) { order << QStringLiteral("longitude %1").arg(longitude); });

        // Every digit the device gives goes on to the track.
        const double latitude = 55.751244123456;
        const double longitude = 37.618423987654;
        // The results are checked right after this call without waiting, so the whole path from
        // the source to the track has to run synchronously.
        fixture.source->deliver(TestPositionSource::fix(latitude, longitude));
        // The position service hands out a fix as its smoothed and its raw position: every one goes on.
        QVERIFY(!positions.isEmpty());
        QCOMPARE(track.pointsCount(), positions.count());
        // Built from the positions the spy received rather than from a fixed number: each must
        // give one latitude signal followed by one longitude signal, and one track point with the
        // same values.
        QStringList expected;
        for (int i = 0; i < positions.count(); ++i) {
            const GeoStamp stamp = positions.at(i).first().value<GeoStamp>();
            expected << QStringLiteral("latitude %1").arg(stamp.latitude)
                     << QStringLiteral("longitude %1").arg(stamp.longitude);
            QCOMPARE(track.latitude(i), stamp.latitude);
            QCOMPARE(track.longitude(i), stamp.longitude);
        }
        QCOMPARE(order, expected);
        // However many positions a fix produces, the last one must carry the delivered coordinates
        // unaltered, and the map's own properties must end on it too.
        QCOMPARE(track.latitude(track.pointsCount() - 1), latitude);
        QCOMPARE(track.longitude(track.pointsCount() - 1), longitude);
        QCOMPARE(map.property("latitude").toDouble(), latitude);
        QCOMPARE(map.property("longitude").toDouble(), longitude);
    }

    void mapCentreAndSatellites()
    {
        ListsFixture fixture(&m_database);
        fixture.standAtOrigin();
        // No sender is given because no fix is delivered after the map is built, so there is
        // nothing to hand on.
        MapModel map(fixture.positions.get(), nullptr);
        QSignalSpy latitude(&map, &MapModel::latitudeChanged);
        invoke(&map, "setMapPositionLatitude", {12.5});
        invoke(&map, "setMapPositionLongitude", {7.5});
        QCOMPARE(invoke(&map, "mapPositionLatitude").toDouble(), 12.5);
        QCOMPARE(invoke(&map, "mapPositionLongitude").toDouble(), 7.5);
        // The centre of the map is kept apart from the device position: moving it to 12.5 neither
        // emits latitudeChanged nor alters the latitude of 0.0.
        QCOMPARE(latitude.count(), 0);
        QCOMPARE(map.property("latitude").toDouble(), 0.0);

        QSignalSpy started(&map, &MapModel::isGpsStartedChanged);
        // Whether satellites can be started is left open. The test only requires the returned
        // value, the position service and the property to agree.
        const bool running = invoke(&map, "startGps").toBool();
        QCOMPARE(running, fixture.positions->isGpsStarted());
        QCOMPARE(map.property("isGpsStarted").toBool(), running);
        invoke(&map, "stopGps");
        QCOMPARE(map.property("isGpsStarted").toBool(), false);
        // A change signal is required only if the start succeeded; after a refused start there may
        // be none.
        QVERIFY(!running || !started.isEmpty());
    }
};

// Q_OBJECT in a .cpp file needs the .moc include after the class; without it the class's
// meta-object would be missing at link time.
TELVARION_TEST(MapModelsTest)

#include "MapModelsTest.moc"
