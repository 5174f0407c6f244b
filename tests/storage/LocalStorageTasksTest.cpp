/*
 * Checks how cached tasks are read through the storage facade, and what is derived from them:
 * coordinates, an organisation name and track points. Tasks are built by a fixture, saved, and
 * looked up by execution id. Lookups with output arguments return false and leave those arguments
 * untouched when there is nothing to give. The last tests cover signers, sign requests and
 * screens, where rows need others written first or come back in a set order.
 */
#include "TestRegistry.h"

#include "DatabaseFixture.h"
#include "ExecutionFixture.h"
#include "MessageCatcher.h"
#include "TaskFixture.h"

#include <QTest>

using namespace DatabaseFixture;

namespace {

// Builds a task of type "my" whose coordinates are replaced by the given pair; the rest stays as
// the fixture made it.
TaskItem cachedTask(int executionId, double coordX, double coordY)
{
    TaskItem task = taskWithChildren(executionId, QStringLiteral("my"));
    task.coord = {coordX, coordY};
    return task;
}

// Gives the activity two subjects so that a test can tell which one is used. The id differs from
// vaskId on purpose: "123" becomes "id-123", so the two cannot be mistaken for each other.
ServerActivityData activityWithSubject(const QString &vaskId, const QString &subject)
{
    ServerActivityData activity;
    activity.id = QStringLiteral("id-") + vaskId;
    activity.vaskId = vaskId;
    activity.subjects = {ServerSubjectData(subject, boost::none, boost::none, boost::none),
                         ServerSubjectData(QStringLiteral("second"), boost::none, boost::none, boost::none)};
    return activity;
}

} // namespace

class LocalStorageTasksTest : public QObject
{
    Q_OBJECT

private:
    ExecutionFixture::Facade m_facade;
    // Refers into m_facade, which therefore has to be declared first.
    LocalStorage &m_storage = m_facade.storage;

private slots:
    void init() { freshDatabase(); }

    void taskIsReadBackWithItsStoredChildren()
    {
        TaskItem task = taskWithChildren(5, QStringLiteral("my"));
        QVERIFY(m_storage.saveTask(task));

        const boost::optional<TaskItem> found = m_storage.findTaskItem(5);
        QVERIFY(found);
        QCOMPARE(found->name, QStringLiteral("task 5"));
        QCOMPARE(found->measures.size(), 2);
        QCOMPARE(found->dimensions.size(), 1);
        QCOMPARE(found->location, task.location);
        QCOMPARE(found->polygon, task.polygon);
        QCOMPARE(found->vksMeetingRequest.id, 55);
        QCOMPARE(found->acceptanceData.files.size(), 1);
        QCOMPARE(found->acceptanceData.files.first().url, QStringLiteral("https://h/v.mp4"));
        QCOMPARE(m_storage.getTaskItem(5).name, found->name);

        // Saves the copy that was read back, under another type. The execution id is unchanged, so
        // reading task 5 again shows the new type.
        QVERIFY(m_storage.saveTaskAs(*found, QStringLiteral("in_progress")));
        QCOMPARE(m_storage.getTaskItem(5).type, QStringLiteral("in_progress"));
    }

    void taskNotCachedGivesNothingAndLeavesOutputsAlone()
    {
        MessageCatcher catcher;
        // A missing task is an empty optional here, while getTaskItem gives a default TaskItem, so
        // a caller that must know whether the task exists needs findTaskItem.
        QVERIFY(!m_storage.findTaskItem(9));
        QCOMPARE(m_storage.getTaskItem(9).executionId, TaskItem().executionId);
        QVERIFY(m_storage.getTaskItem(9).name.isEmpty());
        // Unequal and non-zero start values, so that a reset to 0 or a swapped write would be
        // noticed.
        double latitude = -1, longitude = -2;
        QVERIFY(!m_storage.getTaskCoordinates(9, latitude, longitude));
        QCOMPARE(latitude, -1.0);
        QCOMPARE(longitude, -2.0);
        QString name = QStringLiteral("kept");
        QVERIFY(!m_storage.getOrganizationName(9, name));
        QCOMPARE(name, QStringLiteral("kept"));
        QVERIFY(catcher.contains(QStringLiteral("Отсутствует название организации 9")));
    }

