/*
 * Fills the available and assigned lists of markers, tests and buttons, then checks how distances
 * are stamped on them and how they are flattened into task lists. The constructor takes them in
 * pairs, available before assigned. Each flattened list is compared by ids and types, which shows
 * the groups it draws from, their order and the label each group receives.
 */
#include "TestRegistry.h"

#include "model/tasks/MarkersDataItem.h"

#include <QTest>

namespace {

// The coordinate is latitude first; fewer than two numbers means that the task has no position.
TaskItem taskAt(int executionId, const QList<double> &coord)
{
    TaskItem task;
    task.executionId = executionId;
    task.coord = coord;
    return task;
}

// The marker's own fields are filler, since these tests look only at the tasks inside it.
MarkerItem markerWith(const QList<TaskItem> &tasks)
{
    return MarkerItem(0, {}, QString(), QString(), QString(), QString(), 0, false, tasks);
}

QList<int> idsOf(const QList<TaskItem> &tasks)
{
    QList<int> ids;
    for (const TaskItem &task : tasks)
        ids.append(task.executionId);
    return ids;
}

QStringList typesOf(const QList<TaskItem> &tasks)
{
    QStringList types;
    for (const TaskItem &task : tasks)
        types.append(task.type);
    return types;
}

} // namespace

class MarkersDataItemTest : public QObject
{
    Q_OBJECT

private slots:
    void updateDistancesStampsMarkerTasksAndTests()
    {
        TaskItem single = taskAt(1, {55.0});
        single.distance = 12.0; // a stale distance must not survive
        // The button has a full position on purpose: its distance must still stay unset, because
        // buttons are not stamped.
        TaskItem button = taskAt(4, {56.0, 37.0});
        MarkersDataItem markers({markerWith({taskAt(2, {56.0, 37.0})})}, {markerWith({single})},
                                {taskAt(3, {55.0, 37.0})}, {taskAt(5, {})}, {button}, {button});
        // Qt lists share their data until one is changed, so this copy shows whether the update
        // detaches the nested lists first.
        const MarkersDataItem before = markers;

        markers.updateDistances(55.0, 37.0);

        // One number is not a position, so the old 12.0 is cleared instead of kept.
        QVERIFY(!markers.assignedMarkers[0].tasks[0].distance);
        // Must hold before the next check dereferences the distance. From 55, 37 to 56, 37 is one
        // degree, and on a sphere of radius 6371 km that is about 111195 metres.
        QVERIFY(markers.availableMarkers[0].tasks[0].distance);
        // One degree of latitude on the same meridian.
        QVERIFY(qAbs(*markers.availableMarkers[0].tasks[0].distance - 111195.0) < 1.0);
        // The same point gives 0, never NaN.
        QCOMPARE(*markers.availableTests[0].distance, 0.0);
        QVERIFY(!markers.assignedTests[0].distance);
        QVERIFY(!markers.availableButtons[0].distance);
        QVERIFY(!markers.assignedButtons[0].distance);
        // The copy taken before shares nothing with the stamped lists.
        QCOMPARE(*before.assignedMarkers[0].tasks[0].distance, 12.0);
        QVERIFY(!before.availableMarkers[0].tasks[0].distance);
    }

    // New tasks come from the available markers, then the available tests. The assigned ids 8 and
    // 9 and the available button 7 are left out.
    void newTasksShareOneCreationTime()
    {
        const MarkersDataItem markers({markerWith({taskAt(1, {}), taskAt(2, {})}), markerWith({taskAt(3, {})})},
                                      {markerWith({taskAt(9, {})})}, {taskAt(4, {})},
                                      {taskAt(8, {})}, {taskAt(7, {})}, {});
        const QList<TaskItem> tasks = markers.newTasks();
        QCOMPARE(idsOf(tasks), QList<int>({1, 2, 3, 4}));
        QCOMPARE(typesOf(tasks), QStringList({"new", "new", "new", "TYPE_TESTS_NEW"}));
        QVERIFY(tasks.first().localCreatedAt);
        // One time must serve the whole list; reading the clock for each task could give slightly
        // different values.
        for (const TaskItem &task : tasks)
            QCOMPARE(task.localCreatedAt, tasks.first().localCreatedAt);

        QVERIFY(MarkersDataItem().newTasks().isEmpty());
    }

    // Assigned markers come first, then assigned tests, then assigned buttons. Task 5 sits in all
    // three groups and is returned three times, so duplicates are kept and the type follows the
    // group, not the task.
    void myTasksKeepTheGroupsInOrder()
    {
        const TaskItem shared = taskAt(5, {});
        const MarkersDataItem markers({markerWith({taskAt(9, {})})},
                                      {markerWith({shared, taskAt(6, {})})}, {taskAt(8, {})},
                                      {taskAt(7, {}), shared}, {}, {shared});
        const QList<TaskItem> tasks = markers.myTasks();
        QCOMPARE(idsOf(tasks), QList<int>({5, 6, 7, 5, 5}));
        QCOMPARE(typesOf(tasks), QStringList({"my", "my", "TYPE_TESTS_MY", "TYPE_TESTS_MY", "my"}));
        // Unlike new tasks, these are given no creation time.
        QVERIFY(!tasks.first().localCreatedAt);
    }

    // The assigned button 3 is left out here although myTasks includes that group, and markers and
    // tests share the one type "executed".
    void executedTasksAreAssignedMarkersAndTests()
    {
        const MarkersDataItem markers({markerWith({taskAt(9, {})})}, {markerWith({taskAt(1, {})})},
                                      {taskAt(8, {})}, {taskAt(2, {})}, {}, {taskAt(3, {})});
        const QList<TaskItem> tasks = markers.executedTasks();
        QCOMPARE(idsOf(tasks), QList<int>({1, 2}));
        QCOMPARE(typesOf(tasks), QStringList({"executed", "executed"}));
    }
};

TELVARION_TEST(MarkersDataItemTest)
#include "MarkersDataItemTest.moc"
