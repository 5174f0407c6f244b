/*
 * Checks how a locations reply becomes the markers, tests and buttons of the map. The first test
 * builds one group of tasks and looks at which task lends the marker its image and priority. The
 * second sends a whole reply through the conversion and checks that marker ids follow from
 * coordinates alone and that the tasks of a group take over its place and marker id. Fixed ids are
 * not written down; the expected ones come from TaskItem::markerIdOfPlace().
 */
#include "TestRegistry.h"

#include "api/replies/LocationsData.h"
#include "common/constants/MediaPaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

namespace {

// Unreadable text gives an empty object, so a slip in the JSON below would show up as empty lists.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

/** One integer member of every task, in order. */
QList<int> valuesOf(const QList<TaskItem> &tasks, int TaskItem::*member)
{
    // The caller names the field by a member pointer, such as &TaskItem::markerId, so one helper
    // serves both execution ids and marker ids.
    QList<int> values;
    for (const TaskItem &task : tasks)
        values.append(task.*member);
    return values;
}

} // namespace

class MapMarkersTest : public QObject
{
    Q_OBJECT

private slots:
    void markerTakesTheImageOfTheHighestPriority_data()
    {
        QTest::addColumn<QByteArray>("tasks");
        QTest::addColumn<QString>("image");
        QTest::addColumn<int>("priority");

        const QString placeholder = MediaFiles::defaultMarkerImage;
        // Priority 7 has no image and is passed over, so 5 with "c" wins over 3 with "a".
        QTest::newRow("a task without an image never wins")
            << QByteArray(R"([{"marker_priority":3,"marker_image":"a"},{"marker_priority":7},)"
                          R"({"marker_priority":5,"marker_image":"c"}])")
            << "c" << 5;
        // A priority has to be above 0 to win; otherwise the marker keeps the placeholder and
        // priority 0.
        QTest::newRow("zero and negative priorities never win")
            << QByteArray(R"([{"marker_priority":0,"marker_image":"a"},{"marker_priority":-2,"marker_image":"b"}])")
            << placeholder << 0;
        // A later task must have a strictly higher priority to take over: "b" replaces "a" with 5
        // over 2, but "c" with another 5 does not replace "b".
        QTest::newRow("the earlier of equal priorities keeps it")
            << QByteArray(R"([{"marker_priority":2,"marker_image":"a"},{"marker_priority":5,"marker_image":"b"},)"
                          R"({"marker_priority":5,"marker_image":"c"}])")
            << "b" << 5;
        QTest::newRow("no tasks") << QByteArray("[]") << placeholder << 0;
    }

    void markerTakesTheImageOfTheHighestPriority()
    {
        QFETCH(QByteArray, tasks);
        QFETCH(QString, image);
        QFETCH(int, priority);

        ServerMarkerData group;
        group.tasks = TaskData::listFromJson(QJsonDocument::fromJson(tasks).array());
        const MarkerItem marker = toMarkerItem(group);
        QCOMPARE(marker.markerImage, image);
        QCOMPARE(marker.markerPriority, priority);
        // Tasks that lose the choice, or have no image, still stay in the marker.
        QCOMPARE(marker.tasks.size(), group.tasks.size());
    }

