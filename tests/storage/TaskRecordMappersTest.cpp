/*
 * Checks the mappers between a task and its database rows on plain values, with no database
 * opened. The round trip starts from fullTask, the cases about files take theirs from fileAt, and
 * the remaining slots build small inputs in place. A slot ending in _data fills the Qt Test table
 * that the slot of the same name then runs through once per row. The slots share no state, so they
 * can run in any order.
 */
#include "TestRegistry.h"

#include "storage/dao/TaskRecordMappers.h"

#include <QTest>

namespace {

// The position goes into the url as well, so files made for different positions differ in two
// fields. Position 0 stands for a file without a position, as filePositions relies on.
ServerAcceptanceFileData fileAt(int position)
{
    return ServerAcceptanceFileData(QStringLiteral("https://h/f%1").arg(position), QStringLiteral("f"),
                                    QStringLiteral("s"), position, QStringLiteral("video"), 12);
}

// Fills the task with values that differ from the defaults, so that a field lost in the mapping
// shows up in taskRoundTrip. A field added to TaskItem has to be set here too: left at its default
// it would compare equal even if no column carried it.
TaskItem fullTask()
{
    TaskItem task;
    task.executionId = 42;
    task.header = QStringLiteral("Новые");
    task.type = QStringLiteral("my");
    task.issueTaskId = 3;
    task.actorId = 4;
    task.coord = {55.75, 37.61};
    task.location = {{1, 2}, {3, 4}};
    task.polygon = {{5, 6}};
    task.name = QStringLiteral("n");
    task.address = QStringLiteral("a");
    task.markerColor = QStringLiteral("red");
    task.markerImage = QStringLiteral("img");
    task.markerPriority = 2;
    task.markerId = 8;
    task.iconColor = QStringLiteral("blue");
    task.research = true;
    task.reservationTime = 100;
    task.completionTime = 200;
    task.deathTime = 300;
    task.deathTimeType = DeathTimeType(DeathTimeType::DateTime);
    task.localCreatedAt = qint64(400);
    task.startTime = 500;
    task.endTime = 600;
    task.instruction = QStringLiteral("i");
    task.state = 1;
    // The file has position 3, not 0: a missing position is numbered during mapping, so 0 would
    // come back as 1 and the round trip would fail.
    task.acceptanceData = ServerAcceptanceData(QStringLiteral("t"), true, 1, 2, 700, {fileAt(3)});
    task.position = 9;
    task.isInProgress = true;
    task.dimensions = {DimensionItem(1, 2, QStringLiteral("d"), QStringLiteral("t"), 3, QStringLiteral("v"), 4)};
    // The last argument, the aggregate, stays null because it does not survive the mapping; see
    // measureLosesItsAggregate.
    task.measures = {MeasureItem(5, 6, QStringLiteral("m"), QStringLiteral("t"), 7, QStringLiteral("v"), QString())};
    task.plannedStartTime = qint64(800);
    task.planTime = 900;
    task.phone = QStringLiteral("+7");
    task.canCancel = true;
    task.distance = 12.5;
    task.cleaningType = QStringLiteral("drop");
    task.backup = true;
    task.mediaServerUrl = QStringLiteral("https://m");
    task.roomCreated = QStringLiteral("yes");
    task.roomId = 10;
    task.roomName = QStringLiteral("r");
    task.roomPin = 11;
    task.roomUid = 12;
    task.roomOrganization = QStringLiteral("o");
    task.mediaSchedule = 13;
    task.mediaConnectionType = QStringLiteral("c");
    // The third argument repeats the task's executionId, 42. Reading back puts the task's key
    // there, so another number would not survive the round trip.
    task.vksMeetingRequest = VksMeetingRequest(4, 1000, 42, 77, 2000, QStringLiteral("new"), 3000);
    task.isDownloadedWithServer = true;
    task.sExecutionId = QStringLiteral("s-1");
    task.taskType = QStringLiteral("button");
    task.kind = QStringLiteral("k");
    task.standardEntityId = 14;
    task.taskSource = QStringLiteral("VASK_ACTIVITIES");
    return task;
}

} // namespace

