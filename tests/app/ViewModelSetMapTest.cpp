/*
 * Builds the real composition root and checks how its models are wired together, by firing one
 * model's signal or update and reading the effect on another. Tasks go straight into the
 * repository and completion signals are emitted by hand, so no test performs a real sign-in or
 * refresh. The marker tests depend on order: the stored tasks and the active type must be in place
 * before the refresh signal, as the rebuild reads them then.
 */
#include "EventWait.h"
#include "RootFixture.h"
#include "TestRegistry.h"

#include "app/CompositionRoot.h"
#include "storage/repositories/TaskRepository.h"

#include <QQmlContext>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

// The map, marker, notification and panel models as the view-model set builds and connects them.
class ViewModelSetMapTest : public QObject
{
    Q_OBJECT

private slots:
    void pagesSeeTheModels()
    {
        // Declared before the view, so it is destroyed after it and the models outlive the QML
        // context that refers to them.
        CompositionRoot root;
        QQuickView view;
        root.setupView(&view);
        for (const char *name : {"mapModel", "mapMarkerModel", "taskByMarkerFiltersModel", "notificationsModel",
                                 "notificationsFilterModel", "bottomPanelModel", "activitiesListModel",
                                 "activityListByMarkerModel"}) {
            // An unset context property yields an invalid variant, which converts to a null
            // pointer; the failure message is then the missing name.
            QVERIFY2(view.rootContext()->contextProperty(QString::fromLatin1(name)).value<QObject *>(), name);
        }
        QCOMPARE(root.models()->bottomPanelModel()->rowCount(), 3);
    }

    // The search text serves as the visible trace: it is set, read back to prove it was stored,
    // and must be empty after the signal.
    void aTaskTypeChangeRebindsTheMarkerProxy()
    {
        CompositionRoot root;
        TaskByMarkerFiltersModel *markerProxy = root.models()->taskByMarkerFiltersModel();
        markerProxy->setTaskFilter(QStringLiteral("склад"));
        QCOMPARE(markerProxy->searchFilter(), QStringLiteral("склад"));
        emit root.models()->taskListModel()->taskTypeChanged(false);
        QCOMPARE(markerProxy->searchFilter(), QString());
    }

    void theMarkerActivityListFeedsTheMarkerProxy()
    {
        CompositionRoot root;
        TaskByMarkerFiltersModel *markerProxy = root.models()->taskByMarkerFiltersModel();
        // The list of the activities pages is not the map's.
        root.models()->activitiesListModel()->update();
        // Checked before the marker list updates, because that update switches the source and
        // would hide a wrong switch made by the first one.
        QCOMPARE(markerProxy->sourceModel(), root.models()->taskListByMarkerModel());
        root.models()->activityListByMarkerModel()->update();
        QCOMPARE(markerProxy->sourceModel(), root.models()->activityListByMarkerModel());
    }

    void aCompletedRefreshRebuildsTheMarkersOfTheListType()
    {
        CompositionRoot root;
        TaskItem task;
        task.executionId = 8101;
        task.type = QStringLiteral("my");
        task.markerId = 8102;
        task.coord = {55.0, 37.0};
        QVERIFY(root.taskRepository()->saveTasks({task}));
        MapMarkerModel *markers = root.models()->mapMarkerModel();
        // The saved task has type "my", so its marker can be expected only while this is the
        // active type.
        QCOMPARE(root.models()->taskListModel()->activeTaskType(), BaseTaskListModel::MyTasks);

        emit root.models()->openedTasksLoadingModel()->onRefreshComplete();
        QList<int> ids;
        for (int row = 0; row < markers->rowCount(); ++row)
            ids << markers->data(markers->index(row, 0), MapMarkerModel::MarkerId).toInt();
        QVERIFY(ids.contains(8102));
    }

