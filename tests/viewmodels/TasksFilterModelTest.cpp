/*
 * Drives a task list and its filter proxy through meta calls, as a page would, and checks which
 * execution ids are left and in what order. A test first puts tasks and any preset filters into
 * its fixture, then builds the list and proxy over it, because building already loads and filters.
 * Changes to a filter are followed by acceptFilters before the ids and the stored values are read.
 * Some tests build a second proxy over the same fixture to show that a choice is restored from
 * storage. Both models run on a fixed clock, so rules about days and hours give the same result on
 * every run.
 */
#include "FakeDBusService.h"
#include "ListsFixture.h"
#include "MetaCall.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "viewmodels/lists/TaskListModel.h"
#include "viewmodels/lists/TasksFilterModel.h"
#include "viewmodels/lists/filters/SingleChoiceButtonsFilterViewModel.h"

#include <QSettings>
#include <QTest>

using MetaCall::column;
using MetaCall::invoke;

namespace {
/** A list and its filter proxy as the view-model set builds them, over the fixture's cache. */
struct FilteredList
{
    // Declared before the proxy, so it is destroyed after it: the proxy is built on a raw pointer
    // to this list.
    std::unique_ptr<TaskListModel> list;
    std::unique_ptr<TasksFilterModel> proxy;

    // The models receive raw pointers into the fixture, so the fixture must outlive this object.
    // In the tests it is declared first for that reason.
    explicit FilteredList(ListsFixture &fixture)
    {
        list = std::make_unique<TaskListModel>(&fixture.taskLists, &fixture.info, &fixture.networkState,
                                               &fixture.taskStateModel, fixture.positions.get(),
                                               fixture.progress.get(), fixture.executed.get());
        // Both clocks are set before the first update, so even the initial filtering works with
        // the fixed time.
        list->setClock(fixedClock(testNow()));
        proxy = std::make_unique<TasksFilterModel>(list.get(), fixture.progress.get(), &fixture.filtersInteractor,
                                                   fixture.positions.get());
        proxy->setClock(fixedClock(testNow()));
        // The list is filled first and then handed to the proxy, so tasks saved before
        // construction are visible at once.
        list->update();
        proxy->updateSourceModel(list.get(), false);
    }

    // Gives null when the proxy has no filter at this position, which the range checks below rely
    // on. The positions shift in meaning with the executed switch: 2 is a deadline filter in one
    // set and the completion period in the other.
    QObject *filter(int pos) { return invoke(proxy.get(), "getFilterModel", {pos}).value<BaseFilterViewModel *>(); }
    QStringList titles()
    {
        QStringList list;
        for (int pos = 0; pos < proxy->property("filtersModelsCount").toInt(); ++pos)
            list << invoke(filter(pos), "title").toString();
        return list;
    }
    // Read in the proxy's row order, so comparing this list checks the sorting as well as which
    // tasks passed.
    QVariantList ids() { return column(proxy.get(), "executionId"); }
};

// Converts element by element because the stored value comes back as a generic variant list. A
// value that is not a list gives an empty result.
QList<int> ints(const QVariant &value)
{
    QList<int> list;
    for (const QVariant &item : value.toList())
        list << item.toInt();
    return list;
}

} // namespace

class TasksFilterModelTest : public QObject
{
    Q_OBJECT

private:
    // One object for the whole class, passed to the fixture of each test. Tests reuse the same ids
    // and compare complete lists, so they depend on starting without tasks from the test before.
    DatabaseManager m_database;

private slots:
    // A failure here makes Qt Test skip the test functions of this class, so none of them runs
    // without the private bus.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void buildsTheFiltersOfTheSwitchPosition()
    {
        ListsFixture fixture(&m_database);
        FilteredList filtered(fixture);
        QCOMPARE(filtered.titles(), (QStringList{"Сортировать по:", "Расстояние до точки", "Выполнить до",
                                                 "Запланировано", "Состояние задания"}));
        QCOMPARE(invoke(filtered.filter(0), "titleElementsSize").toInt(), 4);
        QCOMPARE(invoke(filtered.filter(0), "titleElement", {3}).toString(), QStringLiteral("Удаленности"));

        // Created after the first build, so only the signals of the two calls below are counted.
        QSignalSpy count(filtered.proxy.get(), &TasksFilterModel::filtersModelsCountChanged);
        invoke(filtered.proxy.get(), "setShowExecuted", {true});
        invoke(filtered.proxy.get(), "resetFilterModels");
        QCOMPARE(count.count(), 2);
        QCOMPARE(filtered.titles(), (QStringList{"Сортировать по:", "Расстояние до точки", "Период завершения"}));
        QCOMPARE(invoke(filtered.filter(0), "titleElementsSize").toInt(), 1);
        QCOMPARE(invoke(filtered.filter(0), "titleElement", {0}).toString(), QStringLiteral("Дате завершения"));
        // The switch is written to storage without a call to acceptFilters.
        QCOMPARE(fixture.storedExecutionValue("IS_EXECUTED_FILTER").toBool(), true);

        // The executed set has three filters, so 3 is the first position past the end and -1 lies
        // before the start. Each lookup must give null and exactly one warning; the catcher starts
        // here so that earlier messages don't count.
        MessageCatcher catcher;
        QVERIFY(!filtered.filter(3));
        QVERIFY(!filtered.filter(-1));
        QCOMPARE(catcher.count(QtWarningMsg), 2);
    }

