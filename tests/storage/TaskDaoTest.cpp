/*
 * Exercises the storage layer for tasks, filters and task states against a database that is
 * rebuilt before each test slot. Most slots build TaskItem values with the shared fixture, turn
 * them into rows, save them through the DAO, then check the result through its read methods or by
 * plain SQL on the tables. The SQL checks matter where a read method could hide leftover or
 * duplicated child rows. The recurring theme is identity: tasks with a server number keep it,
 * while platform tasks are found by a string id plus an entity id and get a negative local number.
 */
#include "TestRegistry.h"

#include "DatabaseFixture.h"
#include "MessageCatcher.h"
#include "TaskFixture.h"
#include "storage/dao/TaskRecordMappers.h"

#include <QTest>

namespace {

// Passing 0 as the number is what makes the save assign a local one. The pair of sExecutionId and
// standardEntityId then identifies the task, so two calls with the same pair describe the same
// task even when the type differs.
TaskItem platformTask(const QString &sExecutionId, int standardEntityId, const QString &type)
{
    TaskItem task = taskWithChildren(0, type);
    task.sExecutionId = sExecutionId;
    task.standardEntityId = standardEntityId;
    task.taskSource = QStringLiteral("VASK_ACTIVITIES");
    return task;
}

// An empty result also reads as 0, because value(0) on an empty list gives an invalid QVariant and
// toInt() turns that into 0.
int count(const QString &select)
{
    return DatabaseFixture::column(select).value(0).toInt();
}

} // namespace

class TaskDaoTest : public QObject
{
    Q_OBJECT

private:
    // Qt Test runs the slots on one object, so this DAO outlives the database that init() replaces
    // between them. A slot has to save whatever it wants to read.
    TaskDao m_dao;

    // For saves expected to succeed; slots that expect a refusal call saveTasks themselves.
    // QVERIFY returns from this helper only, so after a failure the calling slot still runs on,
    // with the test already marked as failed.
    void save(const QList<TaskItem> &tasks)
    {
        QList<TaskDbItem> rows;
        for (const TaskItem &task : tasks)
            rows.append(toTaskDbItem(task));
        QVERIFY(m_dao.saveTasks(rows));
    }

private slots:
    void init()
    {
        DatabaseFixture::freshDatabase();
    }

    void taskWithoutServerIdReadsBackWithItsChildren()
    {
        save({platformTask(QStringLiteral("s-1"), 3, QStringLiteral("my"))});

        // A platform form is read by its platform id, never among the inspector's own lists.
        QVERIFY(m_dao.tasksWithChildrenByTypes({QStringLiteral("my")}).isEmpty());
        QList<TaskDbItem> rows = m_dao.taskBySExecutionId(QStringLiteral("s-1"), 3);
        QCOMPARE(rows.size(), 1);
        // The lookup by platform id gives the task row alone; readChildren fills in the child
        // lists on that same row, so it must run before the conversion to TaskItem.
        m_dao.readChildren(rows.first());
        const TaskItem task = toTaskItem(rows.first());
        QCOMPARE(task.executionId, -2); // the first local number
        QCOMPARE(task.measures.size(), 2);
        QCOMPARE(task.dimensions.size(), 1);
        QCOMPARE(task.location, (QList<QList<double>>{{55.1, 37.1}, {55.2, 37.2}, {55.3, 37.3}}));
        QCOMPARE(task.acceptanceData.files.size(), 1);
        QCOMPARE(task.acceptanceData.files.first().url, QStringLiteral("https://h/v.mp4"));
        QCOMPARE(task.vksMeetingRequest.id, 50);
        // The request carries the number given to its task during the save, not the 0 the task was
        // built with.
        QCOMPARE(task.vksMeetingRequest.executionId, -2);
    }

