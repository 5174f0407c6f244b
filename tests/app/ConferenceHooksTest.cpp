/*
 * Checks that the conference interactor, as the composition root wires it, gets its place and
 * organization from the execution and task data, and reports back to the repository and the page
 * model. Each test builds its own root, saves the tasks it needs and then calls or signals the
 * interactor. The order matters: tasks and reserve data are saved before the chains are built, and
 * spies are attached before the event they watch.
 */
#include "RequireWritten.h"
#include "TestRegistry.h"
#include "../storage/ExecutionFixture.h"

#include "app/CompositionRoot.h"
#include "interactors/conference/DataChannelMessageParser.h"

#include <QSignalSpy>
#include <QTest>

// The conference session reaches the open execution through the hooks the composition root binds.
class ConferenceHooksTest : public QObject
{
    Q_OBJECT

private slots:
    void conferenceAsksTheOpenExecution()
    {
        CompositionRoot root;
        TaskItem task;
        task.executionId = 5;
        task.type = QStringLiteral("my");
        // The first number is the latitude and the second the longitude, as the comparisons below
        // confirm.
        task.coord = {55.75, 37.61};
        task.roomOrganization = QStringLiteral("Инспекция");
        QVERIFY(root.taskRepository()->saveTask(task));
        VKSInteractor *conference = root.vksInteractor();

        double latitude = 0;
        double longitude = 0;
        QString organization;
        // The task is saved, but no execution is open yet, so both questions are answered with
        // false.
        QVERIFY(!conference->executionCoordinate(latitude, longitude));
        QVERIFY(!conference->organizationName(organization));

        QVERIFY(root.localStorage()->saveReserveData(ExecutionFixture::twoChains()));
        // This opens execution 5. From here on the same two calls succeed, though nothing was set
        // on the conference itself.
        REQUIRE_WRITTEN(root.taskProgress()->buildFirstAnsweredChains(5));
        QVERIFY(conference->executionCoordinate(latitude, longitude));
        QCOMPARE(latitude, 55.75);
        QCOMPARE(longitude, 37.61);
        QVERIFY(conference->organizationName(organization));
        QCOMPARE(organization, QStringLiteral("Инспекция"));

        // Completion must reach the repository too: the stored task changes its type from "my" to
        // "executed".
        conference->onExecutionCompleted(5);
        QCOMPARE(root.taskRepository()->getTasksByExecutionId(5).first().type, QStringLiteral("executed"));
    }

    void aTasksConferenceMeasuresToItsOwnExecution()
    {
        CompositionRoot root;
        // Task 5's execution stays loaded while the conference of task 6, some 600 km away, is asked for.
        for (const auto &place : {qMakePair(5, QList<double>{55.75, 37.61}), qMakePair(6, QList<double>{59.93, 30.31})}) {
            TaskItem task;
            task.executionId = place.first;
            task.type = QStringLiteral("my");
            task.coord = place.second;
            QVERIFY(root.taskRepository()->saveTask(task));
        }
        QVERIFY(root.localStorage()->saveReserveData(ExecutionFixture::twoChains()));
        REQUIRE_WRITTEN(root.taskProgress()->buildFirstAnsweredChains(5));
        VKSInteractor *conference = root.vksInteractor();
        // The start signal ties the conference to task 6, which then takes precedence over the
        // loaded execution 5.
        emit conference->processStartVks(6);

        double latitude = 0;
        double longitude = 0;
        QVERIFY(conference->executionCoordinate(latitude, longitude));
        QCOMPARE(latitude, 59.93);
        QCOMPARE(longitude, 30.31);
        // The control person standing at task 6 is at the inspected object.
        QSignalSpy distance(conference, &VKSInteractor::displayDistanceToObject);
        // Both spies have to exist before the message is dispatched, as its signals are counted
        // right afterwards.
        QSignalSpy green(conference, &VKSInteractor::displayGreenGeoStatus);
        // GeoJSON puts the longitude first, so [30.31,59.93] is the same point as the task's
        // {59.93, 30.31}. The distance is therefore 0; with the pair swapped, or measured to task
        // 5, it would not be.
        conference->parser()->dispatch(R"({"type":"participant-info","participant":{"id":42,"type":"control_person",
            "deviceInfo":{"isJailBroken":false,"batteryState":"unknown","isLocationEnabled":true},
            "location":{"type":"Feature","geometry":{"type":"Point","coordinates":[30.31,59.93]},
            "properties":{"accuracy":3,"mocked":false}}}})");
        QCOMPARE(distance.count(), 1);
        QCOMPARE(distance.first().first().toInt(), 0);
        QCOMPARE(green.count(), 1);
    }

    void theConferencePageModelAnswersTheSessionsStartRequests()
    {
        CompositionRoot root;
        VKSModel *page = root.models()->vksModel();
        QSignalSpy closed(page, &VKSModel::closeVksPage);
        QSignalSpy call(page, &VKSModel::isCallActiveChanged);
        // No task of execution 99 is cached: the start ends on its error path, and no call stays.
        emit root.vksInteractor()->processStartVks(99);
        // Counted directly after the emit with no event loop in between, so the whole failed start
        // has to run within the signal call.
        QCOMPARE(closed.count(), 1);
        // The call is first announced as active and then withdrawn, which gives two changes, true
        // and then false. A page that follows the signal ends up without a call.
        QCOMPARE(call.count(), 2);
        QCOMPARE(call.at(0).at(0).toBool(), true);
        QCOMPARE(call.at(1).at(0).toBool(), false);
        QVERIFY(!page->isCallActive());
    }
};

TELVARION_TEST(ConferenceHooksTest)
#include "ConferenceHooksTest.moc"