    void restoringASingleChoiceKeepsTheLastStoredIndex()
    {
        ListsFixture fixture(&m_database);
        // The choices are stored before the proxy exists, so they come in through restoring and
        // not through the setters of a filter. Both lists hold two indexes: the single choice
        // keeps only 3 out of {0, 3}, while the multiple choice keeps {0, 2} whole.
        fixture.filtersInteractor.setExecBeforeFilter({0, 3});
        fixture.filtersInteractor.setStateFilter({0, 2});
        FilteredList filtered(fixture);
        QCOMPARE(invoke(filtered.filter(2), "selectedIndexes").value<QList<int>>(), QList<int>{3});
        QCOMPARE(invoke(filtered.filter(4), "selectedIndexes").value<QList<int>>(), (QList<int>{0, 2}));
    }

    void sortsByTheChosenButton()
    {
        ListsFixture fixture(&m_database);
        QVERIFY(fixture.tasks.saveTasks({
            taskWith(1, "my", [](TaskItem &t) { t.name = "b"; t.markerPriority = 1; }),
            taskWith(2, "my", [](TaskItem &t) { t.name = "c"; t.markerPriority = 3; }),
            taskWith(3, "my", [](TaskItem &t) { t.name = "a"; t.markerPriority = 2; }),
        }));
        FilteredList filtered(fixture);
        // Without a stored choice the order follows the names: a, b, c belong to ids 3, 1, 2.
        QCOMPARE(filtered.ids(), (QVariantList{3, 1, 2}));

        // The names, priorities and ids are all ordered differently, so the result can't be right
        // by accident. Priorities 3, 2, 1 belong to ids 2, 3, 1, which the restored proxy must
        // show.
        invoke(filtered.filter(0), "setButtonState", {1, int(SingleChoiceButtonsFilterViewModel::DESC)});
        invoke(filtered.proxy.get(), "acceptFilters");
        QCOMPARE(column(filtered.proxy.get(), "priority"), (QVariantList{3, 2, 1}));
        QCOMPARE(ints(fixture.storedExecutionValue("FILTER_SORTING")), (QList<int>{1, 2}));

        // A new proxy sorts the same from the stored choice.
        FilteredList restored(fixture);
        QCOMPARE(restored.ids(), (QVariantList{2, 3, 1}));
    }

    void additionDateSortsByCreationThenStart()
    {
        // Tasks 2 and 3 share the creation time 100, so their start times 7 and 9 decide and 3
        // comes before 2. Task 4 has no creation time set and comes first when ascending, although
        // its start time of 50 is the largest.
        ListsFixture fixture(&m_database);
        QVERIFY(fixture.tasks.saveTasks({
            taskWith(1, "my", [](TaskItem &t) { t.localCreatedAt = 200; t.startTime = 5; }),
            taskWith(2, "my", [](TaskItem &t) { t.localCreatedAt = 100; t.startTime = 9; }),
            taskWith(3, "my", [](TaskItem &t) { t.localCreatedAt = 100; t.startTime = 7; }),
            taskWith(4, "my", [](TaskItem &t) { t.startTime = 50; }),
        }));
        FilteredList filtered(fixture);
        invoke(filtered.filter(0), "setButtonState", {0, int(SingleChoiceButtonsFilterViewModel::ASC)});
        invoke(filtered.proxy.get(), "acceptFilters");
        QCOMPARE(filtered.ids(), (QVariantList{4, 3, 2, 1}));
        invoke(filtered.filter(0), "setButtonState", {0, int(SingleChoiceButtonsFilterViewModel::DESC)});
        invoke(filtered.proxy.get(), "acceptFilters");
        // Descending is the exact reverse, so the tie between 2 and 3 is turned round too.
        QCOMPARE(filtered.ids(), (QVariantList{1, 2, 3, 4}));
    }