    // The bulk read of many tasks gives each task exactly the child rows its own reads give, with
    // the rows of several tasks stored interleaved.
    void bulkReadMatchesReadsPerTask()
    {
        QList<TaskItem> odd;
        QList<TaskItem> even;
        for (int id = 1; id <= 12; ++id) {
            TaskItem task = taskWithChildren(id, QStringLiteral("my"));
            // Varies the measure count so that rows handed to the wrong task show up: id 1 keeps
            // one measure, id 2 keeps two, id 3 keeps none.
            task.measures = task.measures.mid(0, id % 3);
            if (id % 4 == 0)
                task.polygon.clear();
            (id % 2 ? odd : even).append(task);
        }
        // Saving odd ids before even ones keeps neighbouring ids apart in the tables, so a bulk
        // read that assumed storage in id order would mix up children.
        save(odd);
        save(even);
        // Task 5 is replaced, not added, which is why 12 bundles are expected below. Task 40 has
        // another type and must stay out of them.
        save({taskWithChildren(5, QStringLiteral("my"))});
        save({taskWithChildren(40, QStringLiteral("executed"))});

        const QList<TaskDbItemWithChildren> bundles = m_dao.tasksWithChildrenByTypes({QStringLiteral("my")});
        QCOMPARE(bundles.size(), 12);
        for (const TaskDbItemWithChildren &bundle : bundles) {
            const int id = bundle.task.executionId;
            QCOMPARE(bundle.measures, m_dao.measuresByTaskId(id));
            QCOMPARE(bundle.dimensions, m_dao.dimensionsByTaskId(id));
            QCOMPARE(bundle.routePoints, m_dao.trackByTaskId(id));
            QCOMPARE(bundle.polygonPoints, m_dao.polygonByTaskId(id));
            QCOMPARE(bundle.fileAttachments, m_dao.fileAttachmentsByExecutionId(id));
            // With no stored request, value(0) yields a default-constructed one, so the bundle has
            // to hold the same default.
            QCOMPARE(bundle.meetingRequest, m_dao.vksMeetingRequestsByExecutionId(id).value(0));
            // Guards against both reads being wrongly empty and therefore equal: only ids
            // divisible by 3 were saved without measures.
            QVERIFY(!bundle.measures.isEmpty() || id % 3 == 0);
            QCOMPARE(bundle.routePoints.size(), 3);
        }
    }

