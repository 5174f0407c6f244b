/*
 * Drives a NotificationsController from both ends: pushes enter through the push client's D-Bus
 * object, and a fake notification service receives the resulting notifications and can send back
 * taps. In between, the tests look at the notification repository, the settings store, the
 * requests reaching the fixture's HTTP server and the router's signals. The id the notification
 * service returns ties a shown notification to its stored record, so a tap can be sent only after
 * that record exists. Replies and requests arrive through the event loop, hence the TRY_ checks.
 * Other cases cover running without a view, an absent or silent service, and the application id
 * file.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "FakeNotificationService.h"
#include "MessageCatcher.h"
#include "RootFixture.h"
#include "TestRegistry.h"

#include "app/ControlService.h"
#include "app/NotificationsController.h"
#include "platform/push/Client.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Requests to this path are how the tests see that a push made the program reload its history.
const QString kHistoryPath = QStringLiteral("/api/v1/actor/notifications");

/** Calls the push client stand-in over the session bus, as a test or a developer reaches it. */
QDBusMessage callPushClient(const QString &method, const QVariantList &arguments)
{
    // The destination is this connection's own unique name, so the process calls an object it has
    // registered itself. The call blocks until the handler has answered, which is why some tests
    // can check the effects directly afterwards.
    QDBusMessage call = QDBusMessage::createMethodCall(QDBusConnection::sessionBus().baseService(),
                                                       Aurora::PushNotifications::Client::objectPath(),
                                                       Aurora::PushNotifications::Client::interfaceName(), method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call);
}

// deliverPushes takes its batch as one string holding a JSON array, in the order of the list.
QString pushesJson(const QList<QJsonObject> &pushes)
{
    QJsonArray array;
    for (const QJsonObject &push : pushes)
        array.append(push);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The payload travels as a string inside the push, not as a nested object, so a test can also send
// one that isn't JSON at all.
QJsonObject push(const QByteArray &data, const QString &title, const QString &message)
{
    return {{"data", QString::fromUtf8(data)}, {"title", title}, {"message", message}};
}

// For tests that don't care about the application id: the controller then falls back to its "not
// set" text, as theApplicationIdComesFromItsFile checks.
QString missingFile()
{
    return QStringLiteral("/nonexistent/applicationid");
}

} // namespace

// Pushes from the push client to system notifications, stored records and the screens a tap opens.
class PushNotificationsTest : public QObject
{
    Q_OBJECT

private slots:
    void showsStoresAndReloadsForEveryPushButActions()
    {
        FakeNotificationService service;
        QVERIFY(service.isServing());
        // Declared before the controller, as is the view, because the controller holds plain
        // pointers to both and must be destroyed first.
        RootFixture fixture;
        QQuickView view;
        fixture.root->setupView(&view);
        NotificationsController controller(nullptr, {}, fixture.root.get(), &view, missingFile());
        // Requests already received must not count, so the test compares with this number rather
        // than with zero.
        const int historyBefore = fixture.requestCount("GET", kHistoryPath);

        // Four pushes in one call, of which the second has mtype "action" and must stay invisible.
        // The third has unreadable data but still a title and a message, which is enough to show
        // it.
        const QDBusMessage reply = callPushClient(
            QStringLiteral("deliverPushes"),
            {pushesJson({push(R"({"execution_id":"7","name":"первый"})", "Задача 7", "Назначена"),
                         push(R"({"mtype":"action","execution_id":"8"})", "Служебное", "не показывать"),
                         push("not json", "Без данных", "Текст"),
                         push(R"({"appeal_id":"A-1","activity_type_id":"3"})", "Обращение", "Новое")})});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);

