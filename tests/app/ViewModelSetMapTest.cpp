#include "TestRegistry.h"

#include "app/CompositionRoot.h"
#include "storage/repositories/TaskRepository.h"

#include <QQmlContext>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

// The map, marker, notification and panel models as the view-model set builds and connects them.
class ViewModelSetMapTest : public QObject
{
    Q_OBJECT

private slots:
    void pagesSeeTheModels()
    {
        CompositionRoot root;
        QQuickView view;
        root.setupView(&view);
        for (const char *name : {"mapModel", "mapMarkerModel", "taskByMarkerFiltersModel", "notificationsModel",
                                 "notificationsFilterModel", "bottomPanelModel", "activitiesListModel",
                                 "activityListByMarkerModel"}) {
            QVERIFY2(view.rootContext()->contextProperty(QString::fromLatin1(name)).value<QObject *>(), name);
        }
        QCOMPARE(root.models()->bottomPanelModel()->rowCount(), 3);
    }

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
        root.taskRepository()->saveTasks({task});
        MapMarkerModel *markers = root.models()->mapMarkerModel();
        QCOMPARE(root.models()->taskListModel()->activeTaskType(), BaseTaskListModel::MyTasks);

        emit root.models()->openedTasksLoadingModel()->onRefreshComplete();
        QList<int> ids;
        for (int row = 0; row < markers->rowCount(); ++row)
            ids << markers->data(markers->index(row, 0), MapMarkerModel::MarkerId).toInt();
        QVERIFY(ids.contains(8102));
    }

    void aSignInRestartsTheSendingQueueAfterItsOwnWork()
    {
        CompositionRoot root;
        QSignalSpy restarts(root.models()->taskProgressViewModel(), &TaskProgressViewModel::restartBackgroundSending);
        emit root.models()->loginViewModel()->loggedIn();
        // Queued: the sign-in's clean-up and reset, still on the stack, come first.
        QCOMPARE(restarts.count(), 0);
        QTRY_COMPARE(restarts.count(), 1);
    }
};

TELVARION_TEST(ViewModelSetMapTest)
#include "ViewModelSetMapTest.moc"
