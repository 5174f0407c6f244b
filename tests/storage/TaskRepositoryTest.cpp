/*
 * Runs the task repository against a fresh database for each test and checks where a task ends up
 * and under which number. Tasks of the types "new" and "TYPE_TESTS_NEW" are held in memory, others
 * go to the tables with their children. A task saved with a platform id gets its local number on
 * saving, and its children must follow that number. Some checks go through the repository's own
 * reads, others query the tables directly to see what was really written.
 */
#include "TestRegistry.h"

#include "DatabaseFixture.h"
#include "TaskFixture.h"
#include "storage/repositories/TaskRepository.h"

#include <QSet>
#include <QTest>


class TaskRepositoryTest : public QObject
{
    Q_OBJECT

private:
    // Its DAOs work on the default connection, which every test opens afresh.
    DatabaseManager m_manager;
    DatabaseManager *m_database = &m_manager;

private slots:
    // Qt Test calls this before each test function, so row counts and the first local number do
    // not depend on the tests run before.
    void init()
    {
        DatabaseFixture::freshDatabase();
    }

    // Follows a platform task through saving, reading by local number and reading by platform id.
    void storedTaskReadsBackWithChildren()
    {
        TaskRepository repository(m_database);
        // The task comes with execution number 0 and is told apart by sExecutionId and
        // standardEntityId; saving replaces the 0 with a local number.
        TaskItem platform = taskWithChildren(0, QStringLiteral("my"));
        platform.sExecutionId = QStringLiteral("s-1");
        platform.standardEntityId = 4;
        QVERIFY(repository.saveTask(platform));

        // The platform task takes the first local number.
        const QList<TaskItem> tasks = repository.getTasksByExecutionId(-2);
        QCOMPARE(tasks.size(), 1);
        const TaskItem &read = tasks.first();
        QCOMPARE(read.executionId, -2);
        QCOMPARE(read.measures.size(), 2);
        QCOMPARE(read.location.size(), 3);
        // The fixture makes this id as 50 + executionId, here 50 + 0. It stays 50 although the
        // task is renumbered to -2, so only the link to the task changes.
        QCOMPARE(read.vksMeetingRequest.id, 50);
        // The acceptance block is not stored: only its files come back.
        QCOMPARE(read.acceptanceData, ServerAcceptanceData({ServerAcceptanceFileData(
                                          QStringLiteral("https://h/v.mp4"), QStringLiteral("v"), QString(), 1,
                                          QStringLiteral("video"), 30)}));

        // A platform form is not among the inspector's own lists; it is found by its platform id.
        QVERIFY(repository.getTasksByStatuses({QStringLiteral("my")}).isEmpty());
        // Both parts of the platform id are passed, and the task found must be the one stored
        // under the local number.
        const QList<TaskItem> byPlatformId = repository.getTaskBySExecutionId(read.sExecutionId, read.standardEntityId);
        QCOMPARE(byPlatformId.size(), 1);
        QCOMPARE(byPlatformId.first().executionId, read.executionId);
    }

    // As many tasks as a server's list holds, each with children of its own: every task comes back once
    // with exactly its own children, as read alone.
    void aServerSizedListReadsBackWithEachTasksOwnChildren()
    {
        TaskRepository repository(m_database);
        const int count = 2500;
        QList<TaskItem> saved;
        for (int id = 1; id <= count; ++id) {
            TaskItem task = taskWithChildren(id, QStringLiteral("my"));
            // The fixture gives all tasks the same children, so one child of each kind is marked
            // with the task's id. Otherwise children handed to the wrong task would go unnoticed.
            task.measures.first().entityName = QStringLiteral("measure of %1").arg(id);
            task.dimensions.first().entityValueName = QStringLiteral("dimension of %1").arg(id);
            task.location.append({55.0 + id / 10000.0, 37.0});
            task.polygon.first() = {double(id), double(id)};
            saved.append(task);
        }
        QVERIFY(repository.saveTasks(saved));

        const QList<TaskItem> read = repository.getTasksByStatuses({QStringLiteral("my")});
        QCOMPARE(read.size(), count);
        // Together with the size check above, finding no id twice rules out that one task is
        // returned in place of another.
        QSet<int> seen;
        for (const TaskItem &task : read) {
            const int id = task.executionId;
            QVERIFY2(!seen.contains(id), qPrintable(QString::number(id)));
            seen.insert(id);
            const QString context = QStringLiteral("task %1").arg(id);
            QVERIFY2(task.measures.size() == 2, qPrintable(context));
            QCOMPARE(task.measures.first().entityName, QStringLiteral("measure of %1").arg(id));
            QCOMPARE(task.dimensions.size(), 1);
            QCOMPARE(task.dimensions.first().entityValueName, QStringLiteral("dimension of %1").arg(id));
            // The three points of the fixture and the one appended above; the last must still be
            // last, so the order of the route is checked too.
            QCOMPARE(task.location.size(), 4);
            // The same expression as in the saving loop gives the same double, for example 55.25
            // for id 2500, so exact comparison works.
            QCOMPARE(task.location.last(), (QList<double>{55.0 + id / 10000.0, 37.0}));
            QCOMPARE(task.polygon.size(), 4);
            QCOMPARE(task.polygon.first(), (QList<double>{double(id), double(id)}));
            QCOMPARE(task.vksMeetingRequest.executionId, id);
            QCOMPARE(task.acceptanceData.files.size(), 1);
            // Compares five tasks whole, ids 500 to 2500, with the single read. Doing it for each
            // task would add 2500 further reads. If the single read finds nothing, value(0) gives
            // a default task and the comparison fails.
            if (id % 500 == 0)
                QCOMPARE(task, repository.getTasksByExecutionId(id).value(0));
        }
    }