        TRY_COMPARE(service.calls().size(), 3);
        const QList<NotifyCall> calls = service.calls();
        const QStringList titles{"Задача 7", "Без данных", "Обращение"};
        const QStringList bodies{"Назначена", "Текст", "Новое"};
        for (int i = 0; i < calls.size(); ++i) {
            QCOMPARE(calls.at(i).appName, QStringLiteral("Телварион"));
            QCOMPARE(calls.at(i).summary, titles.at(i));
            QCOMPARE(calls.at(i).body, bodies.at(i));
            // By the notification standard a resident notification stays after its action is
            // invoked, so the program has to close it itself; aTapOpensWhatThePushNames checks
            // that it does.
            QCOMPARE(calls.at(i).hints.value(QStringLiteral("resident")), QVariant(true));
            // Actions are a flat list of key and label pairs; the key "default" is the one a tap
            // on the notification itself invokes.
            QCOMPARE(calls.at(i).actions, QStringList({"default", "Open app"}));
        }
        TRY_COMPARE(fixture.requestCount("GET", kHistoryPath), historyBefore + 3);
        // The action push asks for no reload of its own, however late.
        QTest::qWait(100);
        QCOMPARE(fixture.requestCount("GET", kHistoryPath), historyBefore + 3);

        // Keyed by the ids the notification service gave, with the push's title and message.
        TRY_COMPARE(fixture.root->notificationRepository()->getNotificationsByIds({100, 101, 102, 103}).size(), 3);
        // The fake service numbers from 100, so three shown pushes take 100 to 102. Asking for 103
        // too would reveal a fourth record.
        const QList<NotificationItem> stored =
            fixture.root->notificationRepository()->getNotificationsByIds({100, 101, 102, 103});
        // The map sorts by id, so the checks don't depend on the order in which the repository
        // returns records.
        QMap<int, NotificationItem> byId;
        for (const NotificationItem &item : stored)
            byId.insert(item.id, item);
        QCOMPARE(byId.keys(), QList<int>({100, 101, 102}));
        QCOMPARE(byId.value(100).executionId, 7);
        QCOMPARE(byId.value(100).title, QStringLiteral("Задача 7"));
        // Data that can't be parsed names no task, which is recorded as -1.
        QCOMPARE(byId.value(101).executionId, -1);
        QCOMPARE(byId.value(101).body, QStringLiteral("Текст"));
        QVERIFY(byId.value(102).isActivityNotification());
    }

    // An empty expectedRequest or expectedPage means that the row makes no check of that kind, not
    // that nothing may happen. Only the full-height row also checks for absence.
    void aTapOpensWhatThePushNames_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("fullHeightPage");
        QTest::addColumn<bool>("localTask");
        QTest::addColumn<QString>("expectedRequest");
        QTest::addColumn<QString>("expectedPage");

        const QString byId = QStringLiteral("/api/v1/actor/executions/42");
        // The task number is accepted under "id" here and under "execution_id" in the local cache
        // row.
        QTest::newRow("task without a local copy") << R"({"id":"42"})" << false << false << byId << QString();
        QTest::newRow("full-height page open") << R"({"id":"42"})" << true << false << QString() << QString();
        // With the task already saved locally the tap leads straight to its page, so the row
        // expects a router push instead of a request.
        QTest::newRow("task in the local cache") << R"({"execution_id":"42"})" << false << true << QString()
                                                 << QStringLiteral("TASK_DETAILS");
        // The appeal wins over the task: both are named, yet the request is built from activity
        // type 3 and appeal A-1, not from 42.
        QTest::newRow("activity") << R"({"appeal_id":"A-1","activity_type_id":"3","execution_id":"42"})" << false
                                  << false << QStringLiteral("/api/v1/actor/activity_type/3/appeals/A-1")
                                  << QString();
        // An activity type of -1 counts as none, so the appeal is passed over and task 42 is
        // requested.
        QTest::newRow("appeal without an activity type")
            << R"({"appeal_id":"A-1","activity_type_id":"-1","execution_id":"42"})" << false << false << byId
            << QString();
        QTest::newRow("notice submission") << R"({"notice_key":"N1","submission_id":"S1","execution_id":"42"})"
                                           << false << false << QStringLiteral("/api/v3/notices/N1/submissions/S1")
                                           << QString();
    }

    void aTapOpensWhatThePushNames()
    {
        QFETCH(QString, data);
        QFETCH(bool, fullHeightPage);
        QFETCH(bool, localTask);
        QFETCH(QString, expectedRequest);
        QFETCH(QString, expectedPage);

        FakeNotificationService service;
        RootFixture fixture;
        // Saved before the tap, since the choice between the local page and a request depends on
        // it.
        if (localTask)
            fixture.saveOwnTask(42);
        QQuickView view;
        fixture.root->setupView(&view);
        // The property belongs to the QML root object, which the view has only after setupView.
        view.rootObject()->setProperty("currentPageFullHeight", fullHeightPage);
        NotificationsController controller(nullptr, {}, fixture.root.get(), &view, missingFile());
        // The notification's action wakes the program through its own service, as on the phone.
        QObject application;
        auto *control = new ControlService(&application);
        connect(control, &ControlService::showGui, &controller, &NotificationsController::showGui);
        // Records pages requested from the router; the first argument of a signal is the page
        // name.
        QSignalSpy pages(fixture.root->globalRouter(), &GlobalRouter::push);
        // Compares by prefix, so a query string after the path doesn't matter.
        const auto requested = [&fixture](const QString &prefix) {
            for (const TestHttpServer::Request &request : fixture.server.requests()) {
                if (request.path.startsWith(prefix))
                    return true;
            }
            return false;
        };

        callPushClient(QStringLiteral("deliverPush"), {data, "Задача", "Откройте"});
        TRY_COMPARE(service.calls().size(), 1);
        // The tap is looked up by id in the repository. Sent before the record is stored, it would
        // open nothing, as in the test with an unstored notification.
        TRY_COMPARE(fixture.root->notificationRepository()->getNotificationsByIds({100}).size(), 1);

        service.invokeAction(100, QStringLiteral("default"));
        // Consumed in every case, and the tapped notification is taken off the screen.
        TRY_VERIFY(fixture.root->notificationRepository()->getNotificationsByIds({100}).isEmpty());
        TRY_COMPARE(service.closed(), QList<uint>({100}));
        if (!expectedRequest.isEmpty())
            TRY_VERIFY2(requested(expectedRequest), qPrintable(expectedRequest));
        // Not waited for: the page must have been pushed by the time the notification is closed.
        // value(0) yields an empty string if no signal came, so the comparison fails instead of
        // reading past the end.
        if (!expectedPage.isEmpty())
            QCOMPARE(pages.value(0).value(0).toString(), expectedPage);
        // Nothing signals that a request will not come, so the test allows 200 ms for a late one
        // before checking that the open page was left alone.
        if (fullHeightPage) {
            QTest::qWait(200);
            QVERIFY(!requested(QStringLiteral("/api/v1/actor/executions/42")));
            QCOMPARE(pages.count(), 0);
        }
    }

    void aTapOnAnUnstoredNotificationOnlyBringsTheViewForward()
    {
        FakeNotificationService service;
        RootFixture fixture;
        QQuickView view;
        fixture.root->setupView(&view);
        // The /no-gui switch keeps the view hidden at the start, so its later visibility can only
        // come from showGui.
        NotificationsController controller(nullptr, {QStringLiteral("/no-gui")}, fixture.root.get(), &view,
                                           missingFile());
        QVERIFY(!view.isVisible());
        QSignalSpy pages(fixture.root->globalRouter(), &GlobalRouter::push);
        // No record has id 555. The call goes straight to the controller, as no notification was
        // ever published here.
        controller.actionInvoked(555, QStringLiteral("default"));
        controller.showGui();
        QVERIFY(view.isVisible());
        QCOMPARE(pages.count(), 0);
    }

    void aRegistrationIdIsStoredEveryTimeButNeverLogged()
    {
        RootFixture fixture;
        QQuickView view;
        fixture.root->setupView(&view);
        NotificationsController controller(nullptr, {}, fixture.root.get(), &view, missingFile());
        QSignalSpy changes(&controller, &NotificationsController::registrationIdChanged);
        MessageCatcher catcher;

        callPushClient(QStringLiteral("deliverRegistrationId"), {QStringLiteral("abc")});
        QCOMPARE(fixture.root->settingsStore()->pushToken(), QByteArray("abc"));
        // Replaces the stored token behind the controller's back. The second delivery of "abc"
        // must write it again although the controller already knows that id.
        REQUIRE_WRITTEN(fixture.root->settingsStore()->setPushToken("other"));
        callPushClient(QStringLiteral("deliverRegistrationId"), {QStringLiteral("abc")});
        QCOMPARE(fixture.root->settingsStore()->pushToken(), QByteArray("abc"));

        // Two deliveries, one signal: the second id equals the first, so storing is repeated but
        // the change is not announced again.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().toString(), QStringLiteral("abc"));
        QCOMPARE(controller.registrationId(), QStringLiteral("abc"));
        // The log must mention that an id arrived, which also proves that the catcher was
        // listening; otherwise the next check would pass on an empty log.
        QVERIFY(catcher.contains(QStringLiteral("registrationId")));
        QVERIFY(!catcher.contains(QStringLiteral("abc")));
    }

    void startedWithoutGuiStillHandlesPushesAndShowsLater()
    {
        FakeNotificationService service;
        RootFixture fixture;
        // Emptied first, so that the id found at the end must have been made during this test.
        REQUIRE_WRITTEN(fixture.root->settingsStore()->setUniqueDeviceId(QByteArray()));
        // No view is passed in; the controller creates its own when showGui is called.
        NotificationsController controller(nullptr, {QStringLiteral("/no-gui")}, fixture.root.get(), nullptr,
                                           missingFile());
        QVERIFY(!controller.view());

        callPushClient(QStringLiteral("deliverPush"), {QStringLiteral(R"({"execution_id":"5"})"), "Т", "С"});
        TRY_COMPARE(service.calls().size(), 1);
        TRY_COMPARE(fixture.root->notificationRepository()->getNotificationsByIds({100}).size(), 1);

        // Started only now, so that it counts page loads caused by showGui. Exactly one is
        // expected: none would mean an empty window, two a page loaded twice.
        MessageCatcher log;
        controller.showGui();
        QVERIFY(controller.view());
        QVERIFY(controller.view()->isVisible());
        QCOMPARE(controller.view()->status(), QQuickView::Ready);
        int loads = 0;
        for (const MessageCatcher::Message &message : log.messages())
            loads += message.text.contains(QStringLiteral("Main page loaded")) ? 1 : 0;
        QCOMPARE(loads, 1);
        QVERIFY(!fixture.root->settingsStore()->uniqueDeviceId().isEmpty());
    }

    void aPushThatCannotBeShownIsNotStored()
    {
        // No notification service on the bus.
        RootFixture fixture;
        NotificationsController controller(nullptr, {QStringLiteral("/no-gui")}, fixture.root.get(), nullptr,
                                           missingFile());
        const int historyBefore = fixture.requestCount("GET", kHistoryPath);
        MessageCatcher catcher;
        callPushClient(QStringLiteral("deliverPush"), {QStringLiteral(R"({"execution_id":"5"})"), "Т", "С"});
        TRY_VERIFY(catcher.contains(QStringLiteral("Could not publish the notification")));
        // The notification standard never gives out id 0, so a record under it could only come
        // from a call that failed.
        QVERIFY(fixture.root->notificationRepository()->getNotificationsByIds({0}).isEmpty());
        // The reload doesn't depend on the notification being shown: the history is fetched even
        // though publishing failed.
        TRY_COMPARE(fixture.requestCount("GET", kHistoryPath), historyBefore + 1);
    }

    void aNotificationServiceThatHangsHoldsUpNeitherTheStartNorAPush_data()
    {
        QTest::addColumn<bool>("answersLate");
        QTest::newRow("answers late") << true;
        QTest::newRow("never answers") << false;
    }

    void aNotificationServiceThatHangsHoldsUpNeitherTheStartNorAPush()
    {
        QFETCH(bool, answersLate);
        auto service = std::make_unique<FakeNotificationService>();
        QVERIFY(service->isServing());
        // Set before the controller exists, so that calls made during its construction are held as
        // well.
        service->holdReplies();
        RootFixture fixture;
        const int historyBefore = fixture.requestCount("GET", kHistoryPath);

        NotificationsController controller(nullptr, {QStringLiteral("/no-gui")}, fixture.root.get(), nullptr,
                                           missingFile());
        {
            MessageCatcher early;
            callPushClient(QStringLiteral("deliverPush"), {QStringLiteral(R"({"execution_id":"5"})"), "Т", "С"});
            // Back while the service holds the answer: a start or a push that waited for it would have
            // come back only with its time-out's failure.
            QVERIFY(!early.contains(QStringLiteral("Could not publish the notification")));
        }
        // The service has received the call but not answered it, so there is no id yet and the
        // repository check below must find nothing.
        TRY_COMPARE(service->notifyCount(), 1);
        // The screen goes on meanwhile: the history reload asked for by the push goes out.
        TRY_COMPARE(fixture.requestCount("GET", kHistoryPath), historyBefore + 1);
        QVERIFY(fixture.root->notificationRepository()->getNotificationsByIds({100}).isEmpty());

        if (answersLate) {
            service->releaseReplies();
            // Shown after all, and on record under the service's id, so that a tap on it opens the task.
            TRY_COMPARE(fixture.root->notificationRepository()->getNotificationsByIds({100}).size(), 1);
            QCOMPARE(fixture.root->notificationRepository()->getNotificationsByIds({100}).first().executionId, 5);
            QCOMPARE(service->calls().size(), 1);
            QCOMPARE(service->calls().first().summary, QStringLiteral("Т"));
            return;
        }
        // Listening has to begin before the service goes away, since its destruction is what makes
        // the pending call fail and the message appear.
        MessageCatcher catcher;
        service.reset();
        TRY_VERIFY(catcher.contains(QStringLiteral("Could not publish the notification")));
        QVERIFY(fixture.root->notificationRepository()->getNotificationsByIds({100}).isEmpty());
    }

    void anInactivePushClientEndsOnlyAProgramWithoutView_data()
    {
        QTest::addColumn<bool>("withView");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no view") << false << 0;
        QTest::newRow("view") << true << 7;
    }

    // The exit code tells who ended the event loop: 0 is the controller's quit after the client
    // became inactive, 7 the timer's, reached only if the program kept running.
    void anInactivePushClientEndsOnlyAProgramWithoutView()
    {
        QFETCH(bool, withView);
        QFETCH(int, exitCode);

        RootFixture fixture;
        QQuickView view;
        NotificationsController controller(nullptr, {QStringLiteral("/no-gui")}, fixture.root.get(),
                                           withView ? &view : nullptr, missingFile());
        // Posted through a zero timer so that it runs inside exec(); an exit requested before the
        // loop starts would have no effect.
        QTimer::singleShot(0, [] { callPushClient(QStringLiteral("deactivate"), {}); });
        // Only reached when the program goes on running; gone with the test, so that it ends no later loop.
        QTimer goesOn;
        goesOn.setSingleShot(true);
        connect(&goesOn, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        goesOn.start(300);
        QCOMPARE(QCoreApplication::exec(), exitCode);
    }

    void theApplicationIdComesFromItsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("expected");

        QTest::newRow("white space around") << QByteArray("  app.id.1\n") << true << QStringLiteral("app.id.1");
        // The explicit length of 11 covers "app.id", the NUL and "tail". Without it the byte array
        // would end at the NUL and the case would test nothing.
        QTest::newRow("stops at a NUL byte") << QByteArray("app.id\0tail", 11) << true << QStringLiteral("app.id");
        QTest::newRow("no file") << QByteArray() << false << QStringLiteral("applicationId not set");
    }

    void theApplicationIdComesFromItsFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(QString, expected);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("applicationid"));
        // The file object's scope ends here, which closes it and flushes the content to disk
        // before the controller reads it.
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        RootFixture fixture;
        NotificationsController controller(nullptr, {QStringLiteral("/no-gui")}, fixture.root.get(), nullptr, path);
        QCOMPARE(controller.applicationId(), expected);
        // The client gets the same text as the controller, including the fallback when there is no
        // file.
        QCOMPARE(controller.pushClient()->applicationId(), expected);
        // Registered once, with that id.
        QCOMPARE(controller.pushClient()->registrationRequests(), 1);
    }
};

TELVARION_TEST(PushNotificationsTest)
#include "PushNotificationsTest.moc"