    void completionPeriodTakesTheWholeLastDay()
    {
        ListsFixture fixture(&m_database);
        // Captures the time by value in the inner lambda, which keeps its own copy for when the
        // task is filled in.
        const auto completedAt = [](int id, const QDateTime &time) {
            return taskWith(id, "executed", [time](TaskItem &t) { t.completionTime = at(time); });
        };
        // Tasks 1 and 4 lie just outside 1 to 10 February, by one minute before and at the first
        // midnight after. Task 3, at 15:00 on the last day, would be lost if the end date meant
        // its midnight.
        QVERIFY(fixture.tasks.saveTasks({
            completedAt(1, QDateTime(QDate(2024, 1, 31), QTime(23, 59))),
            completedAt(2, QDateTime(QDate(2024, 2, 1), QTime(0, 0))),
            completedAt(3, QDateTime(QDate(2024, 2, 10), QTime(15, 0))),
            completedAt(4, QDateTime(QDate(2024, 2, 11), QTime(0, 0))),
            taskWith(5, "my", [](TaskItem &) {}),
        }));
        // Set before the proxy is built, so it starts with the executed set of filters. Task 5 is
        // not executed and stays out even with no period chosen.
        fixture.filtersInteractor.setShowExecuted(true);
        FilteredList filtered(fixture);
        QCOMPARE(filtered.ids(), (QVariantList{1, 2, 3, 4}));

        QObject *period = filtered.filter(2);
        invoke(period, "setDatesForFilter", {"01.02.2024", "10.02.2024"});
        // Option 3 is the custom period, which uses the two dates given above. The option index
        // and the dates are stored under separate keys.
        invoke(period, "setIsSelected", {3, true});
        invoke(filtered.proxy.get(), "acceptFilters");
        QCOMPARE(filtered.ids(), (QVariantList{2, 3}));
        QCOMPARE(ints(fixture.storedExecutionValue("FILTER_COMPLETED_AT")), QList<int>{3});
        QCOMPARE(fixture.storedExecutionValue("FILTER_COMPLETED_AT_TO_DATE").toString(), QStringLiteral("10.02.2024"));

        FilteredList restored(fixture);
        QCOMPARE(invoke(restored.filter(2), "titleElement", {3}).toString(),
                 QStringLiteral("Задать период (01.02.2024 - 10.02.2024)"));
        QCOMPARE(restored.ids(), (QVariantList{2, 3}));

        // The week counts calendar days back from today; a later completion is outside it.
        invoke(restored.filter(2), "setIsSelected", {1, true});
        invoke(restored.proxy.get(), "acceptFilters");
        QCOMPARE(restored.ids(), QVariantList{3});
    }

    void overdueSwitchShowsOneSideOfTwoDays()
    {
        ListsFixture fixture(&m_database);
        const QDateTime now = testNow();
        // The limit is 48 hours after the planned time: task 1 is one hour past it and task 2 one
        // hour short of it. Task 3 has no planned time set and counts as not overdue.
        QVERIFY(fixture.tasks.saveTasks({
            taskWith(1, "my", [now](TaskItem &t) { t.planTime = at(now.addSecs(-49 * 3600)); }),
            taskWith(2, "my", [now](TaskItem &t) { t.planTime = at(now.addSecs(-47 * 3600)); }),
            taskWith(3, "in_progress", [](TaskItem &) {}),
            taskWith(4, "executed", [](TaskItem &) {}),
        }));
        FilteredList filtered(fixture);
        QCOMPARE(filtered.ids(), (QVariantList{2, 3}));

        // Turning the switch off does not add the overdue tasks to the others but shows them
        // alone, so 2 and 3 disappear. The executed task 4 is in neither view.
        invoke(filtered.proxy.get(), "setHideOverdue", {false});
        invoke(filtered.proxy.get(), "acceptFilters");
        QCOMPARE(filtered.ids(), QVariantList{1});
        QCOMPARE(fixture.storedExecutionValue("IS_OVERDUE_FILTER").toBool(), false);
    }

