/*
 * Checks how task replies are read: TaskData::fromJson takes the JSON apart, toTaskItem converts
 * the result into a TaskItem, and LocationsData::fromJson sorts tasks and markers into six lists.
 * One test follows a full fixture through both steps and another does the same with an empty
 * object, to fix the defaults. The table in readingRules covers the reader alone, with its
 * fallbacks and its treatment of wrong types. These rules differ from key to key, so a change to
 * one conversion should be checked against its own rows.
 */
#include "TestFolders.h"
#include "TestRegistry.h"

#include "api/replies/LocationsData.h"
#include "api/replies/TaskData.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

namespace {

// Text that does not parse gives an empty object and no error, so a typo in a row's JSON would be
// tested as an empty task.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Stops the whole run with qFatal when the file can't be opened: QVERIFY contains a plain return
// and would not compile in a function that returns a value.
QJsonObject fixture(const QString &name)
{
    // TEST_DATA_DIR is a string literal, joined with "/" at compile time before QStringLiteral
    // sees it.
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return object(file.readAll());
}

} // namespace

class TaskDataTest : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyReachesTheTaskItem()
    {
        // Goes through both steps, so a value lost in either the reader or the conversion fails
        // below.
        const TaskItem task = toTaskItem(TaskData::fromJson(fixture("task_full.json")));

        QCOMPARE(task.executionId, 101);
        QCOMPARE(task.issueTaskId, 202);
        QCOMPARE(task.actorId, 303);
        // Header and type stay empty even for the full fixture, and so does markerId at 0 further
        // down.
        QVERIFY(task.header.isEmpty() && task.type.isEmpty());
        // The braces stand inside parentheses because the preprocessor would otherwise split the
        // list at its commas into extra macro arguments.
        QCOMPARE(task.coord, QList<double>({55.75, 37.62}));
        QCOMPARE(task.location, QList<QList<double>>({{55.1, 37.1}, {55.2, 37.2}}));
        QCOMPARE(task.polygon, QList<QList<double>>({{1.5, 2.5}, {3.5, 4.5}, {5.5, 6.5}}));
        QCOMPARE(task.name, QStringLiteral("Проверка объекта"));
        QCOMPARE(task.address, QStringLiteral("ул. Ленина, 1"));
        QCOMPARE(task.markerColor, QStringLiteral("#ff0000"));
        QCOMPARE(task.iconColor, QStringLiteral("#ff0000"));
        QCOMPARE(task.markerImage, QStringLiteral("https://h/marker.png"));
        QCOMPARE(task.markerPriority, 7);
        QCOMPARE(task.markerId, 0);
        QVERIFY(task.research);
        QCOMPARE(task.reservationTime, qint64(1700000001));
        QCOMPARE(task.completionTime, qint64(1700000002));
        QCOMPARE(task.deathTime, qint64(1700000003));
        QCOMPARE(task.deathTimeType.value(), 2);
        // The optional must be unset, not merely 0: a task from the server carries no local
        // creation time.
        QVERIFY(!task.localCreatedAt);
        QCOMPARE(task.startTime, qint64(1700000004));
        QCOMPARE(task.endTime, qint64(1700000005));
        QCOMPARE(task.instruction, QStringLiteral("Сфотографировать фасад"));
        QCOMPARE(task.state, 4);
        QCOMPARE(task.acceptanceData,
                 ServerAcceptanceData(QStringLiteral("moderation"), true, 3, 1, 1700000006,
                                      {ServerAcceptanceFileData(
                                          QStringLiteral("https://h/r.mp4"), QStringLiteral("Запись"),
                                          QStringLiteral("https://h/r.srt"), 1,
                                          QStringLiteral("video"), 61)}));
        QCOMPARE(task.position, 9);
        QVERIFY(task.isInProgress);
        QCOMPARE(task.dimensions, QList<DimensionItem>({DimensionItem(
                                      11, 12, QStringLiteral("ВКС"), QStringLiteral("string"), 13,
                                      QStringLiteral("Да"), 14)}));
        QCOMPARE(task.measures, QList<MeasureItem>({MeasureItem(
                                    21, 22, QStringLiteral("Площадь"), QStringLiteral("number"), 23,
                                    QStringLiteral("100"), QStringLiteral("sum"))}));
        // The expected value is spelled as an optional so that both sides of QCOMPARE have the
        // same type.
        QCOMPARE(task.plannedStartTime, boost::optional<qint64>(1700000007));
        QCOMPARE(task.plannedFinishTime, boost::optional<qint64>(1700000008));
        QCOMPARE(task.planTime, qint64(1700000009));
        QCOMPARE(task.phone, QStringLiteral("+70000000000"));
        QVERIFY(task.canCancel);
        QCOMPARE(task.distance, boost::optional<double>(2.5));
        QCOMPARE(task.cleaningType, QStringLiteral("drop"));
        QVERIFY(task.backup);
        QCOMPARE(task.mediaServerUrl, QStringLiteral("wss://media"));
        // This member is text, so the expected value is the word "true" and not a boolean.
        QCOMPARE(task.roomCreated, QStringLiteral("true"));
        QCOMPARE(task.roomId, 31);
        QCOMPARE(task.roomName, QStringLiteral("Комната"));
        QCOMPARE(task.roomPin, 123);
        QCOMPARE(task.roomUid, 32);
        QCOMPARE(task.roomOrganization, QStringLiteral("Орг"));
        QCOMPARE(task.mediaSchedule, 1700000010);
        QCOMPARE(task.mediaConnectionType, QStringLiteral("webrtc"));
        QCOMPARE(task.vksMeetingRequest,
                 VksMeetingRequest(41, 1709276400, 101, 42, 1709362800, QStringLiteral("approved"),
                                   1709280000));
        QCOMPARE(task.taskType, QStringLiteral("vc"));
        QCOMPARE(task.kind, QStringLiteral("inspection"));
        QVERIFY(!task.isDownloadedWithServer);
        // The empty task below gives the same source, so the value does not depend on what the
        // reply contains.
        QCOMPARE(task.taskSource, QStringLiteral("OUR_TASKS"));
        QVERIFY(task.sExecutionId.isEmpty());
        QCOMPARE(task.standardEntityId, 0);
    }

    void anEmptyTaskGivesTheDefaults()
    {
        const TaskData data = TaskData::fromJson(QJsonObject());
        QVERIFY(data.taskType.isEmpty()); // not "execution": the reader replaces the default
        // With the key missing the reader supplies "visible"; the "empty cleaning type" row shows
        // that a key with an empty text is kept as empty.
        QCOMPARE(data.cleaningType, QStringLiteral("visible"));

        const TaskItem task = toTaskItem(data);
        QCOMPARE(task.executionId, 0);
        QCOMPARE(task.markerId, 0);
        QVERIFY(task.coord.isEmpty() && task.location.isEmpty() && task.polygon.isEmpty());
        QCOMPARE(task.reservationTime, qint64(0));
        QCOMPARE(task.planTime, qint64(0));
        // Planned times are set, at 0, so the task is not planned.
        QCOMPARE(task.plannedStartTime, boost::optional<qint64>(0));
        QCOMPARE(task.plannedFinishTime, boost::optional<qint64>(0));
        QVERIFY(!task.isPlanned());
        // A missing distance is set and equal to 0.0. It becomes unset when the reply holds an
        // explicit null, as the "distance null" row shows.
        QCOMPARE(task.distance, boost::optional<double>(0.0));
        QCOMPARE(task.acceptanceData, ServerAcceptanceData());
        QCOMPARE(task.vksMeetingRequest, VksMeetingRequest());
        // With no death_time_type key the value is invalid, which is different from a valid 0.
        QVERIFY(!task.deathTimeType.isValid());
        QCOMPARE(task.roomPin, 0);
        QCOMPARE(task.taskSource, QStringLiteral("OUR_TASKS"));
        QCOMPARE(task.standardEntityId, 0);

        // Every member at once: the server's 0 replaces the -1 of a default task throughout.
        const TaskItem expected(0, QString(), QString(), 0, 0, {}, {}, {}, QString(), QString(), QString(),
                                QString(), 0, 0, QString(), false, 0, 0, 0, DeathTimeType(), boost::none, 0, 0,
                                QString(), 0, ServerAcceptanceData(), 0, false, {}, {}, qint64(0), 0, QString(),
                                qint64(0), false, 0.0, QStringLiteral("visible"), false, QString(), QString(), 0,
                                QString(), 0, 0, QString(), 0, QString(), VksMeetingRequest(),
                                QStringLiteral("OUR_TASKS"), false, QString(), QString(), QString(), 0);
        // Catches members that the separate checks above do not mention. The constructor takes its
        // arguments by position, so a change to its parameters has to be repeated in this list.
        QCOMPARE(task, expected);
    }

    // Each row names one member as text, and readingRules looks that name up. The expected value
    // is a QVariant because the members differ in type.
    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("expected");

        // The next three rows fix the order: a non-empty task_type wins, otherwise kind is used.
        // An empty task_type counts as missing, so "" with kind "vc" gives "vc".
        QTest::newRow("kind stands in for task type")
            << QByteArray(R"({"kind":"vc"})") << "taskType" << QVariant("vc");
        QTest::newRow("empty task type falls back")
            << QByteArray(R"({"task_type":"","kind":"vc"})") << "taskType" << QVariant("vc");
        QTest::newRow("task type wins")
            << QByteArray(R"({"task_type":"button","kind":"vc"})") << "taskType" << QVariant("button");
        // A plan_time of 0 counts as not given, so the schedule's 500 is taken; with plan_time 7,
        // two rows down, the 500 is ignored.
        QTest::newRow("plan time from schedule")
            << QByteArray(R"({"plan_time":0,"media_connection_data":{"schedule":{"start_time":500}}})")
            << "planTime" << QVariant(qint64(500));
        // The schedule's value is taken as it is, with no lower limit at 0.
        QTest::newRow("negative schedule stays negative")
            << QByteArray(R"({"media_connection_data":{"schedule":{"start_time":-5}}})")
            << "planTime" << QVariant(qint64(-5));
        QTest::newRow("own plan time kept")
            << QByteArray(R"({"plan_time":7,"media_connection_data":{"schedule":{"start_time":500}}})")
            << "planTime" << QVariant(qint64(7));
        // Fractions are cut toward zero: 12.9 gives 12, and -12.9 in the next row gives -12, not
        // -13.
        QTest::newRow("reserved_at truncates")
            << QByteArray(R"({"reserved_at":12.9})") << "reservationTime" << QVariant(qint64(12));
        QTest::newRow("negative reserved_at truncates")
            << QByteArray(R"({"reserved_at":-12.9})") << "reservationTime" << QVariant(qint64(-12));
        // 1e300 does not fit into qint64, and C++ leaves such a conversion undefined, so the range
        // has to be tested before converting.
        QTest::newRow("huge time is 0")
            << QByteArray(R"({"reserved_at":1e300})") << "reservationTime" << QVariant(qint64(0));
        // The pin is expected as text, the reverse of the id rule: "123" gives 123, while the
        // number 123 in the next row gives 0.
        QTest::newRow("pin as text") << QByteArray(R"({"media_connection_data":{"room":{"pin":"123"}}})")
                                     << "roomPin" << QVariant(123);
        QTest::newRow("pin as number") << QByteArray(R"({"media_connection_data":{"room":{"pin":123}}})")
                                       << "roomPin" << QVariant(0);
        // A room that is not an object is read like an empty one, so its id is 0.
        QTest::newRow("room not an object")
            << QByteArray(R"({"media_connection_data":{"room":"x"}})") << "roomId" << QVariant(0);
        // The key occurs in two places, and the one directly in the task counts: "b", not "a".
        QTest::newRow("connection type from the task itself")
            << QByteArray(R"({"media_connection_data":{"media_connection_type":"a"},"media_connection_type":"b"})")
            << "mediaConnectionType" << QVariant("b");
        // Here and in the next two rows a value of the wrong kind turns into the empty value of
        // its type: 2.5 into 0, the number 1 into false, the number 5 into an empty text.
        QTest::newRow("state 2.5") << QByteArray(R"({"state":2.5})") << "state" << QVariant(0);
        QTest::newRow("research 1") << QByteArray(R"({"research":1})") << "research" << QVariant(false);
        QTest::newRow("name number") << QByteArray(R"({"name":5})") << "name" << QVariant("");
        QTest::newRow("empty cleaning type")
            << QByteArray(R"({"cleaning_type":""})") << "cleaningType" << QVariant("");
        // Like the pin, this code is read from text: "1" gives 1, and the number 1 in the next row
        // gives 0.
        QTest::newRow("death time type 1")
            << QByteArray(R"({"death_time_type":"1"})") << "deathTimeType" << QVariant(1);
        QTest::newRow("death time type as number")
            << QByteArray(R"({"death_time_type":1})") << "deathTimeType" << QVariant(0);
        // The expected QVariant is invalid, standing for an unset optional. Text in the next row
        // is not converted to 2.5 but leaves the distance set, at 0.0.
        QTest::newRow("distance null") << QByteArray(R"({"distance":null})") << "distance" << QVariant();
        QTest::newRow("distance text") << QByteArray(R"({"distance":"2.5"})") << "distance"
                                       << QVariant(0.0);
        // Coordinates are read more loosely than distance: "37.6" is converted, null becomes 0.0
        // and true becomes 1.0. No element is dropped, so the positions in the list hold.
        QTest::newRow("coord texts")
            << QByteArray(R"({"coord":[55.75,"37.6",null,true]})") << "coord"
            << QVariant(QVariantList({55.75, 37.6, 0.0, 1.0}));
    }

    void readingRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, member);
        QFETCH(QVariant, expected);
        // Stops at TaskData without calling toTaskItem, so the rules in the table belong to the
        // reader.
        const TaskData task = TaskData::fromJson(object(json));
        QVariant actual;
        // Maps the row's text to the member. A row that names a new member needs its own branch
        // here, because without one actual stays an invalid QVariant.
        if (member == "taskType")
            actual = task.taskType;
        else if (member == "planTime")
            actual = task.planTime;
        else if (member == "reservationTime")
            actual = task.reservationTime;
        else if (member == "roomPin")
            actual = task.roomPin;
        else if (member == "roomId")
            actual = task.roomId;
        else if (member == "mediaConnectionType")
            actual = task.mediaConnectionType;
        else if (member == "state")
            actual = task.state;
        else if (member == "research")
            actual = task.research;
        else if (member == "name")
            actual = task.name;
        else if (member == "cleaningType")
            actual = task.cleaningType;
        else if (member == "deathTimeType")
            actual = task.deathTimeType.value();
        else if (member == "distance")
            actual = task.distance ? QVariant(*task.distance) : QVariant();
        else if (member == "coord") {
            // The numbers are copied into a QVariantList so that they compare element by element
            // with the list in the row.
            QVariantList values;
            for (double value : task.coord)
                values.append(value);
            actual = values;
        }
        QCOMPARE(actual, expected);
    }

    void taskListReply()
    {
        // With none of the keys present, the six lists are empty and reading does not fail.
        const LocationsData empty = LocationsData::fromJson(QJsonObject());
        QVERIFY(empty.availableExecutions.isEmpty() && empty.assignedExecutions.isEmpty()
                && empty.assignedTests.isEmpty() && empty.availableTests.isEmpty()
                && empty.availableButtons.isEmpty() && empty.assignedButtons.isEmpty());

        // Malformed parts are mixed in on purpose: a number among the tasks, a text among the
        // markers and an object in place of an array. The good entries around them must still be
        // read.
        const LocationsData locations = LocationsData::fromJson(object(R"({
            "executions_available": [
                {"id": 57, "coord": [10, 20], "name": "A", "address": "addr", "marker": "m",
                 "research": true, "tasks": [{"execution_id": 1}, 3, {"execution_id": 2}]},
                "broken"],
            "executions_assigned": {"not": "an array"},
            "tests_assigned": [{"execution_id": 3}],
            "tests_available": [{"execution_id": 4}],
            "buttons_available": [{"execution_id": 5}],
            "buttons_assigned": [{"execution_id": 6}, {"execution_id": 7}]})"));
        // "broken" counts as a marker too, one without tasks, so the size is 2 and not 1.
        QCOMPARE(locations.availableExecutions.size(), 2);
        const ServerMarkerData &marker = locations.availableExecutions.first();
        QCOMPARE(marker.id, 57);
        QCOMPARE(marker.coord, QVector<double>({10, 20}));
        QCOMPARE(marker.name, QStringLiteral("A"));
        QCOMPARE(marker.address, QStringLiteral("addr"));
        QCOMPARE(marker.marker, QStringLiteral("m"));
        QVERIFY(marker.research);
        // The stray 3 keeps its place as a default task, so the execution ids read 1, 0, 2.
        QCOMPARE(marker.tasks.size(), 3);
        QCOMPARE(marker.tasks[0].executionId, 1);
        QCOMPARE(marker.tasks[1].executionId, 0);
        QCOMPARE(marker.tasks[2].executionId, 2);
        QCOMPARE(locations.availableExecutions[1].tasks.size(), 0);
        // An object instead of an array gives an empty list and does not disturb the keys after
        // it.
        QVERIFY(locations.assignedExecutions.isEmpty());
        // The ids differ from list to list, 3 to 7, so two keys swapped in the reader would show
        // up here.
        QCOMPARE(locations.assignedTests.first().executionId, 3);
        QCOMPARE(locations.availableTests.first().executionId, 4);
        QCOMPARE(locations.availableButtons.first().executionId, 5);
        QCOMPARE(locations.assignedButtons.size(), 2);
        QCOMPARE(locations.assignedButtons[1].executionId, 7);
    }
};

TELVARION_TEST(TaskDataTest)
#include "TaskDataTest.moc"