    void unallocatedTasksStayInMemory()
    {
        TaskRepository repository(m_database);
        QVERIFY(repository.saveTask(taskWithChildren(5, QStringLiteral("new"))));
        QCOMPARE(DatabaseFixture::rowCount(QStringLiteral("taskdbitem")), 0);
        // The task equals the fixture in full, even the file's position 0, which storing would
        // have turned into 1.
        QCOMPARE(repository.getTasksByExecutionId(5), QList<TaskItem>{taskWithChildren(5, QStringLiteral("new"))});

        // Writes a copy of type "in_progress" to the table and leaves the one in memory as "new".
        // From here on task 5 exists twice, and the read by id gives the stored copy first.
        QVERIFY(repository.markTaskInProgress(5));
        QCOMPARE(repository.getTasksByExecutionId(5).first().type, QStringLiteral("in_progress"));
        QCOMPARE(repository.getUnallocatedTasks().first().type, QStringLiteral("new"));
        QCOMPARE(repository.getAllocatedTasks().size(), 1);

        // Deleting a task that is not held counts as success.
        QVERIFY(repository.deleteTasks({taskWithChildren(6, QStringLiteral("new"))}));
        QVERIFY(repository.deleteTasksByTypes({QStringLiteral("new"), QStringLiteral("TYPE_TESTS_NEW")}));
        QVERIFY(repository.getUnallocatedTasks().isEmpty());
        // Deleting by the unallocated types clears the memory only; the copy in progress stays in
        // the table.
        QCOMPARE(DatabaseFixture::rowCount(QStringLiteral("taskdbitem")), 1);
    }

    // Saved as 9, 3 and returned as 3, 9: the order comes from the execution number, not from
    // saving or from the type.
    void unallocatedTasksInExecutionIdOrder()
    {
        TaskRepository repository(m_database);
        QVERIFY(repository.saveTasks(
            {taskWithChildren(9, QStringLiteral("new")), taskWithChildren(3, QStringLiteral("TYPE_TESTS_NEW"))}));
        const QList<TaskItem> tasks = repository.getUnallocatedTasks();
        QCOMPARE(tasks.size(), 2);
        QCOMPARE(tasks.first().executionId, 3);
        // The result is the number of tasks removed, so a second removal of the same task gives 0.
        QCOMPARE(repository.removeTaskFromCache(tasks.first()), 1);
        QCOMPARE(repository.removeTaskFromCache(tasks.first()), 0);
    }

    // When an execution with the same platform id is already stored, the task takes its number,
    // 40, instead of a new local one.
    void platformTaskFollowsItsStoredExecution()
    {
        QVERIFY(DatabaseFixture::exec(QStringLiteral(
            "INSERT INTO executiondata (id, sId, standardEntityId) VALUES (40, 's-9', 6)")));
        TaskRepository repository(m_database);
        TaskItem platform = taskWithChildren(0, QStringLiteral("my"));
        platform.sExecutionId = QStringLiteral("s-9");
        platform.standardEntityId = 6;
        QVERIFY(repository.saveTask(platform));

        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT executionId FROM taskdbitem")), QVariantList{40});
        // DISTINCT folds the rows of all children into one value, so a single child left under
        // another number would add a second value and fail the check.
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT DISTINCT taskId FROM taskmeasuredbitem")), QVariantList{40});
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT DISTINCT taskId FROM tasktrackdbitem")), QVariantList{40});
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT executionId FROM vksmeetingrequestdbitem")), QVariantList{40});
        QCOMPARE(repository.getTasksByExecutionId(40).first().measures.size(), 2);
    }

    void taskStatesPassThrough()
    {
        TaskRepository repository(m_database);
        QVERIFY(repository.saveTaskStates({{VertexKey(7), VertexState(2, 5, 5, 0)}}));
        QCOMPARE(repository.getTaskStates().value(VertexKey(7)), VertexState(2, 5, 5, 0));
    }
};

TELVARION_TEST(TaskRepositoryTest)
#include "TaskRepositoryTest.moc"
