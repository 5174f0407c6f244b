/*
 * Drives one inspector's conference session through the loss and return of service pings and
 * checks when its channel detector restarts the conference, goes back to rest or gives up. Each
 * test builds its own environment and side, waits for the first connection and then hands pings
 * straight to the session's parser, so the test alone decides when the channel falls silent. The
 * outcome is read from the user messages in their order, the library's start and stop counts and
 * the detector's state.
 */
#include "ConferenceFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

using namespace ConferenceFixture;

namespace {

const std::string Ping = "{\"type\": \"service-ping\"}";
const QString Retry = QStringLiteral("Попытка произвести переприсоединение");
const QString Restored = QStringLiteral("Соединение восстановлено");
const QString GivenUp = QStringLiteral("Не удалось восстановить соединение");

} // namespace

class ChannelDetectorTest : public QObject
{
    Q_OBJECT

private slots:
    // A failure here keeps the tests below from running at all.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void staysQuietUntilTheFirstPing()
    {
        Environment environment;
        Side inspector(environment, ConferenceFixture::inspector());
        inspector.startNumeric();
        TRY_COMPARE(inspector.connected, 1);

        // Three watchdog periods: a watchdog armed by the connection alone would have run out by
        // now, adding a Retry message and a second start.
        QTest::qWait(3 * fastOptions().watchdogMs);
        QCOMPARE(inspector.messages, QStringList{Restored});
        QCOMPARE(inspector.api->callCount(QStringLiteral("start")), 1);
        QVERIFY(!inspector.session->detector()->isWatching());
    }

    void pingsKeepItWatching()
    {
        Environment environment;
        Side inspector(environment, ConferenceFixture::inspector());
        inspector.startNumeric();
        TRY_COMPARE(inspector.connected, 1);

        // Six pings half a period apart span three periods, so the watchdog stays quiet only if
        // each ping starts its period anew.
        for (int ping = 0; ping < 6; ++ping) {
            inspector.session->parser()->dispatch(Ping);
            QTest::qWait(fastOptions().watchdogMs / 2);
        }
        QVERIFY(inspector.session->detector()->isWatching());
        QCOMPARE(inspector.messages, QStringList{Restored});
    }

    void silenceAfterPingsRestartsUntilTheChannelReopens()
    {
        Environment environment;
        Side inspector(environment, ConferenceFixture::inspector());
        inspector.startNumeric();
        TRY_COMPARE(inspector.connected, 1);

        inspector.session->parser()->dispatch(Ping);
        TRY_COMPARE(inspector.restarted, 1);
        // The first Restored comes from the initial connection, the second from the channel
        // reopened by the restart.
        QCOMPARE(inspector.messages, QStringList({Restored, Retry, Restored}));
        QCOMPARE(inspector.api->callCount(QStringLiteral("start")), 2);
        QVERIFY(!inspector.session->detector()->isReconnecting());
        QVERIFY(inspector.session->detector()->isConnected());

        // The steps stay ended until the next ping arms the watchdog again.
        QTest::qWait(3 * fastOptions().watchdogMs);
        QCOMPARE(inspector.api->callCount(QStringLiteral("start")), 2);
    }

    void givesTheConferenceUpWhenNoPingReturns()
    {
        Environment environment;
        // The session's own restart must not come between the watchdog's steps, however slow the machine.
        VksSessionOptions options = fastOptions();
        options.restartDelayMs = 1000;
        Side inspector(environment, ConferenceFixture::inspector(), {}, options);
        inspector.startNumeric();
        TRY_COMPARE(inspector.connected, 1);
        // Set only after the first connection, which must get through; each later start hangs for
        // an hour, so no step can reopen the channel.
        inspector.api->startDelayMs = 3600000;

        inspector.session->parser()->dispatch(Ping);
        TRY_VERIFY(inspector.messages.contains(GivenUp));
        QCOMPARE(inspector.messages.mid(0, 2), QStringList({Restored, Retry}));
        QCOMPARE(inspector.messages.last(), GivenUp);
        // Six restarts and six stops for a restart, then the full stop.
        QCOMPARE(inspector.api->callCount(QStringLiteral("start")), 7);
        QCOMPARE(inspector.api->callCount(QStringLiteral("stop")), 7);
        TRY_COMPARE(environment.logBodiesOfType(QStringLiteral("leave")).size(), 1);
        QVERIFY(!inspector.session->detector()->isConnected());

        // Outlasts the session's own restart delay, so a restart still pending after the full stop
        // would show as an eighth start.
        QTest::qWait(options.restartDelayMs + 200);
        QCOMPARE(inspector.api->callCount(QStringLiteral("start")), 7);
    }

    void pingDuringTheStepsEndsThem()
    {
        Environment environment;
        Side inspector(environment, ConferenceFixture::inspector());
        inspector.startNumeric();
        TRY_COMPARE(inspector.connected, 1);
        // With the restart hanging, the detector is still reconnecting when the second ping comes;
        // a quick one could end the steps first.
        inspector.api->startDelayMs = 3600000;

        inspector.session->parser()->dispatch(Ping);
        TRY_VERIFY(inspector.session->detector()->isReconnecting());
        inspector.session->parser()->dispatch(Ping);
        // Checked without waiting: the ping takes effect within dispatch().
        QVERIFY(!inspector.session->detector()->isReconnecting());
        QVERIFY(inspector.session->detector()->isWatching());
    }
};

TELVARION_TEST(ChannelDetectorTest)

#include "ChannelDetectorTest.moc"