class TaskRecordMappersTest : public QObject
{
    Q_OBJECT

private slots:
    // Looks at the row between the two conversions first, then converts it back and compares whole
    // tasks. Checking the row as well catches a pair of mappers that agree with each other but
    // store the wrong thing.
    void taskRoundTrip()
    {
        const TaskItem task = fullTask();
        const TaskDbItem row = toTaskDbItem(task);
        // fullTask says nothing about these four, so they show what the mapper supplies by itself:
        // not required, can be performed, an empty type and an unset document id.
        QCOMPARE(row.required, false);
        QCOMPARE(row.canPerform, true);
        QVERIFY(row.vaskType.isEmpty());
        QVERIFY(!row.docId);
        QCOMPARE(row.deathTimeType, QStringLiteral("datetime"));
        // Each point takes the task's key, so {3, 4} of task 42 becomes (0, 3, 4, 42), and the
        // rows keep the order of the route.
        QCOMPARE(row.routePoints, (QList<TaskTrackDbItem>{TaskTrackDbItem(0, 1, 2, 42), TaskTrackDbItem(0, 3, 4, 42)}));
        QCOMPARE(row.fileAttachments.first().executionId, 42);
        QCOMPARE(row.meetingRequest.executionId, 42);

        TaskItem expected = task;
        expected.header.clear(); // has no column
        QCOMPARE(toTaskItem(row), expected);
    }

    // A point with fewer than two numbers becomes zero in both, not only in the missing one:
    // {55.0} reads back as {0, 0}, not {55, 0}. The route point is still stored as a row and not
    // dropped.
    void incompletePointsAreZero()
    {
        TaskItem task;
        task.executionId = 1;
        task.coord = {55.0};
        task.location = {{7.0}};
        const TaskDbItem row = toTaskDbItem(task);
        QCOMPARE(row.routePoints, (QList<TaskTrackDbItem>{TaskTrackDbItem(0, 0, 0, 1)}));
        QCOMPARE(toTaskItem(row).coord, (QList<double>{0, 0}));
    }

    void deathTimeWords_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("written");

