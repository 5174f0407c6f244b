#include "AccountFixture.h"
#include "DailyTrackBodies.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "FakeNotificationService.h"
#include "MetaCall.h"
#include "TemporaryDataFolder.h"
#include "TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using MetaCall::invoke;

namespace {

const QString recording = QStringLiteral("Ведется запись трека дня");
const QString noGps = QStringLiteral("Нет данных от GPS");

/** The calls whose summary or body is the text. */
QList<NotifyCall> callsWith(const QList<NotifyCall> &calls, QString NotifyCall::*field, const QString &text)
{
    QList<NotifyCall> found;
    for (const NotifyCall &call : calls) {
        if (call.*field == text)
            found << call;
    }
    return found;
}

QList<NotifyCall> withSummary(const QList<NotifyCall> &calls, const QString &summary)
{
    return callsWith(calls, &NotifyCall::summary, summary);
}

QList<NotifyCall> withBody(const QList<NotifyCall> &calls, const QString &body)
{
    return callsWith(calls, &NotifyCall::body, body);
}

} // namespace

class DailyTrackModelTest : public AccountTestCase
{
    Q_OBJECT

private:

    DailyTrackModel *model() { return f->dailyTrackModel.get(); }
    bool isEnabled() { return invoke(model(), "isDailyTrackEnabled").toBool(); }
    void fix(double latitude, double longitude) { f->source->deliver(TestPositionSource::fix(latitude, longitude)); }

private slots:
    void gpsServiceProblemLeavesTheTrackOff()
    {
        f->build();
        f->positions->stopGps();
        invoke(model(), "enableDailyTrack", {true});
        QCOMPARE(f->shown, QStringList{"info: Обнаружены проблемы с сервисом GPS. Попробуйте подождать "
                                       "инициализации сервиса или перезапустите приложение"});
        QVERIFY(!isEnabled());
        QVERIFY(!model()->isCheckTimerActive());
    }

    void recordingStartsWithoutAnOriginPointAndEndsAtTheLastPlace()
    {
        FakeNotificationService service;
        QVERIFY(service.isServing());
        // Signed in with an account the track does not start for by itself: the switch starts it.
        f->storeSignIn(1, QStringLiteral("vis_inspector"));
        f->build();
        invoke(model(), "enableDailyTrack", {true});
        QCOMPARE(f->shown, QStringList{"info: Запись трека дня включена\nУбедитесь, что GPS датчик включен\n"
                                       "Если датчик отключен, запись трека дня невозможна"});
        QVERIFY(isEnabled());
        QVERIFY(model()->isCheckTimerActive());
        QVERIFY(f->dailyTrackInteractor.getStoredPoints().isEmpty());

        QSignalSpy lastPoint(model(), &DailyTrackModel::lastTrackPointChanged);
        fix(55.5, 37.5);
        TRY_COMPARE(withBody(service.calls(), recording).size(), 1);
        QVERIFY(lastPoint.count() > 0);
        QVERIFY(invoke(model(), "pointsCount").toInt() > 0);
        QCOMPARE(invoke(model(), "latitude", {0}).toDouble(), 55.5);
        fix(55.6, 37.6);
        QTest::qWait(100);
        QCOMPARE(withBody(service.calls(), recording).size(), 1);
        const LocationData last = f->dailyTrackInteractor.getStoredPoints().last();
        QCOMPARE(invoke(model(), "lastLatitude").toDouble(), last.latitude);
        QCOMPARE(invoke(model(), "lastLongitude").toDouble(), last.longitude);
        const int count = invoke(model(), "pointsCount").toInt();
        QCOMPARE(invoke(model(), "latitude", {-1}).toDouble(), 0.0);
        QCOMPARE(invoke(model(), "latitude", {count}).toDouble(), 0.0);

        invoke(model(), "enableDailyTrack", {false});
        QCOMPARE(f->shown.last(), QStringLiteral("info: Запись трека дня выключена"));
        QVERIFY(!isEnabled());
        QVERIFY(!model()->isCheckTimerActive());
        // The finish mark goes on one more point at the last place.
        const QList<LocationData> stored = f->dailyTrackInteractor.getStoredPoints();
        QCOMPARE(stored.size(), count + 1);
        QCOMPARE(stored.last().latitude, last.latitude);
        QCOMPARE(stored.last().longitude, last.longitude);
        QCOMPARE(stored.last().speed, 0.0f);
        QVERIFY(f->settings()->isDailyTrackFinishPoint());
    }

