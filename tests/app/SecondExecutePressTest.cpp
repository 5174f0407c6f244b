#include "NewerCopyFieldsScene.h"
#include "TestRegistry.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "viewmodels/tasks/TaskDetailsViewModel.h"

#include <QSignalSpy>

using namespace NewerCopyFields;

/**
 * Execute pressed again on a task's details page while the first press still fetches the task's files: the first
 * opening goes on and opens the task, so the second press tells no failure, only that the opening is under way.
 */
class SecondExecutePressTest : public QObject
{
    Q_OBJECT

private slots:
    void aSecondPressWhileTheTaskOpensTellsNoFailure()
    {
        FieldsScene scene;
        // A photo sent, which the server holds: the next opening from the list fetches it.
        scene.open();
        scene.showQuestion(1);
        QVERIFY(scene.addPhoto(103));
        QVERIFY(scene.sendAndTake());
        scene.reopen();
        QVERIFY(scene.screen->leaveExecution());

        TestHttpServer::Reply slow;
        slow.body = MediaFiles::jpegWithExif();
        slow.held = true;
        scene.fixture.server.setNextReply(QStringLiteral("GET"), scene.held.filePath(701), slow);
        TaskDetailsViewModel *details = scene.detailsPage();
        QVERIFY(details);
        QSignalSpy pushed(scene.models->globalRouter(), &GlobalRouter::push);
        details->onClickedExecuteButton();
        TRY_VERIFY(scene.fixture.requestCount(QStringLiteral("GET"), scene.held.filePath(701)) >= 1);

        scene.told.clear();
        details->onClickedExecuteButton();
        QCOMPARE(scene.told, QStringList{TaskDetailsViewModel::openingUnderWayText()});
        QCOMPARE(pushed.count(), 0);

        // The first press's opening ends as it would have alone: the task opens, with no word of a failure.
        scene.fixture.server.releaseHeld();
        TRY_COMPARE(pushed.count(), 1);
        QVERIFY2(scene.told.filter(QStringLiteral("Ошибка")).isEmpty(), qPrintable(scene.told.join(QLatin1String(" | "))));
        QCOMPARE(scene.told, QStringList{TaskDetailsViewModel::openingUnderWayText()});
        QVERIFY(!scene.models->infoConnectionsModel()->isBlockInput());
        QCOMPARE(scene.screen->executionId(), scene.executionId);
    }
};

TELVARION_TEST(SecondExecutePressTest)

#include "SecondExecutePressTest.moc"