    void autoIdsArePerPlatformPair()
    {
        save({platformTask(QStringLiteral("s-1"), 3, QStringLiteral("my")),
              platformTask(QStringLiteral("s-2"), 3, QStringLiteral("my"))});
        // The pair s-1 and 3 is already stored as -2, so this save must update that row. A new
        // number here would leave three rows instead of -3 and -2.
        save({platformTask(QStringLiteral("s-1"), 3, QStringLiteral("in_progress"))});
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT executionId FROM taskdbitem ORDER BY executionId")),
                 (QVariantList{-3, -2}));
        QCOMPARE(m_dao.taskByExecutionId(-2).first().type, QStringLiteral("in_progress"));
    }

    void localNumbersNeverMeetTheServersIds()
    {
        // A task the server numbered, then one it did not, then the server's next task.
        save({taskWithChildren(500123, QStringLiteral("my"))});
        save({platformTask(QStringLiteral("s-1"), 3, QStringLiteral("my"))});
        const QList<TaskDbItem> platform = m_dao.taskBySExecutionId(QStringLiteral("s-1"), 3);
        QCOMPARE(platform.size(), 1);
        QVERIFY(platform.first().executionId < 0);

        QVERIFY(m_dao.saveTasks({toTaskDbItem(taskWithChildren(500124, QStringLiteral("in_progress")))}));
        const QList<TaskDbItem> taken = m_dao.taskByExecutionId(500124);
        QCOMPARE(taken.size(), 1);
        // An empty platform id shows that the server's task got a row of its own instead of being
        // merged into the platform task.
        QVERIFY(taken.first().sExecutionId.isEmpty());
        QCOMPARE(taken.first().type, QStringLiteral("in_progress"));
        // Saving other tasks must not renumber the platform task, since its child rows are tied to
        // that number.
        QCOMPARE(m_dao.taskBySExecutionId(QStringLiteral("s-1"), 3).first().executionId, platform.first().executionId);
        QCOMPARE(m_dao.trackByTaskId(500124).size(), 3);
        QCOMPARE(m_dao.trackByTaskId(platform.first().executionId).size(), 3);
    }

    void aRefusedTaskIsReportedToTheCaller()
    {
        // Content of a platform execution stored under 600, as an older program numbered it.
        QVERIFY(DatabaseFixture::exec(QStringLiteral("INSERT INTO executiondata (id, sId) VALUES (600, 'guid-6')")));
        MessageCatcher catcher;
        QVERIFY(!m_dao.saveTasks({toTaskDbItem(taskWithChildren(600, QStringLiteral("my")))}));
        // A refused save leaves no task row behind.
        QVERIFY(m_dao.taskByExecutionId(600).isEmpty());
        QVERIFY(!m_dao.insertTaskRows({toTaskDbItem(taskWithChildren(600, QStringLiteral("my")))}, true));
        // A refusal concerns the conflicting number only; the next task with a free number is
        // still stored.
        QVERIFY(m_dao.saveTasks({toTaskDbItem(taskWithChildren(601, QStringLiteral("my")))}));
    }

    void savingAgainReplacesPointsAndMeetingRequest()
    {
        save({taskWithChildren(10, QStringLiteral("my")), taskWithChildren(11, QStringLiteral("my"))});
        save({taskWithChildren(10, QStringLiteral("my"))});

        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tasktrackdbitem WHERE taskId = 10")), 3);
        // Four polygon points for each of the two tasks. Points added on top of the old ones for
        // task 10 would make 12, and the distinct count below shows that no point id is shared.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM taskpolygondbitem")), 8);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT id) FROM taskpolygondbitem")), 8);
        QCOMPARE(m_dao.polygonByTaskId(11).size(), 4);

        TaskItem withoutRequest = taskWithChildren(10, QStringLiteral("my"));
        // A default-constructed request stands for no request, and saving the task that way has to
        // remove the row stored earlier, for this task only.
        withoutRequest.vksMeetingRequest = VksMeetingRequest();
        save({withoutRequest});
        QVERIFY(m_dao.vksMeetingRequestsByExecutionId(10).isEmpty());
        QCOMPARE(m_dao.vksMeetingRequestsByExecutionId(11).size(), 1);
    }

    void filesWithoutPositionSkipHeldOnes()
    {
        TaskItem task = taskWithChildren(10, QStringLiteral("my"));
        // File a comes with position 0, meaning none, and b already holds 1. Numbering a from 1
        // would collide with b, so a is expected to get 2.
        task.acceptanceData.files = {ServerAcceptanceFileData(QStringLiteral("a"), {}, {}, 0, {}, boost::none),
                                     ServerAcceptanceFileData(QStringLiteral("b"), {}, {}, 1, {}, boost::none)};
        save({task});
        QList<QPair<QString, int>> stored;
        for (const TaskFileAttachmentDbItem &file : m_dao.fileAttachmentsByExecutionId(10))
            stored.append({file.filePath, file.position});
        // Sorting by path makes the comparison independent of the order in which the rows are
        // read.
        std::sort(stored.begin(), stored.end());
        QCOMPARE(stored, (QList<QPair<QString, int>>{{QStringLiteral("a"), 2}, {QStringLiteral("b"), 1}}));
    }

    void deletingByTypeKeepsOtherTasksChildren()
    {
        save({taskWithChildren(10, QStringLiteral("executed")), taskWithChildren(11, QStringLiteral("my"))});
        QVERIFY(m_dao.deleteTasksByTypes({QStringLiteral("executed")}));

        for (const QString &table : {QStringLiteral("taskmeasuredbitem"), QStringLiteral("taskdimensiondbitem"),
                                     QStringLiteral("tasktrackdbitem"), QStringLiteral("taskpolygondbitem")}) {
            // The four tables in this loop point to their task by taskId, while those in the next
            // loop use executionId.
            QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT DISTINCT taskId FROM ") + table), QVariantList{11});
        }
        for (const QString &table : {QStringLiteral("taskfileattachmentdbitem"), QStringLiteral("vksmeetingrequestdbitem"),
                                     QStringLiteral("taskdbitem")}) {
            QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT DISTINCT executionId FROM ") + table),
                     QVariantList{11});
        }
    }

    // A platform form saved for offline work comes back from no task list: a refresh must not drop it.
    void deletingByTypeKeepsPlatformRows()
    {
        save({platformTask(QStringLiteral("s-1"), 3, QString()), taskWithChildren(10, QStringLiteral("new"))});
        // The platform task holds the first local number.
        QCOMPARE(m_dao.taskByExecutionId(-2).first().type, QStringLiteral("new"));

        QVERIFY(m_dao.deleteTasksByTypes({QStringLiteral("new"), QStringLiteral("TYPE_TESTS_NEW")}));
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT executionId FROM taskdbitem")), QVariantList{-2});
        QCOMPARE(m_dao.measuresByTaskId(-2).size(), 2);
        QCOMPARE(m_dao.fileAttachmentsByExecutionId(-2).size(), 1);
    }

    void deletingByIds()
    {
        QList<TaskItem> tasks;
        QList<int> ids;
        for (int id = 1; id <= 1000; ++id) {
            TaskItem task;
            task.executionId = id;
            task.type = QStringLiteral("my");
            // One point per task, so the track table should end with exactly one row, for task
            // 500.
            task.location = {{1, 2}};
            tasks.append(task);
            ids.append(id);
        }
        save(tasks);
        // Leaves 999 ids to delete in a single call, with one survivor in the middle of the range.
        ids.removeOne(500);
        QVERIFY(m_dao.deleteTasksByIds(ids));
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT executionId FROM taskdbitem")), QVariantList{500});
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT taskId FROM tasktrackdbitem")), QVariantList{500});
    }

    void typeWordsAreBound()
    {
        // The apostrophe would end a quoted SQL literal if the type were pasted into the statement
        // text.
        save({taskWithChildren(10, QStringLiteral("it's")), taskWithChildren(11, QStringLiteral("my"))});
        const QList<TaskDbItem> rows = m_dao.tasksByTypes({QStringLiteral("it's")});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().executionId, 10);
        // An empty list of types selects nothing, not everything.
        QVERIFY(m_dao.tasksByTypes({}).isEmpty());
    }

    void buttonTasksLeaveExecutedOnes()
    {
        TaskItem open = taskWithChildren(10, QStringLiteral("my"));
        open.taskType = QStringLiteral("button");
        TaskItem executed = taskWithChildren(11, QStringLiteral("executed"));
        executed.taskType = QStringLiteral("button");
        // Task 12 keeps the fixture's own taskType, so it checks that open tasks of other kinds
        // are left out too.
        save({open, executed, taskWithChildren(12, QStringLiteral("my"))});
        const QList<TaskDbItem> rows = m_dao.buttonTasks();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().executionId, 10);
    }

    void missingTaskIsReported()
    {
        MessageCatcher catcher;
        QVERIFY(m_dao.taskByExecutionId(404).isEmpty());
        // The two spaces before the 0 belong to the expected text.
        QVERIFY(catcher.contains(QStringLiteral("SELECT ERROR: We expect 1 object, got:  0")));
    }

    void filters()
    {
        QVERIFY(m_dao.insertFilter(
            FilterItem(1, QStringLiteral("Рядом"), QStringLiteral("distance"), 3,
                       {FilterItemValue(10, QStringLiteral("a"), 1), FilterItemValue(11, QStringLiteral("b"), 2)})));
        QVERIFY(m_dao.insertFilter(FilterItem(2, QStringLiteral("Пустой"), QStringLiteral("list"), 0, {})));
        QVERIFY(m_dao.insertFilter(
            FilterItem(3, QStringLiteral("Без вида"), QString(), 0, {FilterItemValue(12, QStringLiteral("c"), 1)})));

        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT type FROM FilterItem ORDER BY id")),
                 (QVariantList{QStringLiteral("distance"), QStringLiteral("list"), QString(QLatin1String(""))}));
        const QList<FilterItem> filters = m_dao.getFilters();
        // Three filters are stored but two are read back, the first complete with both its values.
        QCOMPARE(filters.size(), 2);
        QCOMPARE(filters.at(0), FilterItem(1, QStringLiteral("Рядом"), QStringLiteral("distance"), 3,
                                           {FilterItemValue(10, QStringLiteral("a"), 1), FilterItemValue(11, QStringLiteral("b"), 2)}));
        // The type is stored as a word and read back as a number: distance gives 2 and list gives
        // 0.
        QCOMPARE(filters.at(0).type.value(), 2);
        QCOMPARE(filters.at(1).type.value(), 0);

        MessageCatcher catcher;
        // Id 1 is taken, so the insert must return false and log a message.
        QVERIFY(!m_dao.insertFilter(FilterItem(1, QStringLiteral("again"), QStringLiteral("list"), 0, {})));
        QVERIFY(catcher.contains(QStringLiteral("Inserting Filters")));
    }

    void refreshKeepsTheTwoNamedListFilters()
    {
        const FilterItemValue value(1, QStringLiteral("v"), 1);
        QVERIFY(m_dao.insertFilter(FilterItem(9, QStringLiteral("фильтр"), QStringLiteral("list"), 0,
                                              {FilterItemValue(99, QStringLiteral("old"), 1)})));
        // Filter 9 goes because a refresh replaces what was stored. Of the new ones, 2 fails on
        // its name and 4 on its type, which leaves 1 and 3. Their values share the same ids, so
        // the value table must show 1 and 3 as well.
        QVERIFY(m_dao.refreshFilters(FiltersItem(
            {}, {},
            {FilterItem(1, QStringLiteral("Важность"), QStringLiteral("list"), 0, {value}),
             FilterItem(2, QStringLiteral("важности"), QStringLiteral("list"), 0, {FilterItemValue(2, {}, 0)}),
             FilterItem(3, QStringLiteral("ФИЛЬТР"), QStringLiteral("list"), 0, {FilterItemValue(3, {}, 0)}),
             FilterItem(4, QStringLiteral("фильтр"), QStringLiteral("distance"), 0, {FilterItemValue(4, {}, 0)})})));
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT id FROM FilterItem ORDER BY id")), (QVariantList{1, 3}));
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT id FROM FilterItemValue ORDER BY id")), (QVariantList{1, 3}));
    }

    void taskStates()
    {
        QVERIFY(m_dao.saveTaskStates({{VertexKey(7), VertexState(2, 5, 5, 0)}}));
        QMap<VertexKey, VertexState> read = m_dao.getTaskStates();
        // The second part of the key defaults to 0, so VertexKey(7) and VertexKey(7, 0) are the
        // same key.
        QCOMPARE(read.keys(), QList<VertexKey>{VertexKey(7, 0)});
        QCOMPARE(read.value(VertexKey(7)).doneCount, 2);
        QCOMPARE(read.value(VertexKey(7)).totalCount, 5);
        QCOMPARE(read.value(VertexKey(7)).answeredState, AnsweredState::InProgress);

        // Both keys belong to task 7 and end up in one stored state. QMap iterates in key order,
        // so the later key (7, 3) wins with 4 of 6, and it is read back under (7, 0).
        QVERIFY(m_dao.saveTaskStates(
            {{VertexKey(7, 0), VertexState(1, 1, 1, 0)}, {VertexKey(7, 3), VertexState(4, 6, 6, 0)}}));
        read = m_dao.getTaskStates();
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.value(VertexKey(7)).doneCount, 4);
        QCOMPARE(read.value(VertexKey(7)).totalCount, 6);

        MessageCatcher catcher;
        // Saving an empty map counts as success and must not log anything.
        QVERIFY(m_dao.saveTaskStates({}));
        QCOMPARE(catcher.messages().size(), 0);
    }

    // More rows than one statement may bind: every row lands, and map order still decides.
    void manyTaskStates()
    {
        QMap<VertexKey, VertexState> states;
        for (int id = 0; id < 400; ++id) {
            states.insert(VertexKey(id, 0), VertexState(0, 1, 1, 0));
            // Each id gets two entries, 800 in total for 400 stored states. The second must win:
            // id 399 reads 399 done, and id 0 reads a total of 1000 instead of 1.
            states.insert(VertexKey(id, 1), VertexState(id, 1000, 1000, 0));
        }
        QVERIFY(m_dao.saveTaskStates(states));
        const QMap<VertexKey, VertexState> read = m_dao.getTaskStates();
        QCOMPARE(read.size(), 400);
        QCOMPARE(read.value(VertexKey(399)).doneCount, 399);
        QCOMPARE(read.value(VertexKey(0)).totalCount, 1000);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file; without it
// the meta-object code would be missing at link time.
TELVARION_TEST(TaskDaoTest)
#include "TaskDaoTest.moc"