    void coordinatesNeedBothValuesAboveZero_data()
    {
        QTest::addColumn<double>("coordX");
        QTest::addColumn<double>("coordY");
        QTest::addColumn<bool>("found");
        QTest::newRow("both") << 55.7 << 37.6 << true;
        // One unusable value makes the whole pair count as missing: 55.7 with 0.0 gives false, and
        // the good 55.7 is not handed out either.
        QTest::newRow("second is 0") << 55.7 << 0.0 << false;
        QTest::newRow("first is negative") << -55.7 << 37.6 << false;
    }

    void coordinatesNeedBothValuesAboveZero()
    {
        QFETCH(double, coordX);
        QFETCH(double, coordY);
        QFETCH(bool, found);
        QVERIFY(m_storage.saveTask(cachedTask(5, coordX, coordY)));
        double latitude = 0, longitude = 0;
        MessageCatcher catcher;
        QCOMPARE(m_storage.getTaskCoordinates(5, latitude, longitude), found);
        // On failure both outputs keep the 0 they started with; on success the first coordinate is
        // the latitude and the second the longitude.
        QCOMPARE(latitude, found ? coordX : 0.0);
        QCOMPARE(longitude, found ? coordY : 0.0);
        // The warning appears exactly when the coordinates are missing, so a successful lookup
        // must not log it.
        QCOMPARE(catcher.contains(QStringLiteral("Отсутствуют координаты задания 5")), !found);
    }

    void organisationComesFromTheTaskOrItsActivity()
    {
        QList<ServerActivityData> activities = {activityWithSubject(QStringLiteral("123"), QStringLiteral("Subject")),
                                                activityWithSubject(QStringLiteral("124"), QStringLiteral("Other"))};
        QVERIFY(m_facade.database.taskDao()->saveActivities(3, activities));
        // Has both sources: its own room organisation, and activity 124 through the "124_1" id.
        // The task's own name must win over the subject "Other".
        TaskItem own = cachedTask(5, 1, 1);
        own.roomOrganization = QStringLiteral("Room organisation");
        own.sExecutionId = QStringLiteral("124_1");
        // Has no room organisation set here, so the name comes from the activity. The part of
        // "123_45" before the underscore matches vaskId "123", and the first of its two subjects
        // is taken.
        TaskItem step = cachedTask(6, 1, 1);
        step.sExecutionId = QStringLiteral("123_45");
        // No activity has vaskId "999", so this lookup fails, and name still holds "Subject" from
        // the call before it.
        TaskItem lone = cachedTask(7, 1, 1);
        lone.sExecutionId = QStringLiteral("999_1");
        for (const TaskItem &task : {own, step, lone})
            QVERIFY(m_storage.saveTask(task));

        QString name;
        QVERIFY(m_storage.getOrganizationName(5, name));
        QCOMPARE(name, QStringLiteral("Room organisation"));
        QVERIFY(m_storage.getOrganizationName(6, name));
        QCOMPARE(name, QStringLiteral("Subject"));
        QVERIFY(!m_storage.getOrganizationName(7, name));
        QCOMPARE(name, QStringLiteral("Subject"));
    }