    void aCompletedRefreshRebuildsOnlyTheMarkersOfTheActiveType_data()
    {
        QTest::addColumn<int>("activeType");
        QTest::addColumn<bool>("showExecuted");
        QTest::addColumn<QList<int>>("markers");

        // An own task has marker 8111, an executed one 8112; the map shows executed tasks only when asked to.
        // Before the refresh the map shows marker 8113 of a task gone since.
        QTest::newRow("own") << int(BaseTaskListModel::MyTasks) << false << QList<int>{8111};
        // Neither stored task is unallocated, so the rebuild must empty the map. This tells a
        // rebuild with no result apart from the unknown type below, where no rebuild happens and
        // 8113 stays.
        QTest::newRow("unallocated") << int(BaseTaskListModel::Unallocated) << false << QList<int>{};
        QTest::newRow("completed") << int(BaseTaskListModel::CompletedTasks) << true << QList<int>{8112};
        QTest::newRow("unknown type keeps the markers") << 7 << false << QList<int>{8113};
    }

    void aCompletedRefreshRebuildsOnlyTheMarkersOfTheActiveType()
    {
        QFETCH(int, activeType);
        QFETCH(bool, showExecuted);
        QFETCH(QList<int>, markers);

        RootFixture fixture;
        CompositionRoot &root = *fixture.root;
        root.models()->tasksFilterModel()->setShowExecuted(showExecuted);
        QList<TaskItem> tasks;
        // The task that is to vanish needs a type the map shows under this row's filter, or its
        // marker would not be there before the refresh.
        const QString shownType = showExecuted ? QStringLiteral("executed") : QStringLiteral("my");
        for (const auto &entry : {qMakePair(8101, QStringLiteral("my")), qMakePair(8102, QStringLiteral("executed")),
                                  qMakePair(8103, shownType)}) {
            TaskItem task;
            task.executionId = entry.first;
            task.type = entry.second;
            // Marker ids follow from execution ids: 8101 gives 8111, 8102 gives 8112 and 8103
            // gives 8113. The latitudes become 55.1, 55.2 and 55.3, so no two tasks share a point.
            task.markerId = entry.first + 10;
            task.coord = {55.0 + (entry.first - 8100) / 10.0, 37.0};
            tasks << task;
        }
        // Takes out 8103, leaving 8101 and 8102 in the list for the later save.
        const TaskItem gone = tasks.takeLast();
        QVERIFY(root.taskRepository()->saveTasks({gone}));
        MapMarkerModel *markerModel = root.models()->mapMarkerModel();
        // Runs while only 8103 is stored, so the map holds just marker 8113. The deletion and the
        // second save come afterwards and leave the map outdated; saving the others earlier would
        // put their markers on it before the refresh under test.
        markerModel->updateMy();
        QVERIFY(root.taskRepository()->deleteTasks({gone}));
        QVERIFY(root.taskRepository()->saveTasks(tasks));
        root.models()->taskListModel()->setActiveTaskTypeForce(BaseTaskListModel::TaskListType(activeType));

        emit root.models()->openedTasksLoadingModel()->onRefreshComplete();
        QList<int> ids;
        for (int row = 0; row < markerModel->rowCount(); ++row)
            ids << markerModel->data(markerModel->index(row, 0), MapMarkerModel::MarkerId).toInt();
        // Row order is not part of the expectation, only the set of ids.
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids, markers);
    }

    void aSignInRestartsTheSendingQueueAfterItsOwnWork()
    {
        CompositionRoot root;
        // The spy must be attached before the signal is emitted, otherwise a restart sent directly
        // would go unseen and the zero check would prove nothing.
        QSignalSpy restarts(root.models()->taskProgressViewModel(), &TaskProgressViewModel::restartBackgroundSending);
        emit root.models()->loginViewModel()->loggedIn();
        // Queued: the sign-in's clean-up and reset, still on the stack, come first.
        QCOMPARE(restarts.count(), 0);
        // Waiting here runs the event loop, which delivers the queued call and takes the count
        // from 0 to 1.
        TRY_COMPARE(restarts.count(), 1);
    }
};

TELVARION_TEST(ViewModelSetMapTest)
#include "ViewModelSetMapTest.moc"
