#include "NewerCopyFieldsScene.h"
#include "TestRegistry.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "storage/facade/LocalStorage.h"
#include "viewmodels/tasks/TaskDetailsViewModel.h"

#include <QFileInfo>
#include <QSignalSpy>

using namespace NewerCopyFields;

/**
 * A sent task opened again from its row's details page while the queue sends the correction it holds: the queue's
 * clean-up of the task's media after the send never takes the files the opening is downloading from under it.
 */
class OpeningWhileQueueSendsTest : public QObject
{
    Q_OBJECT

private slots:
    void theOpeningsDownloadsOutliveTheQueuesCleanUp_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("the photo comes") << 200 << false;
        QTest::newRow("the server fails on the photo") << 503 << false;
        QTest::newRow("the photo's connection drops") << 200 << true;
    }

    void theOpeningsDownloadsOutliveTheQueuesCleanUp()
    {
        QFETCH(int, status);
        QFETCH(bool, dropped);
        FieldsScene scene;
        // A note and a photo sent, which the server holds; the note corrected and left for the queue.
        scene.open();
        QVERIFY(scene.type(0, 100, QStringLiteral("A1"), true));
        scene.showQuestion(1);
        QVERIFY(scene.addPhoto(103));
        QVERIFY(scene.sendAndTake());
        scene.reopen();
        QVERIFY(scene.type(0, 100, QStringLiteral("A2"), true));
        QVERIFY(scene.screen->leaveExecution());
        QVERIFY(scene.fixture.root->localStorage()->setExecutionReadyToSend(scene.executionId, true));

        // The row's details page opens the task: the server's photo comes slowly.
        TestHttpServer::Reply slow;
        slow.body = MediaFiles::jpegWithExif();
        slow.status = status;
        slow.held = true;
        if (dropped)
            slow.dropAfter = 100;
        scene.fixture.server.setNextReply(QStringLiteral("GET"), scene.held.filePath(701), slow);
        TaskDetailsViewModel *details = scene.detailsPage();
        QVERIFY(details);
        QSignalSpy pushed(scene.models->globalRouter(), &GlobalRouter::push);
        scene.told.clear();
        details->onClickedExecuteButton();
        TRY_VERIFY(scene.fixture.requestCount(QStringLiteral("GET"), scene.held.filePath(701)) >= 1);

        // Meanwhile the queue sends the correction, the task not on screen yet.
        emit scene.screen->restartBackgroundSending();
        TRY_VERIFY(!scene.told.filter(QStringLiteral("(№8505) успешно отправлено")).isEmpty());
        scene.fixture.server.releaseHeld();
        const QString failed = QStringLiteral("Ошибка загрузки задачи");
        TRY_VERIFY(pushed.count() >= 1 || !scene.told.filter(failed).isEmpty());
        // The download's own failure is told as it is; the file it was writing is never taken from under it.
        QVERIFY2(scene.told.filter(QStringLiteral("на запись")).isEmpty(), qPrintable(scene.told.join(QLatin1String(" | "))));
        // A photo the server did not give keeps the task shut no more: it opens, and the words name the question
        // whose photo its page fetches again.
        QVERIFY2(scene.told.filter(failed).isEmpty(), qPrintable(scene.told.join(QLatin1String(" | "))));
        const QStringList notLoaded = scene.told.filter(QStringLiteral("Не удалось загрузить все аттачменты"));
        QCOMPARE(notLoaded.size(), status == 200 && !dropped ? 0 : 1);
        QCOMPARE(pushed.count(), 1);
        QVERIFY(!scene.models->infoConnectionsModel()->isBlockInput());

        // The photo the opening fetched is on the device (the shot sent before went with the send's clean-up, as
        // the server holds it).
        scene.showQuestion(1);
        BaseComponentViewModel *photos = scene.field(103);
        QVERIFY(photos);
        QCOMPARE(photos->property("attachmentsCount").toInt(), 1);
        const auto fetchedFiles = [&scene] {
            QStringList fetched;
            for (const QString &path :
                 scene.fixture.root->localStorage()->heldAttachmentFiles().value_or(QStringList())) {
                if (path.contains(QLatin1String("/downloads/")) && QFileInfo(path).size() > 0)
                    fetched << path;
            }
            return fetched;
        };
        TRY_COMPARE(fetchedFiles().size(), 1);
    }
};

TELVARION_TEST(OpeningWhileQueueSendsTest)

#include "OpeningWhileQueueSendsTest.moc"
