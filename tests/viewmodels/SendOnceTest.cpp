#include "EventWait.h"
#include "FakeDBusService.h"
#include "SendingFixture.h"
#include "TestRegistry.h"

#include "storage/database/UnsentExecutions.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString kChangedWhileSent = QStringLiteral("изменилось во время отправки");
const QString kRefusedWhileSending = QStringLiteral("Задание уже отправляется. Результат отправки будет показан");
const QString kImagesPath = QStringLiteral("/api/v1/executions/5/images");

/** The execution's road: own task 5 by the screen's Send, or an activity's step by its own Send. */
enum Road { Screen, Activity };

/** What the inspector does while the first send is on its way. */
enum During { SendAgain, OpenAgain };

} // namespace

/**
 * One send of an execution at a time from any road: a Send pressed again while the answers or the files of an
 * earlier press are on their way is refused with words and posts nothing, and what the page writes meanwhile that
 * only derives from what is stored (the rebuild of an opening) does not make the first reply look changed.
 */
class SendOnceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aSendUnderWayIsTheOnlyOne_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<bool>("duringUpload");
        QTest::addColumn<int>("during");
        QTest::newRow("the screen's Send pressed again during the answers") << int(Screen) << false << int(SendAgain);
        QTest::newRow("the screen's Send pressed again during the upload") << int(Screen) << true << int(SendAgain);
        QTest::newRow("an activity's Send pressed again during the answers") << int(Activity) << false << int(SendAgain);
        QTest::newRow("the task opened again during the answers") << int(Screen) << false << int(OpenAgain);
        QTest::newRow("the activity opened again during the answers") << int(Activity) << false << int(OpenAgain);
    }

    void aSendUnderWayIsTheOnlyOne()
    {
        QFETCH(int, road);
        QFETCH(bool, duringUpload);
        QFETCH(int, during);
        SendingFixture fixture;
        int executionId = 5;
        QString path = answersPath(5);
        QString method = kPost;
        boost::optional<ServerVaskReserveData> reply;
        if (road == Screen) {
            fixture.openOwnTask();
            QVERIFY(fixture.answer(1, 0, 10, 110, QStringLiteral("first")));
        } else {
            reply = fixture.activityReply(QStringLiteral("document"), QStringLiteral("t1@@form"));
            QVERIFY(reply);
            executionId = ActivityStep::storeAndOpen(fixture, fixture.model, *reply);
            path = ActivityStep::kStepPath;
            method = QStringLiteral("PUT");
        }
        TestHttpServer::Reply accepted;
        accepted.body = road == Screen ? kAccepted : QByteArray(R"({"appeal_id":"ap"})");
        accepted.held = !duringUpload;
        fixture.server().setReply(method, path, accepted);
        if (duringUpload) {
            fixture.addPhoto();
            fixture.acceptPhotos(5, 0, true);
        }
        const auto send = [&] {
            if (road == Screen)
                fixture.model.sendAnswers();
            else
                fixture.model.sendSeparateVaskTaskAnswers(executionId, reply->guid, false, reply->standardEntityId);
        };
        QSignalSpy sent(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);

        send();
        // The first send is on its way, held by the server.
        if (duringUpload)
            TRY_COMPARE(fixture.server().requests(kPost, kImagesPath).size(), 1);
        else
            TRY_COMPARE(fixture.server().requests(method, path).size(), 1);
        if (during == SendAgain) {
            send();
        } else if (road == Screen) {
            fixture.model.loadDataAndBuildChains(executionId, QStringLiteral("my"));
        } else {
            fixture.model.loadVaskDataAndBuildChains(executionId, reply->guid, QStringLiteral("my"),
                                                     reply->standardEntityId);
        }
        fixture.server().releaseHeld();
        TRY_COMPARE(sent.count(), 1);
        // The refused press posted nothing, then or later: it kept nothing that sends.
        QCOMPARE(fixture.server().requests(method, path).size(), 1);
        QCOMPARE(fixture.server().requests(kPost, kImagesPath).size(), duringUpload ? 1 : 0);
        // Nothing changed while the answers went: the page says so, and nothing is left for the queue.
        QCOMPARE(fixture.shown(kChangedWhileSent), 0);
        if (road == Screen)
            QCOMPARE(fixture.shown(QStringLiteral("Данные успешно отправлены")), 1);
        QVERIFY(fixture.storage()->getExecutionsReadyToSend().isEmpty());
        QVERIFY(!UnsentExecutions::holdsUnsent(executionId));
        // The second press was told why nothing happened.
        QCOMPARE(fixture.shown(kRefusedWhileSending), during == SendAgain ? 1 : 0);
    }

    void aSendIsTakenAgainOnceTheFirstEnded()
    {
        SendingFixture fixture;
        fixture.openOwnTask();
        QVERIFY(fixture.answer(1, 0, 10, 110, QStringLiteral("first")));
        fixture.server().setNextReply(kPost, answersPath(5), TestHttpServer::Reply{503, {}, "{}"});
        fixture.accept(5);
        QSignalSpy sent(&fixture.model, &TaskProgressViewModel::sendAnswersIsSuccess);
        fixture.model.sendAnswers();
        TRY_COMPARE(fixture.shown(QStringLiteral("Возникла ошибка при отправке задачи")), 1);
        // The failed send is over: the next press goes.
        fixture.model.sendAnswers();
        TRY_COMPARE(sent.count(), 1);
        QCOMPARE(fixture.shown(kRefusedWhileSending), 0);
        QCOMPARE(fixture.server().requests(kPost, answersPath(5)).size(), 2);
    }
};

TELVARION_TEST(SendOnceTest)

#include "SendOnceTest.moc"