    void tasksOfATypeAreTheCachedOnes()
    {
        QVERIFY(m_storage.saveTask(taskWithChildren(5, QStringLiteral("in_progress"))));
        QVERIFY(m_storage.saveTask(taskWithChildren(6, QStringLiteral("my"))));
        QVERIFY(m_storage.saveTask(taskWithChildren(7, QStringLiteral("in_progress"))));
        QList<int> ids;
        for (const TaskItem &task : m_storage.getTasksOfType(QStringLiteral("in_progress")))
            ids.append(task.executionId);
        // The order in which the tasks come back is not part of the check, so the ids are sorted
        // before they are compared.
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids, (QList<int>{5, 7}));
        QVERIFY(m_storage.getTasksOfType(QStringLiteral("executed")).isEmpty());
    }

    void routeBecomesPointsOfTheExecution()
    {
        QVERIFY(m_storage.saveTask(taskWithChildren(5, QStringLiteral("my"))));
        // A second task, so that points taken from another execution would show in the count
        // below.
        QVERIFY(m_storage.saveTask(taskWithChildren(6, QStringLiteral("my"))));
        const qint64 before = QDateTime::currentMSecsSinceEpoch() / 1000;
        const QList<TrackPoint> points =
            m_storage.getTaskTrackPoints(ComponentIdItem(11, 2, 3, 4, 5, QStringLiteral("s")));
        QCOMPARE(points.size(), 3);
        QCOMPARE(points.at(1).latitude, 55.2);
        QCOMPARE(points.at(1).longitude, 37.2);
        // The points keep only the execution id of the key they were asked for: component 11, the
        // values 2, 3 and 4 and the string "s" are all dropped, and 5 remains.
        QCOMPARE(points.at(1).key, ComponentIdItem(0, 0, 0, 0, 5, QString()));
        QVERIFY(points.at(1).time >= before);
        // Execution 8 has no cached task, which gives an empty list.
        QVERIFY(m_storage.getTaskTrackPoints(ComponentIdItem(11, 2, 3, 4, 8, QString())).isEmpty());
    }

    void signerAndSignRequestAreWrittenOnAFreshDatabase()
    {
        // Both rows refer to the execution and its answer; the activity tables are made on the way.
        QVERIFY(m_storage.saveReserveData(ExecutionFixture::twoChains(5)));
        AnsweredComponentData answer;
        // These ids have to agree with the sign request further down, which names the same
        // component 11, chain 1, question 101 and execution 5.
        answer.id = 11;
        answer.chainId = 1;
        answer.questionId = 101;
        answer.executionId = 5;
        answer.uuid = QStringLiteral("u");
        QVERIFY(m_storage.saveAnsweredComponents({answer}));
        // Dropping the tables makes sure that the writes below start without them; IF EXISTS lets
        // the test run whether or not they were made earlier.
        QVERIFY(exec(QStringLiteral("DROP TABLE IF EXISTS activitydbitem")));
        QVERIFY(exec(QStringLiteral("DROP TABLE IF EXISTS mediafiledbitem")));

        DocumentSignerDbItem signer;
        signer.docSeries = 4510;
        signer.docNumber = 123456;
        signer.fullName = QStringLiteral("Signer");
        signer.executionId = 5;
        QVERIFY(m_storage.addDocumentSigner(signer));
        QCOMPARE(m_storage.getDocumentSigners(5, QString()).size(), 1);

        SignRequestDbItem request;
        request.id = 30;
        request.status = QStringLiteral("in_process");
        request.executionId = 5;
        request.componentId = 11;
        request.chainId = 1;
        request.questionId = 101;
        request.answeredPosition = 0;
        QVERIFY(m_storage.addSignRequest(request));
        // The key takes component, chain, answered position, question and execution in that order,
        // so the position 0 stands between chain 1 and question 101.
        QCOMPARE(m_storage.getSignRequests(ComponentIdItem(11, 1, 0, 101, 5, QString())).size(), 1);
    }

    void screensComeBackInIdOrder()
    {
        const ScreenData tasks(2, QStringLiteral("tasks"), QStringLiteral("d"), QStringLiteral("Tasks"),
                               QStringLiteral("mobile"));
        const ScreenData map(1, QStringLiteral("map"), QString(), QStringLiteral("Map"), QStringLiteral("mobile"));
        // Saved with id 2 ahead of id 1, so that merely keeping the order of insertion would fail
        // the comparison.
        QVERIFY(m_storage.saveScreens({tasks, map}));
        QCOMPARE(m_storage.getScreens(), (QList<ScreenData>{map, tasks}));
    }
};

TELVARION_TEST(LocalStorageTasksTest)
#include "LocalStorageTasksTest.moc"
