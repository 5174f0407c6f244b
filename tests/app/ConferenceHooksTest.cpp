#include "TestRegistry.h"
#include "../storage/ExecutionFixture.h"

#include "app/CompositionRoot.h"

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
        task.coord = {55.75, 37.61};
        task.roomOrganization = QStringLiteral("Инспекция");
        root.taskRepository()->saveTask(task);
        VKSInteractor *conference = root.vksInteractor();

        double latitude = 0;
        double longitude = 0;
        QString organization;
        QVERIFY(!conference->executionCoordinate(latitude, longitude));
        QVERIFY(!conference->organizationName(organization));

        root.localStorage()->saveReserveData(ExecutionFixture::twoChains());
        root.taskProgress()->buildFirstAnsweredChains(5);
        QVERIFY(conference->executionCoordinate(latitude, longitude));
        QCOMPARE(latitude, 55.75);
        QCOMPARE(longitude, 37.61);
        QVERIFY(conference->organizationName(organization));
        QCOMPARE(organization, QStringLiteral("Инспекция"));

        conference->onExecutionCompleted(5);
        QCOMPARE(root.taskRepository()->getTasksByExecutionId(5).first().type, QStringLiteral("executed"));
    }

    void theConferencePageModelAnswersTheSessionsStartRequests()
    {
        CompositionRoot root;
        VKSModel *page = root.models()->vksModel();
        QSignalSpy closed(page, &VKSModel::closeVksPage);
        QSignalSpy call(page, &VKSModel::isCallActiveChanged);
        // No task of execution 99 is cached: the start ends on its error path, and no call stays.
        emit root.vksInteractor()->processStartVks(99);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(call.count(), 2);
        QCOMPARE(call.at(0).at(0).toBool(), true);
        QCOMPARE(call.at(1).at(0).toBool(), false);
        QVERIFY(!page->isCallActive());
    }
};

TELVARION_TEST(ConferenceHooksTest)
#include "ConferenceHooksTest.moc"
