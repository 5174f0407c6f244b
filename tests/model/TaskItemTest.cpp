/*
 * Checks the rules a TaskItem keeps for itself: its starting values, when it counts as planned,
 * which list it belongs to by its type word, and how it is filled from an EventItem. Planned times
 * are optional and a 0 in them counts like an absent value, which is how the reset methods undo a
 * plan. The list predicates depend on the type word and, for my backup, on the backup flag, so the
 * state-changing methods are tested for what they do to type, times and the download flag.
 */
#include "TestRegistry.h"

#include "model/tasks/notifications/EventItem.h"
#include "model/tasks/TaskItem.h"

#include <QTest>

using OptionalTime = boost::optional<qint64>;
// boost::optional is not a type Qt knows by itself, so it is declared as a meta-type for use in
// the test columns.
Q_DECLARE_METATYPE(OptionalTime)

class TaskItemTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultTaskHasTheNoneValues()
    {
        const TaskItem task;
        QCOMPARE(task.executionId, -1);
        QCOMPARE(task.taskSource, QStringLiteral("OUR_TASKS"));
        // None is spelled -1 for these ids and for the plain times, while the optional times below
        // are empty; code that tests a member for none must match that member's convention.
        for (int id : {task.issueTaskId, task.actorId, task.markerId, task.state, task.position,
                       task.standardEntityId})
            QCOMPARE(id, -1);
        for (qint64 time : {task.reservationTime, task.completionTime, task.deathTime,
                            task.startTime, task.endTime, task.planTime})
            QCOMPARE(time, qint64(-1));
        // The negation is true for an empty optional and false for one holding 0, so these members
        // start out absent, not zero.
        QVERIFY(!task.localCreatedAt && !task.plannedStartTime && !task.plannedFinishTime
                && !task.distance);
        // Left unset by the original record; fixed at 0 here.
        for (int value : {task.markerPriority, task.roomId, task.roomPin, task.roomUid,
                          task.mediaSchedule})
            QCOMPARE(value, 0);
        QCOMPARE(task.vksMeetingRequest, VksMeetingRequest());
        QVERIFY(!task.deathTimeType.isValid());
    }

    void isPlanned_data()
    {
        QTest::addColumn<OptionalTime>("start");
        QTest::addColumn<OptionalTime>("finish");
        QTest::addColumn<bool>("planned");

        QTest::newRow("both set") << OptionalTime(10) << OptionalTime(20) << true;
        // A present 0 counts as no time: start 0 with finish 20 is not planned, so testing whether
        // the optional is set would not be enough.
        QTest::newRow("start zero") << OptionalTime(0) << OptionalTime(20) << false;
        QTest::newRow("finish zero") << OptionalTime(10) << OptionalTime(0) << false;
        QTest::newRow("finish absent") << OptionalTime(10) << OptionalTime() << false;
        QTest::newRow("both absent") << OptionalTime() << OptionalTime() << false;
    }

    void isPlanned()
    {
        QFETCH(OptionalTime, start);
        QFETCH(OptionalTime, finish);
        QFETCH(bool, planned);
        TaskItem task;
        task.plannedStartTime = start;
        task.plannedFinishTime = finish;
        QCOMPARE(task.isPlanned(), planned);
    }

    void listKinds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<bool>("test");
        QTest::addColumn<bool>("ordinary");
        QTest::addColumn<bool>("myBackup");

        QTest::newRow("new") << "new" << true << false << true << false;
        QTest::newRow("my backup") << "my" << true << false << true << true;
        QTest::newRow("my without backup") << "my" << false << false << true << false;
        QTest::newRow("in progress") << "in_progress" << false << false << true << false;
        // Both my and TYPE_TESTS_MY make a backup task my backup; the flag alone, as in the rows
        // for new tasks, does not.
        QTest::newRow("test my backup") << "TYPE_TESTS_MY" << true << true << false << true;
        QTest::newRow("test new backup") << "TYPE_TESTS_NEW" << true << true << false << false;
        QTest::newRow("test in progress") << "TYPE_TESTS_IN_PROGRESS" << false << true << false
                                          << false;
        // Ordinary is not the opposite of test: executed fails both, so neither predicate can be
        // replaced by negating the other.
        QTest::newRow("executed is neither") << "executed" << true << false << false << false;
        QTest::newRow("case matters") << "MY" << true << false << false << false;
    }

    void listKinds()
    {
        QFETCH(QString, type);
        QFETCH(bool, backup);
        TaskItem task;
        task.type = type;
        task.backup = backup;
        QTEST(task.isTest(), "test");
        QTEST(task.isOrdinaryTask(), "ordinary");
        QTEST(task.isMyBackup(), "myBackup");
    }

    void stateChangesLeaveTheTaskUnplanned()
    {
        TaskItem task;
        task.plannedStartTime = 100;
        task.plannedFinishTime = 200;
        task.setDownloadedType(QStringLiteral("my"));
        QVERIFY(task.isDownloadedWithServer);
        QCOMPARE(task.type, QStringLiteral("my"));

        task.resetToNew();
        QCOMPARE(task.type, QStringLiteral("new"));
        QVERIFY(!task.isDownloadedWithServer);
        // Resetting stores 0 instead of emptying the optional, and isPlanned reads both the same
        // way.
        QCOMPARE(task.plannedStartTime, OptionalTime(0));
        QVERIFY(!task.isPlanned());

        task.markInProgress();
        QCOMPARE(task.type, QStringLiteral("in_progress"));

        // Fresh times make sure that the 0 checked below comes from resetToMy, and the flag is
        // raised to show that resetToMy keeps it, whereas resetToNew clears it.
        task.plannedStartTime = 100;
        task.plannedFinishTime = 200;
        task.isDownloadedWithServer = true;
        task.resetToMy();
        QCOMPARE(task.type, QStringLiteral("my"));
        QVERIFY(task.isDownloadedWithServer);
        QCOMPARE(task.plannedFinishTime, OptionalTime(0));
        QVERIFY(!task.isPlanned());
    }

    void toStringShowsTheKeyMembers()
    {
        TaskItem task;
        task.executionId = 7;
        task.header = QStringLiteral("h");
        task.type = QStringLiteral("my");
        task.plannedStartTime = 1500;
        // The whole text is compared, including the missing space after executionId:, the literal
        // dots and the final line break. An unset time prints as none and the flag as 0.
        QCOMPARE(task.toString(), QStringLiteral("{\n"
                                                 "    executionId:7,\n"
                                                 "    header: \"h\",\n"
                                                 "    type: \"my\",\n"
                                                 "    ...,\n"
                                                 "    plannedStartTime: 1500,\n"
                                                 "    ...,\n"
                                                 "    plannedFinishTime: none,\n"
                                                 "    ...,\n"
                                                 "    isDownloadedWithServer: 0\n"
                                                 "}\n"));
    }

    void fromEventOfAServerEventNeverThrows()
    {
        // As the planning-events conversion builds it: no deadline, no planned finish.
        const EventItem event(3, QStringLiteral("Проверка"), 42, OptionalTime(86400000),
                              OptionalTime(), QStringLiteral("execution"), boost::none,
                              QStringLiteral("a"), QStringLiteral("b"), OptionalTime(), {}, {});
        TaskItem task;
        // With no deadline in the event, calling value() on the empty optional would throw; the
        // catch turns a throw into a plain failure of this slot.
        try {
            task = TaskItem::fromEvent(event);
        } catch (...) {
            QFAIL("fromEvent threw");
        }
        // The execution id comes from 42, not from the leading 3. The title fills both header and
        // name, as the event's kind word fills both type and taskType.
        QCOMPARE(task.executionId, 42);
        QCOMPARE(task.header, QStringLiteral("Проверка"));
        QCOMPARE(task.name, QStringLiteral("Проверка"));
        QCOMPARE(task.type, QStringLiteral("execution"));
        QCOMPARE(task.taskType, QStringLiteral("execution"));
        QCOMPARE(task.roomCreated, QStringLiteral("false"));
        QCOMPARE(task.plannedStartTime, OptionalTime(86400000));
        QVERIFY(!task.plannedFinishTime);
        QCOMPARE(task.deathTime, qint64(-1));
        QVERIFY(task.dimensions.isEmpty() && task.coord.isEmpty());
    }

    void fromEventCopiesTheDeadlineWhenKnown()
    {
        EventItem event;
        event.deathTime = 5000;
        // isPlanned needs present, nonzero times, so 1 and 2 suffice here.
        event.plannedStartTime = 1;
        event.plannedFinishTime = 2;
        const TaskItem task = TaskItem::fromEvent(event);
        QCOMPARE(task.deathTime, qint64(5000));
        QVERIFY(task.isPlanned());
    }

    void newTaskListTypesAreNewAndNewTests()
    {
        // List comparison is ordered, so the plain word must come before the test word.
        QCOMPARE(newTaskListTypes(), QStringList({"new", "TYPE_TESTS_NEW"}));
    }
};

TELVARION_TEST(TaskItemTest)
#include "TaskItemTest.moc"
