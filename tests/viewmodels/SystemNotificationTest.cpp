#include "EventWait.h"
#include "FakeDBusService.h"
#include "FakeNotificationService.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "app/ControlService.h"
#include "common/pages/InfoConnectionsModel.h"
#include "platform/nemo/Notification.h"
#include "platform/nemo/NotificationActions.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

/** Publishes and waits for the service's answer: whether it showed the notification. */
bool publishAndWait(Notification &notification)
{
    // Shared: an answer after the wait must not write into a gone frame.
    const auto outcome = std::make_shared<int>(0);
    notification.publish([outcome](uint) { *outcome = 1; }, [outcome](const QString &) { *outcome = -1; });
    return QTest::qWaitFor([outcome] { return *outcome != 0; }, EventWait::limitMs) && *outcome == 1;
}

/** Whether this process has the service's notification `id` on record as shown. */
bool isShown(uint id)
{
    const QList<Notification *> shown = Notification::notifications(QCoreApplication::applicationName());
    bool found = false;
    for (const Notification *notification : shown)
        found = found || notification->replacesId() == id;
    qDeleteAll(shown);
    return found;
}

} // namespace

class SystemNotificationTest : public QObject
{
    Q_OBJECT

private slots:
    // The first bus connection of the process fixes the system bus's address too: it must be the
    // private bus that the network tests of this executable serve their connection manager on.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void notificationsReplaceEachOtherAndTheirActionWakesTheProgram()
    {
        FakeNotificationService service;
        QVERIFY(service.isServing());
        QObject application;
        auto *control = new ControlService(&application);
        QSignalSpy showGui(control, &ControlService::showGui);

        InfoConnectionsModel info;
        info.showSystemNotification(QStringLiteral("Идет запись трека"));
        info.showSystemNotification(QStringLiteral("Запись трека завершена"));

        // The second waits for the service's id of the first, which it replaces.
        TRY_COMPARE(service.calls().size(), 2);
        const QList<NotifyCall> calls = service.calls();
        QCOMPARE(calls.at(0).appName, QStringLiteral("Телварион"));
        QCOMPARE(calls.at(0).body, QStringLiteral("Идет запись трека"));
        QCOMPARE(calls.at(0).replacesId, 0u);
        QCOMPARE(calls.at(1).body, QStringLiteral("Запись трека завершена"));
        QCOMPARE(calls.at(1).replacesId, 100u);
        for (const NotifyCall &call : calls) {
            QCOMPARE(call.actions, (QStringList{"default", "Open app"}));
            QCOMPARE(call.hints.value("urgency").toInt(), 1);
            QCOMPARE(call.hints.value("transient").toBool(), false);
            QCOMPARE(call.hints.value("x-nemo-item-count").toInt(), 1);
            QCOMPARE(call.summary, QString());
            QCOMPARE(call.expireTimeout, -1);
        }

        service.invokeAction(100, QStringLiteral("default"));
        TRY_COMPARE(showGui.count(), 1);
        // An action of a notification this process did not publish calls nothing.
        service.invokeAction(555, QStringLiteral("default"));
        service.invokeAction(100, QStringLiteral("other"));
        QTest::qWait(200);
        QCOMPARE(showGui.count(), 1);
    }

    // The program closes a tapped notification as soon as it hears of the tap. However soon that is, the
    // notification's own action has been called by then.
    void aNotificationClosedAsItsTapIsHeardStillWakesTheProgram()
    {
        FakeNotificationService service;
        QObject application;
        auto *control = new ControlService(&application);
        QSignalSpy showGui(control, &ControlService::showGui);
        InfoConnectionsModel info;
        info.showSystemNotification(QStringLiteral("Идет запись трека"));
        TRY_VERIFY(isShown(100));

        QObject listener;
        // Closed as the controller closes it, through the id the tap names, only at once.
        connect(NotificationActions::instance(), &NotificationActions::actionInvoked, &listener,
                [](uint id) { NotificationActions::instance()->close(id); });
        service.invokeAction(100, QStringLiteral("default"));
        TRY_COMPARE(service.closed(), QList<uint>({100}));
        TRY_COMPARE(showGui.count(), 1);
        QVERIFY(!isShown(100));
    }

