#include "FakeDBusService.h"
#include "MetaCall.h"
#include "RequireWritten.h"
#include "TaskCardFixture.h"
#include "TestRegistry.h"

#include "api/activities/ServerVaskEventTasksData.h"
#include "common/constants/TaskKinds.h"
#include "model/convert/VaskReserveDataConversion.h"

#include <QJsonDocument>
#include <QTest>

using MetaCall::invoke;

namespace {

QList<int> executionIds(const QList<TaskItem> &tasks)
{
    QList<int> ids;
    for (const TaskItem &task : tasks)
        ids << task.executionId;
    std::sort(ids.begin(), ids.end());
    return ids;
}

/** Every list kind the task lists, the map and the planning list read. */
const QStringList listKinds = {TaskListKinds::newTask,        TaskListKinds::my,
                               TaskListKinds::inProgress,     TaskListKinds::executed,
                               TaskListKinds::testsNew,       TaskListKinds::testsMy,
                               TaskListKinds::testsInProgress};

} // namespace

/**
 * A notice submission and an activity step are stored among the task rows, and opening one marks its row in
 * progress; they still belong to their own pages, which open and send them at their own addresses. Listed among
 * the inspector's own tasks, such a form would be opened as an own task and sent to the address of an own
 * execution, which the server does not know.
 */
class PlatformFormsListingTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixedTimeZone> m_zone;

private slots:
    void initTestCase()
    {
        QVERIFY(FakeDBusService::usePrivateSystemBus());
        m_zone = std::make_unique<FixedTimeZone>();
    }
    void cleanupTestCase() { m_zone.reset(); }

    void anOpenedFormIsNotAnOwnTask_data()
    {
        QTest::addColumn<bool>("submission");
        QTest::newRow("a notice submission opened from its notice") << true;
        QTest::newRow("an activity step opened from its event") << false;
    }

    void anOpenedFormIsNotAnOwnTask()
    {
        QFETCH(bool, submission);
        TaskCardFixture fixture;
        // An own task of each kind the lists read, to see that they still list what is theirs.
        int own = 700;
        for (const QString &kind : listKinds) {
            if (kind != TaskListKinds::newTask && kind != TaskListKinds::testsNew)
                fixture.store(storedTask(++own, kind));
        }

        QString sExecutionId;
        int standardEntityId = -1;
        if (submission) {
            sExecutionId = receiveNoticeSubmission(fixture);
            QVERIFY(!sExecutionId.isEmpty());
            invoke(&fixture.taskModel, "selectVaskTask", {sExecutionId, -1});
            invoke(&fixture.detailsModel, "onClickedExecuteNoticeTask", {QStringLiteral("K")});
        } else {
            ServerVaskReserveData reply =
                ServerVaskReserveData::fromJson(QJsonDocument::fromJson(noticeSubmissionReply()).object());
            reply.type = QStringLiteral("checkLists");
            reply.guid = QStringLiteral("ap_list1");
            sExecutionId = reply.guid;
            standardEntityId = reply.standardEntityId;
            ServerVaskEventTasksData event;
            event.activeTaskId = QStringLiteral("t1");
            event.checkLists = {reply};
            REQUIRE_WRITTEN(fixture.storage()->saveEventTaskRows(event));
            const int stepExecution = fixture.storage()->localExecutionId(reply.guid, reply.standardEntityId);
            REQUIRE_WRITTEN(
                fixture.storage()->saveVaskReserveDataList({makeVaskReserveDataByGuid(reply, stepExecution)}));
            invoke(&fixture.taskModel, "selectVaskTask", {sExecutionId, standardEntityId});
            invoke(&fixture.detailsModel, "onClickedExecuteVaskTask", {sExecutionId, standardEntityId});
        }
        const QList<TaskItem> form = fixture.taskLists.getTaskBySExecutionId(sExecutionId, standardEntityId);
        QCOMPARE(form.size(), 1);
        QCOMPARE(form.first().type, TaskListKinds::inProgress);
        QCOMPARE(form.first().taskSource, submission ? TaskSources::notices : TaskSources::vaskActivities);

        // The task lists and the map read the inspector's own tasks only; so does the planning list.
        QCOMPARE(executionIds(fixture.taskLists.getTasksByStatuses(listKinds)), (QList<int>{701, 702, 703, 704, 705}));
        QCOMPARE(executionIds(fixture.taskLists.getTasksByStatuses({TaskListKinds::inProgress})), QList<int>{702});
        QCOMPARE(executionIds(fixture.planning.getUnplannedTasks()), (QList<int>{701, 702}));
    }
};

TELVARION_TEST(PlatformFormsListingTest)
#include "PlatformFormsListingTest.moc"