    // A marker is numbered after its place, not after its position in the reply: a task kept from an earlier
    // reply stays under its own place's marker.
    void markersAreNumberedByTheirPlace()
    {
        // The place (1, 2) occurs in both execution lists under the reply ids 57 and 34, and two
        // grouped tasks carry coordinates of their own, (30, 40), which must not show up in the
        // result.
        const MarkersDataItem markers = toMarkersDataItem(LocationsData::fromJson(object(R"({
            "executions_available": [
                {"id": 57, "coord": [1, 2], "name": "A", "address": "a", "marker": "m", "research": true,
                 "tasks": [{"execution_id": 1, "coord": [30, 40]}]},
                {"id": 12, "coord": [10, 20], "tasks": [{"execution_id": 2, "coord": [30, 40]},
                                                        {"execution_id": 3}]}],
            "executions_assigned": [{"id": 33, "coord": [5, 6], "tasks": [{"execution_id": 4}]},
                                    {"id": 34, "coord": [1, 2], "tasks": [{"execution_id": 9}]}],
            "tests_available": [{"execution_id": 5, "coord": [7, 8]}],
            "tests_assigned": [{"execution_id": 6}],
            "buttons_available": [{"execution_id": 7}],
            "buttons_assigned": [{"execution_id": 8}]})")));
        const int placeA = TaskItem::markerIdOfPlace({1, 2});
        const int placeB = TaskItem::markerIdOfPlace({10, 20});
        const int placeC = TaskItem::markerIdOfPlace({5, 6});
        // A set drops duplicates, so size 4 means that the four places have four different ids.
        // Without this the comparisons below could pass even if all places shared one id.
        QCOMPARE((QSet<int>{placeA, placeB, placeC, TaskItem::markerIdOfPlace({7, 8})}).size(), 4);
        QVERIFY(placeA >= 0 && placeB >= 0 && placeC >= 0);

        // The size is checked before indexing, since a failed QCOMPARE ends the test before a
        // missing entry is touched.
        QCOMPARE(markers.availableMarkers.size(), 2);
        const MarkerItem &first = markers.availableMarkers[0];
        // The id comes from the place (1, 2), not from the 57 in the reply.
        QCOMPARE(first.id, placeA);
        QCOMPARE(first.coord, QVector<double>({1, 2}));
        QCOMPARE(first.name, QStringLiteral("A"));
        QCOMPARE(first.address, QStringLiteral("a"));
        QCOMPARE(first.marker, QStringLiteral("m"));
        QVERIFY(first.research);
        QCOMPARE(markers.availableMarkers[1].id, placeB);
        // Both tasks take the group's marker id, the one at (30, 40) as well as the one with no
        // coordinates.
        QCOMPARE(valuesOf(markers.availableMarkers[1].tasks, &TaskItem::markerId), QList<int>({placeB, placeB}));
        // A task inside a group stands at the group's place, not at its own.
        QCOMPARE(markers.availableMarkers[1].tasks[0].coord, QList<double>({10, 20}));
        // This task came without coordinates and is given those of its group.
        QCOMPARE(markers.availableMarkers[1].tasks[1].coord, QList<double>({10, 20}));

        // The same place in the other list is the same marker; the lists' order changes nothing.
        QCOMPARE(markers.assignedMarkers.size(), 2);
        QCOMPARE(markers.assignedMarkers[0].id, placeC);
        QCOMPARE(valuesOf(markers.assignedMarkers[0].tasks, &TaskItem::markerId), QList<int>({placeC}));
        // Reply id 34 stands at (1, 2), so it gets the same marker id as reply id 57 in the
        // available list.
        QCOMPARE(markers.assignedMarkers[1].id, placeA);

        // A test with a place of its own stands under that place's marker; one without keeps marker 0.
        QCOMPARE(valuesOf(markers.availableTests, &TaskItem::executionId), QList<int>({5}));
        QCOMPARE(markers.availableTests[0].coord, QList<double>({7, 8}));
        QCOMPARE(markers.availableTests[0].markerId, TaskItem::markerIdOfPlace({7, 8}));
        QCOMPARE(valuesOf(markers.assignedTests, &TaskItem::executionId), QList<int>({6}));
        // Without coordinates there is no place to derive an id from, so the marker id stays 0.
        QCOMPARE(markers.assignedTests[0].markerId, 0);
        // The two button lists are kept apart, each with its own execution id.
        QCOMPARE(valuesOf(markers.availableButtons, &TaskItem::executionId), QList<int>({7}));
        QCOMPARE(valuesOf(markers.assignedButtons, &TaskItem::executionId), QList<int>({8}));
    }
};

TELVARION_TEST(MapMarkersTest)

#include "MapMarkersTest.moc"