    void distanceSliderHidesFarAndUnplacedTasks()
    {
        ListsFixture fixture(&m_database);
        // The position is set before the proxy is built. The tasks then differ in latitude only,
        // which makes their distances 600 and 400 metres.
        fixture.standAtOrigin();
        QVERIFY(fixture.tasks.saveTasks({
            taskWith(1, "my", [](TaskItem &t) { t.coord = {latitudeAt(600), 0.0}; }),
            taskWith(2, "my", [](TaskItem &t) { t.coord = {latitudeAt(400), 0.0}; }),
            taskWith(3, "my", [](TaskItem &) {}),
        }));
        FilteredList filtered(fixture);
        // Slider position 26 stands for 500 metres, so 400 passes and 600 does not. Task 3 has no
        // coordinates and is hidden as soon as a limit applies.
        invoke(filtered.filter(1), "setCurrentPosition", {26});
        QCOMPARE(invoke(filtered.filter(1), "currentTitle").toString(), QStringLiteral("500 м"));
        invoke(filtered.proxy.get(), "acceptFilters");
        QCOMPARE(filtered.ids(), QVariantList{2});
        QCOMPARE(fixture.storedExecutionValue("FILTER_DISTANCE").toInt(), 26);

        // Position 0 means no limit, which also brings back the task without coordinates.
        invoke(filtered.filter(1), "setCurrentPosition", {0});
        invoke(filtered.proxy.get(), "acceptFilters");
        QCOMPARE(filtered.ids(), (QVariantList{1, 2, 3}));
    }

    void searchFindsDimensionLabelsNamesAndNumbers()
    {
        ListsFixture fixture(&m_database);
        QVERIFY(fixture.tasks.saveTasks({
            taskWith(1, "my", [](TaskItem &t) {
                t.dimensions = {DimensionItem(1, 2, "Район проверки", "list", 3, "Северный", 4)};
            }),
            taskWith(2, "my", [](TaskItem &t) { t.name = "Проверка склада"; }),
            taskWith(13, "my", [](TaskItem &) {}),
        }));
        FilteredList filtered(fixture);
        // The search applies itself: no acceptFilters call follows it. The signal count is checked
        // only as a lower bound, so further emissions don't fail the test.
        QSignalSpy accepted(filtered.proxy.get(), &TasksFilterModel::filtersAccepted);
        // Upper case finds the mixed-case dimension label, so case is ignored. The later texts
        // match part of a name and a task number written with its sign; the empty text lifts the
        // search.
        invoke(filtered.proxy.get(), "setTaskFilter", {"РАЙОН"});
        QCOMPARE(filtered.ids(), QVariantList{1});
        QVERIFY(accepted.count() >= 2);
        invoke(filtered.proxy.get(), "setTaskFilter", {"склад"});
        QCOMPARE(filtered.ids(), QVariantList{2});
        invoke(filtered.proxy.get(), "setTaskFilter", {"№ 13"});
        QCOMPARE(filtered.ids(), QVariantList{13});
        invoke(filtered.proxy.get(), "setTaskFilter", {""});
        QCOMPARE(filtered.ids().size(), 3);
    }

    void stateFilterMatchesTheStatusText()
    {
        ListsFixture fixture(&m_database);
        // Only one state is saved, and it has to be in the cache before initialise reads it. Both
        // tasks have the status "my", so that state is what separates them.
        QVERIFY(fixture.tasks.saveTaskStates({{VertexKey(1, 0), VertexState(1, 4, 0, 0)}}));
        fixture.taskStates.initialise();
        QVERIFY(fixture.tasks.saveTasks({cachedTask(1, "my"), cachedTask(2, "my")}));
        FilteredList filtered(fixture);
        invoke(filtered.filter(4), "setIsSelected", {1, true});
        invoke(filtered.proxy.get(), "acceptFilters");
        QCOMPARE(filtered.ids(), QVariantList{1});
        QCOMPARE(ints(fixture.storedExecutionValue("FILTER_STATE")), QList<int>{1});
    }
};

TELVARION_TEST(TasksFilterModelTest)

#include "TasksFilterModelTest.moc"