    void eachCallersIdKeepsItsOwnNotification()
    {
        FakeNotificationService service;
        QVERIFY(service.isServing());

        Notification gps;
        gps.setReplacesId(2);
        gps.setAppName(QStringLiteral("Телварион"));
        gps.setSubText(QStringLiteral("Трек дня"));
        gps.setSummary(QStringLiteral("Нет данных от GPS"));
        gps.setPreviewBody(QStringLiteral("Проверьте включен ли датчик GPS"));
        gps.setBody(
            QStringLiteral("Проверьте включен ли датчик GPS. Если датчик отключен, запись трека дня невозможна"));
        gps.setExpireTimeout(180000);
        gps.setSound(QStringLiteral("/usr/share/sounds/tone.wav"));
        gps.setHintValue(QStringLiteral("resident"), true);
        QVERIFY(publishAndWait(gps));
        const uint gpsId = gps.replacesId();

        InfoConnectionsModel info;
        info.showSystemNotification(QStringLiteral("Ведется запись трека дня"));
        TRY_COMPARE(service.calls().size(), 2);

        Notification again;
        again.setReplacesId(2);
        again.setBody(QStringLiteral("again"));
        QVERIFY(publishAndWait(again));
        QCOMPARE(again.replacesId(), gpsId);

        const QList<NotifyCall> calls = service.calls();
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls.at(0).expireTimeout, 180000);
        QCOMPARE(calls.at(0).summary, QStringLiteral("Нет данных от GPS"));
        QCOMPARE(calls.at(0).hints.value("x-nemo-sub-text").toString(), QStringLiteral("Трек дня"));
        QCOMPARE(calls.at(0).hints.value("x-nemo-preview-body").toString(),
                 QStringLiteral("Проверьте включен ли датчик GPS"));
        QCOMPARE(calls.at(0).hints.value("sound-file").toString(), QStringLiteral("/usr/share/sounds/tone.wav"));
        QCOMPARE(calls.at(0).hints.value("resident").toBool(), true);
        QVERIFY(calls.at(1).replacesId != gpsId);
        QCOMPARE(calls.at(2).replacesId, gpsId);

        const QList<Notification *> shown = Notification::notifications(QCoreApplication::applicationName());
        QCOMPARE(shown.size(), 2);
        for (Notification *notification : shown) {
            if (notification->replacesId() == gpsId) {
                QCOMPARE(notification->body(), QStringLiteral("again"));
                notification->close();
            }
        }
        qDeleteAll(shown);
        TRY_COMPARE(service.closed(), QList<uint>{gpsId});
        const QList<Notification *> left = Notification::notifications(QCoreApplication::applicationName());
        const int leftCount = left.size();
        qDeleteAll(left);
        QCOMPARE(leftCount, 1);
        QVERIFY(Notification::notifications(QStringLiteral("someone else")).isEmpty());
    }

    void withoutTheServiceNothingIsShown()
    {
        Notification notification;
        notification.setReplacesId(3);
        notification.setBody(QStringLiteral("nobody listens"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not publish the notification"));
        QVERIFY(!publishAndWait(notification));
        QCOMPARE(notification.replacesId(), 3u);
    }

    void aServiceThatHangsHoldsUpNeitherTheScreenNorTheNextNotification_data()
    {
        QTest::addColumn<bool>("answersLate");
        QTest::newRow("answers late") << true;
        QTest::newRow("never answers") << false;
    }

    void aServiceThatHangsHoldsUpNeitherTheScreenNorTheNextNotification()
    {
        QFETCH(bool, answersLate);
        auto service = std::make_unique<FakeNotificationService>();
        QVERIFY(service->isServing());
        service->holdReplies();

        InfoConnectionsModel info;
        {
            MessageCatcher early;
            info.showSystemNotification(QStringLiteral("Идет запись трека"));
            info.showSystemNotification(QStringLiteral("Запись трека завершена"));
            // Back while the service holds the answer: a publish that waited for it would have come
            // back only with its time-out's failure.
            QVERIFY(!early.contains(QStringLiteral("Could not publish the notification")));
            QVERIFY(!isShown(100));
        }
        TRY_COMPARE(service->notifyCount(), 1);
        // The second replaces the first, so it goes out only with the service's id of the first.
        QTest::qWait(100);
        QCOMPARE(service->notifyCount(), 1);

        if (answersLate) {
            service->releaseReplies();
            TRY_COMPARE(service->calls().size(), 2);
            QCOMPARE(service->calls().at(0).body, QStringLiteral("Идет запись трека"));
            QCOMPARE(service->calls().at(1).replacesId, 100u);
            QCOMPARE(service->calls().at(1).body, QStringLiteral("Запись трека завершена"));
            TRY_VERIFY(isShown(100));
            return;
        }
        // The service goes away unanswering: each waiting notification ends in a warning, nothing is on record.
        MessageCatcher catcher;
        service.reset();
        const auto failures = [&catcher] {
            int count = 0;
            for (const MessageCatcher::Message &message : catcher.messagesOfType(QtWarningMsg))
                count += message.text.contains(QStringLiteral("Could not publish the notification")) ? 1 : 0;
            return count;
        };
        TRY_COMPARE(failures(), 2);
        QVERIFY(!isShown(100));
    }
};

TELVARION_TEST(SystemNotificationTest)

#include "SystemNotificationTest.moc"