    void silentSatellitesAreReportedUntilTheyAnswer()
    {
        FakeNotificationService service;
        QVERIFY(service.isServing());
        // Signed in with an account the track does not start for by itself: the switch starts it.
        f->storeSignIn(1, QStringLiteral("vis_inspector"));
        f->build();
        invoke(model(), "enableDailyTrack", {true});
        fix(55.5, 37.5);
        QTest::qWait(4 * AccountFixture::checkIntervalMs);
        QVERIFY(withSummary(service.calls(), noGps).isEmpty());

        f->clockMs += AccountFixture::checkIntervalMs + 1;
        TRY_VERIFY(withSummary(service.calls(), noGps).size() >= 2);
        const QList<NotifyCall> reminders = withSummary(service.calls(), noGps);
        const NotifyCall first = reminders.first();
        QCOMPARE(first.appName, QStringLiteral("Телварион"));
        QCOMPARE(first.body,
                 QStringLiteral("Проверьте включен ли датчик GPS. Если датчик отключен, запись трека дня невозможна"));
        QCOMPARE(first.hints.value("x-nemo-sub-text").toString(), QStringLiteral("Трек дня"));
        QCOMPARE(first.hints.value("x-nemo-preview-body").toString(), QStringLiteral("Проверьте включен ли датчик GPS"));
        QCOMPARE(first.hints.value("urgency").toInt(), 1);
        QCOMPARE(first.expireTimeout, 180000);
        QCOMPARE(first.actions, (QStringList{"default", "Open app"}));
        // Each reminder replaces the one before, and never the recording notification.
        QCOMPARE(first.replacesId, 0u);
        for (int i = 1; i < reminders.size(); ++i)
            QCOMPARE(reminders.at(i).replacesId, 101u);
        QVERIFY(withBody(service.calls(), recording).first().replacesId != 101u);
        QCOMPARE(withBody(service.calls(), recording).size(), 1);

        fix(55.6, 37.6);
        // A reminder the last check sent before the fix may still be on its way over the bus: it is counted.
        TRY_VERIFY(!NotificationActions::instance()->isAwaitingAnswers());
        const int count = withSummary(service.calls(), noGps).size();
        QTest::qWait(4 * AccountFixture::checkIntervalMs);
        QCOMPARE(withSummary(service.calls(), noGps).size(), count);
        QVERIFY(isEnabled());
    }

    // Switched off while offline, the track records no more positions; its last points go when the network
    // returns, once, under the sign-in that recorded them, and never while nobody is signed in.
    void aTrackSwitchedOffOfflineSendsItsLastPointsWhenTheNetworkReturns_data()
    {
        QTest::addColumn<bool>("signedOut");
        QTest::newRow("the inspector still signed in") << false;
        QTest::newRow("the inspector signed out meanwhile") << true;
    }

    void aTrackSwitchedOffOfflineSendsItsLastPointsWhenTheNetworkReturns()
    {
        QFETCH(bool, signedOut);
        renew(true);
        FakeConnman &connman = *m_environment->connman;
        TestHttpServer &server = f->client.transport.server;
        const QString trackPath = QStringLiteral("/api/v1/daily_track");
        server.setReply(QStringLiteral("POST"), trackPath, 200, "{}");
        f->storeSignIn(1, QStringLiteral("inspector"));
        f->build();
        QVERIFY(isEnabled());
        QVERIFY(!f->networkState.isNetworkAvailable());

        fix(55.5, 37.5);
        fix(55.6, 37.6);
        TRY_COMPARE(f->dailyTrackInteractor.getStoredPoints().size(), 2);
        invoke(model(), "enableDailyTrack", {false});
        QVERIFY(!isEnabled());
        QList<qint64> waiting;
        for (const LocationData &point : f->dailyTrackInteractor.getStoredPoints())
            waiting << point.time;
        QCOMPARE(waiting.size(), 3);
        if (signedOut)
            invoke(f->currentUser.get(), "logout");
        QTest::qWait(100);
        QCOMPARE(server.requests(QStringLiteral("POST"), trackPath).size(), 0);

        connman.setState(QStringLiteral("online"));
        TRY_VERIFY(f->networkState.isNetworkAvailable());
        if (signedOut) {
            QTest::qWait(200);
            QCOMPARE(server.requests(QStringLiteral("POST"), trackPath).size(), 0);
            QCOMPARE(f->dailyTrackInteractor.getStoredPoints().size(), 3);
            return;
        }
        TRY_COMPARE(server.requests(QStringLiteral("POST"), trackPath).size(), 1);
        TRY_VERIFY(f->dailyTrackInteractor.getStoredPoints().isEmpty());
        const TestHttpServer::Request sent = server.requests(QStringLiteral("POST"), trackPath).first();
        QCOMPARE(sent.header("access-token"), QByteArray("T0"));
        const QList<qint64> times = sentTrackTimes(sent);
        QCOMPARE(times, waiting);

        // The network going and coming once more finds nothing left to send.
        connman.setState(QStringLiteral("offline"));
        TRY_VERIFY(!f->networkState.isNetworkAvailable());
        connman.setState(QStringLiteral("online"));
        TRY_VERIFY(f->networkState.isNetworkAvailable());
        QTest::qWait(200);
        QCOMPARE(server.requests(QStringLiteral("POST"), trackPath).size(), 1);
    }

    void anotherAccountTypeStopsTheTrack()
    {
        f->storeSignIn(1, QStringLiteral("inspector"));
        f->build();
        QVERIFY(isEnabled());
        QVERIFY(model()->isCheckTimerActive());
        f->replySignIn(1, QStringLiteral("vis_inspector"));
        f->replyProfile();
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("e"), QStringLiteral("p")});
        TRY_COMPARE(successful.count(), 1);
        QVERIFY(!isEnabled());
        QVERIFY(!model()->isCheckTimerActive());
    }
};

TELVARION_TEST(DailyTrackModelTest)

#include "DailyTrackModelTest.moc"