        QTest::newRow("datetime") << "datetime" << 2 << "datetime";
        QTest::newRow("one") << "1" << 1 << "1";
        // The match is case-sensitive. An unknown word reads as 0, and 0 is written as an empty
        // string, so the stored word does not survive being read and written again.
        QTest::newRow("capitals") << "DATETIME" << 0 << "";
    }

    // Goes from the stored word to the task's value and back to a word, so both directions are
    // held to the same table.
    void deathTimeWords()
    {
        QFETCH(QString, stored);
        TaskDbItem row;
        row.deathTimeType = stored;
        const TaskItem task = toTaskItem(row);
        QTEST(task.deathTimeType.value(), "value");
        QTEST(toTaskDbItem(task).deathTimeType, "written");
    }

    void filePositions_data()
    {
        QTest::addColumn<QList<int>>("own");
        QTest::addColumn<QList<int>>("stored");

        // Held positions stay, and the counter moves on only for missing ones: the first 0 gets 1,
        // 5 is kept, the last 0 gets 2.
        QTest::newRow("counter for the missing ones") << QList<int>{0, 5, 0} << QList<int>{1, 5, 2};
        QTest::newRow("all missing") << QList<int>{0, 0, 0} << QList<int>{1, 2, 3};
        // The counter starts at 1, but the second file holds it, so the first file gets 2.
        QTest::newRow("counter skips a held position") << QList<int>{0, 1} << QList<int>{2, 1};
        // The first file gets 1; for the second the counter reaches 2, which the third file holds,
        // so it gets 3. Held positions must therefore be known for the whole list before the first
        // number is given out.
        QTest::newRow("held later in the list") << QList<int>{0, 0, 2} << QList<int>{1, 3, 2};
    }

    void filePositions()
    {
        QFETCH(QList<int>, own);
        QList<ServerAcceptanceFileData> files;
        for (int position : own)
            files.append(fileAt(position));
        QList<int> stored;
        for (const TaskFileAttachmentDbItem &row : toFileAttachmentDbItems(7, files))
            stored.append(row.position);
        QTEST(stored, "stored");
    }

    void measureLosesItsAggregate()
    {
        const MeasureItem measure(1, 2, QStringLiteral("n"), QStringLiteral("t"), 3, QStringLiteral("v"),
                                  QStringLiteral("sum"));
        const MeasureItem back = toMeasureItem(toMeasureDbItems({measure}, 9).first());
        QVERIFY(back.agg.isNull());
        QCOMPARE(back.id, 1);
        QCOMPARE(back.entityValueName, QStringLiteral("v"));
    }

    // The request names execution 99 but is stored for task 42. The row keeps 99 in a column of
    // its own, while the request read back carries 42.
    void meetingRequestTakesTheTaskKey()
    {
        const VksMeetingRequest request(4, 1000, 99, 77, 2000, QStringLiteral("new"), 3000);
        const VksMeetingRequestDbItem row = toVksMeetingRequestDbItem(42, request);
        QCOMPARE(row.executionIdInsideStruct, 99);
        QCOMPARE(toVksMeetingRequest(row), VksMeetingRequest(4, 1000, 42, 77, 2000, QStringLiteral("new"), 3000));
    }

    // The children sit in lists beside the task row here, not inside it. The acceptance data is
    // rebuilt from the file rows alone, so its other fields keep their defaults.
    void bulkTaskKeepsItsFiles()
    {
        TaskDbItemWithChildren bundle;
        bundle.task.executionId = 5;
        bundle.fileAttachments = toFileAttachmentDbItems(5, {fileAt(1)});
        bundle.measures = toMeasureDbItems({MeasureItem()}, 5);
        const TaskItem task = toTaskItemWithChildren(bundle);
        QCOMPARE(task.acceptanceData, ServerAcceptanceData({toAcceptanceFile(bundle.fileAttachments.first())}));
        QCOMPARE(task.acceptanceData.files.first().url, QStringLiteral("https://h/f1"));
        QCOMPARE(task.measures.size(), 1);
    }

    // The first part holds the rows of task 7, the second all the others, each in the order of the
    // input: rows 1 and 3, then row 2.
    void splitKeepsOrder()
    {
        const QList<MeasureDbItem> rows = {MeasureDbItem(1, 7, 0, {}, {}, 0, {}), MeasureDbItem(2, 8, 0, {}, {}, 0, {}),
                                           MeasureDbItem(3, 7, 0, {}, {}, 0, {})};
        const auto parts = splitByTask(rows, 7);
        QCOMPARE(parts.first, (QList<MeasureDbItem>{rows.at(0), rows.at(2)}));
        QCOMPARE(parts.second, QList<MeasureDbItem>{rows.at(1)});
    }

    // The one-pass grouping the bulk reads use gives each task what splitting the pool for it gives.
    void groupingMatchesSplittingPerTask()
    {
        QList<MeasureDbItem> rows;
        const QList<int> owners = {7, 8, 7, 9, 9, 7, 8, 10, 7};
        // The running first argument makes each row unique, so a change of order within a group
        // fails the comparison.
        for (int index = 0; index < owners.size(); ++index)
            rows.append(MeasureDbItem(index + 1, owners.at(index), 0, {}, {}, 0, {}));
        const QHash<int, QList<MeasureDbItem>> groups = groupByTask(rows);
        QCOMPARE(groups.size(), 4);
        // Owner 11 has no rows: the hash lookup and the split must both give an empty list for it.
        for (const int owner : {7, 8, 9, 10, 11})
            QCOMPARE(groups.value(owner), splitByTask(rows, owner).first);
    }
};

TELVARION_TEST(TaskRecordMappersTest)
#include "TaskRecordMappersTest.moc"
