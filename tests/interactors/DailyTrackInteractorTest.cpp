#include "DailyTrackBodies.h"
#include "EventWait.h"
#include "RequireWritten.h"
#include "NetworkTestSupport.h"
#include "TemporaryDataFolder.h"
#include "TestPositionSource.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "device/position/GeoManager.h"
#include "interactors/DailyTrackInteractor.h"
#include "storage/database/DatabaseManager.h"
#include "storage/repositories/DailyTrackRepository.h"
#include "storage/settings/SignInSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QHash>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

const QString trackPath = QStringLiteral("/api/v1/daily_track");

GeoStamp stamp(int second, double latitude)
{
    return GeoStamp(QDateTime::fromMSecsSinceEpoch(1700000000000 + second * 1000), latitude, 37.5, 5, 1);
}

qint64 time(int second)
{
    return 1700000000 + second;
}

} // namespace

class DailyTrackInteractorTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryDataFolder> m_data;
    std::unique_ptr<RestClient> m_client;
    std::unique_ptr<DatabaseManager> m_database;
    std::unique_ptr<DailyTrackRepository> m_points;
    std::unique_ptr<GeoManager> m_geoManager;
    std::unique_ptr<DailyTrackInteractor> m_track;

    TestHttpServer &server() { return m_client->transport.server; }
    SettingsStore *settings() { return m_client->transport.settings.store.get(); }

    void answer(int status) { server().setReply(QStringLiteral("POST"), trackPath, status, "{}"); }

    /** A sign-in of the agent stored, as the sign-in use case leaves it: a track records only under one. */
    void signIn(int agentId)
    {
        AgentData agent;
        agent.id = agentId;
        agent.accountType = QStringLiteral("inspector");
        REQUIRE_WRITTEN(settings()->setAgent(agent));
        REQUIRE_WRITTEN(settings()->setAuthHeaders(
            AgentDataHeader(QStringLiteral("C"), QStringLiteral("T%1").arg(agentId), QStringLiteral("u"))));
    }

    /** Adds a position and waits until the reply to its upload, if one went out, has been handled. */
    [[nodiscard]] bool addPosition(const GeoStamp &position)
    {
        m_track->addTrackPoint(position);
        // The server sees the request before the client has its reply: only the track knows when it is done.
        return QTest::qWaitFor([&] { return !m_track->isSending(); }, EventWait::limitMs);
    }

    /** The track's table refuses the points of these times from now on. */
    static bool refusePointsAt(const QList<qint64> &times)
    {
        QStringList listed;
        for (const qint64 at : times)
            listed << QString::number(at);
        QSqlQuery refuse;
        return refuse.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_point BEFORE INSERT ON dailytracklocationdata "
                                          "WHEN NEW.time IN (%1) BEGIN SELECT RAISE(ABORT, 'refused'); END")
                               .arg(listed.join(QLatin1String(", "))));
    }

private slots:
    // The first connection to the system bus decides which bus the process uses for the whole run;
    // the network stack makes one, and the connection manager tests of this area need the private bus.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void init()
    {
        m_data = std::make_unique<TemporaryDataFolder>();
        QVERIFY(m_data->isValid());
        m_client = std::make_unique<RestClient>();
        m_database = std::make_unique<DatabaseManager>();
        m_points = std::make_unique<DailyTrackRepository>(m_database.get());
        GeoManagerOptions options;
        options.sourceFactory = [](QObject *parent) { return new TestPositionSource(parent); };
        options.cellDataDir = m_data->filePath(QStringLiteral("mls_data"));
        m_geoManager = std::make_unique<GeoManager>(settings(), nullptr, options);
        m_track = std::make_unique<DailyTrackInteractor>(m_client->repository.get(), settings(), m_points.get(),
                                                         m_geoManager.get());
        signIn(7);
    }

    void cleanup()
    {
        m_track.reset();
        m_geoManager.reset();
        m_points.reset();
        m_database.reset();
        m_client.reset();
        m_data.reset();
    }

    void anAcceptedUploadEmptiesTheTable()
    {
        answer(200);
        m_track->startTracking();
        QVERIFY(m_track->isEnabled());

        // The next point is sent only once the accepted reply has removed the rows it carried.
        QVERIFY(addPosition(stamp(1, 55.1)));
        TRY_VERIFY(m_track->getStoredPoints().isEmpty());
        QVERIFY(addPosition(stamp(2, 55.2)));
        TRY_VERIFY(m_track->getStoredPoints().isEmpty());
        const QList<TestHttpServer::Request> requests = server().requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.first().target, QByteArray("/api/v1/daily_track?format=geo_json"));
        // Each point goes out once: its stored row, not a second copy of the fresh point.
        QCOMPARE(sentTrackTimes(requests.at(0)), QList<qint64>{time(1)});
        QCOMPARE(sentTrackTimes(requests.at(1)), QList<qint64>{time(2)});
    }

    void refusedPointsWaitAndGoOutWithTheNextTrack()
    {
        answer(500);
        m_track->startTracking();
        const int firstTrack = m_track->currentTrackId();
        for (int second = 1; second <= 3; ++second) {
            QVERIFY(addPosition(stamp(second, 55.0 + second / 10.0)));
            QCOMPARE(m_track->getStoredPoints().size(), second);
        }
        QCOMPARE(sentTrackTimes(server().lastRequest()), (QList<qint64>{time(1), time(2), time(3)}));

        m_track->stopTracking();
        QVERIFY(!m_track->isEnabled());
        QCOMPARE(m_track->getStoredPoints().size(), 3);

        answer(200);
        m_track->startTracking();
        QVERIFY(m_track->currentTrackId() != firstTrack);
        QCOMPARE(settings()->dailyTrackId(), m_track->currentTrackId());
        QCOMPARE(m_track->getStoredPoints().size(), 3);
        QVERIFY(addPosition(stamp(4, 55.4)));
        QCOMPARE(sentTrackTimes(server().lastRequest()), (QList<qint64>{time(1), time(2), time(3), time(4)}));
        QVERIFY(m_track->getStoredPoints().isEmpty());
    }

    void aFailedSendKeepsItsPointsForTheNextOne_data()
    {
        QTest::addColumn<int>("status");
        // 0: nothing listens at the server's address; -1: the server never answers. The track's reply is not
        // read, so no reply is unusable.
        QTest::newRow("500") << 500;
        QTest::newRow("503") << 503;
        QTest::newRow("404") << 404;
        QTest::newRow("refused") << 0;
        QTest::newRow("time-out") << -1;
        // -2: the server stops reading the body; it is ended when nothing has moved for the limit.
        QTest::newRow("body stalled") << -2;
        // A login page of a Wi-Fi network answers the POST with a redirect to a page that loads: no track was
        // stored.
        for (const int redirect : {301, 302, 303, 307, 308})
            QTest::newRow(qPrintable(QStringLiteral("redirect %1").arg(redirect))) << redirect;
    }

    void aFailedSendKeepsItsPointsForTheNextOne()
    {
        QFETCH(int, status);
        m_client->transport.manager.setReplyTimeoutMs(300);
        if (status == 0) {
            // The local server takes connections on 127.0.0.1 only.
            m_client->api->setServerHost(QStringLiteral("127.0.0.2"));
        } else if (status < 0) {
            TestHttpServer::Reply held;
            held.held = status == -1;
            held.stopReadingAfter = status == -2 ? 0 : -1;
            server().setReply(QStringLiteral("POST"), trackPath, held);
        } else if (status >= 300 && status < 400) {
            server().setReply(QStringLiteral("POST"), trackPath, status, "{}", {{"Location", "/wifi/login"}});
            server().setReply(QStringLiteral("GET"), QStringLiteral("/wifi/login"), 200, "<html>Войдите</html>");
        } else {
            answer(status);
        }
        m_track->startTracking();
        m_track->addTrackPoint(stamp(1, 55.1));
        QVERIFY(QTest::qWaitFor([&] { return !m_track->isSending(); }, EventWait::limitMs));
        QCOMPARE(m_track->getStoredPoints().size(), 1);

        m_client->api->setServerHost(QStringLiteral("127.0.0.1"));
        server().releaseHeld();
        // The server reads the rest of the stalled body once let go, and only then notes that request.
        if (status == -2)
            TRY_COMPARE(server().requests(QStringLiteral("POST"), trackPath).size(), 1);
        answer(200);
        const int before = server().requests(QStringLiteral("POST"), trackPath).size();
        QVERIFY(addPosition(stamp(2, 55.2)));
        TRY_VERIFY(m_track->getStoredPoints().isEmpty());
        const QList<TestHttpServer::Request> sent = server().requests(QStringLiteral("POST"), trackPath).mid(before);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sentTrackTimes(sent.first()), (QList<qint64>{time(1), time(2)}));
    }

    /**
     * A day's track whose body outgrows what the sockets hold, sent to a server that stops reading it: the
     * body stops going out, the send ends at the limit, every point stays stored, and the next send carries
     * them all once.
     */
    void aLongTrackCutMidBodyKeepsItsPoints()
    {
        // A point takes about 200 bytes of the body: some 16 MB in all, past what both ends' buffers hold.
        constexpr int stored = 80000;
        m_track->startTracking();
        QSqlQuery fill;
        fill.prepare(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count) "
            "INSERT INTO dailytracklocationdata (trackId, lat, lon, time, speed, accuracy, accountId) "
            "SELECT :track, 55.0 + i * 0.000001, 37.5, :start - i, 1.5, 5, 7 FROM n"));
        fill.bindValue(QStringLiteral(":count"), stored);
        fill.bindValue(QStringLiteral(":track"), m_track->currentTrackId());
        fill.bindValue(QStringLiteral(":start"), time(0));
        QVERIFY2(fill.exec(), qPrintable(fill.lastError().text()));
        QCOMPARE(m_track->getStoredPoints().size(), stored);

        TestHttpServer::Reply stalled;
        stalled.body = "{}";
        stalled.stopReadingAfter = 64 * 1024;
        // Standing until the send has failed: a slow server may not have read the first request's head yet.
        server().setReply(QStringLiteral("POST"), trackPath, stalled);
        // The server holds the body: only the limit can end the send, however busy the machine.
        m_client->transport.manager.setReplyTimeoutMs(300);
        m_track->addTrackPoint(stamp(1, 55.1));
        QVERIFY(QTest::qWaitFor([&] { return !m_track->isSending(); }, EventWait::limitMs));
        QCOMPARE(m_track->getStoredPoints().size(), stored + 1);

        // Let go, the server may read what is left of the cut body or not: it never answered it.
        answer(200);
        server().releaseHeld();
        m_client->transport.manager.setReplyTimeoutMs(JsonNetworkManager::timeoutMs);
        // However long the whole body takes: the outcome is waited for, not timed.
        m_track->addTrackPoint(stamp(2, 55.2));
        QVERIFY(QTest::qWaitFor([&] { return !m_track->isSending(); }, 300000));
        TRY_VERIFY(m_track->getStoredPoints().isEmpty());
        const QList<TestHttpServer::Request> sent = server().requests(QStringLiteral("POST"), trackPath);
        QVERIFY(!sent.isEmpty());
        const QList<qint64> times = sentTrackTimes(sent.last());
        QCOMPARE(times.size(), stored + 2);
        QCOMPARE(QSet<qint64>(times.cbegin(), times.cend()).size(), stored + 2);
        QCOMPARE(times.last(), time(2));
    }

    void aTrackThatIsOffRecordsNothing()
    {
        answer(200);
        m_track->startTracking();
        m_track->stopTracking();
        m_track->addTrackPoint(stamp(1, 55.1));
        // An upload starts within the call or not at all.
        QVERIFY(!m_track->isSending());
        QCOMPARE(server().requestCount(), 0);
        QVERIFY(m_track->getStoredPoints().isEmpty());
        QCOMPARE(settings()->dailyTrackId(), -1);
    }

    // Positions keep coming while the server is slow to answer: never two uploads out at once, and
    // every point reaches the server exactly once.
    void positionsDuringASlowUploadGoWithTheNextOne_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("accepted") << 200;
        QTest::newRow("refused") << 500;
    }

    void positionsDuringASlowUploadGoWithTheNextOne()
    {
        QFETCH(int, status);
        // The first upload's reply is held until the later positions have come; every later one is answered.
        TestHttpServer::Reply held;
        held.status = status;
        held.body = "{}";
        held.held = true;
        server().setNextReply(QStringLiteral("POST"), trackPath, held);
        answer(status);
        m_track->startTracking();

        m_track->addTrackPoint(stamp(1, 55.1));
        QVERIFY(QTest::qWaitFor([&] { return server().requestCount() == 1; }, EventWait::limitMs));
        QVERIFY(m_track->isSending());
        m_track->addTrackPoint(stamp(2, 55.2));
        m_track->addTrackPoint(stamp(3, 55.3));
        QCOMPARE(m_track->getStoredPoints().size(), 3);
        QVERIFY(m_track->isSending());

        // The reply to the first upload lets the second go, with the two points that came meanwhile.
        server().releaseHeld();
        QVERIFY(QTest::qWaitFor([&] { return server().requestCount() >= 2 && !m_track->isSending(); },
                                EventWait::limitMs));
        // Nothing is out now, so the server has seen every upload there was.
        const QList<TestHttpServer::Request> requests = server().requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(sentTrackTimes(requests.at(0)), QList<qint64>{time(1)});
        if (status == 200) {
            QCOMPARE(sentTrackTimes(requests.at(1)), (QList<qint64>{time(2), time(3)}));
            QVERIFY(m_track->getStoredPoints().isEmpty());
        } else {
            // Refused points stay stored and go again, in order, with the next upload.
            QCOMPARE(sentTrackTimes(requests.at(1)), (QList<qint64>{time(1), time(2), time(3)}));
            QCOMPARE(m_track->getStoredPoints().size(), 3);
        }
    }

    void aPointTheStorageRefusesReachesTheServerLater()
    {
        answer(500);
        m_track->startTracking();
        QSignalSpy told(m_track.get(), &DailyTrackInteractor::trackNotStored);
        QVERIFY(refusePointsAt({time(2)}));
        QVERIFY(addPosition(stamp(1, 55.1)));
        // Not stored, and the first upload that carries it fails.
        QVERIFY(addPosition(stamp(2, 55.2)));
        QCOMPARE(server().requestCount(), 2);
        QCOMPARE(sentTrackTimes(server().lastRequest()), (QList<qint64>{time(1), time(2)}));
        QCOMPARE(m_track->keptPoints().size(), 1);
        QVERIFY(addPosition(stamp(3, 55.3)));

        answer(200);
        QVERIFY(addPosition(stamp(4, 55.4)));
        TRY_VERIFY(m_track->getStoredPoints().isEmpty());
        QCOMPARE(sentTrackTimes(server().lastRequest()), (QList<qint64>{time(1), time(2), time(3), time(4)}));
        QVERIFY(m_track->keptPoints().isEmpty());
        // Told once, however many uploads went out meanwhile.
        QCOMPARE(told.count(), 1);
    }

    void pointsKeptInMemoryEndWithTheSignIn()
    {
        answer(500);
        m_track->startTracking();
        QSignalSpy told(m_track.get(), &DailyTrackInteractor::trackNotStored);
        QVERIFY(refusePointsAt({time(2), time(4)}));
        QVERIFY(addPosition(stamp(1, 55.1)));
        QVERIFY(addPosition(stamp(2, 55.2)));
        QCOMPARE(m_track->keptPoints().size(), 1);
        QCOMPARE(told.count(), 1);

        // The inspector signs out and another one signs in.
        REQUIRE_WRITTEN(settings()->clearCredentials());
        settings()->session()->renew();
        QVERIFY(m_track->keptPoints().isEmpty());
        QVERIFY(m_points->deletePoints(m_points->getPoints()));
        signIn(8);
        settings()->session()->renew();
        m_track->startTracking();

        // A point of the next inspector's that the storage refuses is told to them, and goes out
        // without the earlier one's.
        answer(200);
        QVERIFY(addPosition(stamp(4, 55.4)));
        QCOMPARE(told.count(), 2);
        TRY_VERIFY(m_track->keptPoints().isEmpty());
        QCOMPARE(sentTrackTimes(server().lastRequest()), QList<qint64>{time(4)});
    }

    /**
     * A track keeps its owner with its points, never in the settings: a start that records no position leaves
     * nothing behind there, and an older release's entry of a track with no point left is forgotten.
     */
    void aStartThatRecordsNoPositionLeavesNoOwnerInTheSettings()
    {
        REQUIRE_WRITTEN(settings()->setDailyTrackAccount(555, 7));
        m_track->startTracking();
        const int first = m_track->currentTrackId();
        m_track->startTracking();
        const int second = m_track->currentTrackId();
        QCOMPARE(m_track->trackAccount(), 7);
        m_track->stopTracking();
        QCOMPARE(settings()->dailyTrackAccount(first), -1);
        QCOMPARE(settings()->dailyTrackAccount(second), -1);
        QCOMPARE(settings()->olderTrackOwners(), (QHash<int, int>()));

        // The owner of a track that records goes with its points.
        answer(500);
        m_track->startTracking();
        QVERIFY(addPosition(stamp(1, 55.1)));
        QCOMPARE(m_points->ownerOfTrack(m_track->currentTrackId()), 7);
        QCOMPARE(settings()->olderTrackOwners(), (QHash<int, int>()));
    }

    /**
     * Points an older release stored without an owner: those of a track its settings name go under that
     * account, the entry moved onto them; those of a track named nowhere are told once a sign-in, never sent.
     */
    void pointsOfAnOlderReleaseGoUnderTheOwnerItsSettingsName()
    {
        QSqlQuery older;
        QVERIFY2(older.exec(QStringLiteral("INSERT INTO dailytracklocationdata (trackId, lat, lon, time, speed, "
                                           "accuracy) VALUES (41, 55.1, 37.5, %1, 1, 5), (42, 55.2, 37.5, %2, 1, 5)")
                                .arg(time(1))
                                .arg(time(2))),
                 qPrintable(older.lastError().text()));
        older.finish();
        REQUIRE_WRITTEN(settings()->setDailyTrackAccount(41, 7));
        QSignalSpy told(m_track.get(), &DailyTrackInteractor::pointsOfNoAccount);

        answer(200);
        m_track->startTracking();
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.first().first().toString(), DailyTrackInteractor::pointsOfNoAccountText(1));
        QCOMPARE(settings()->dailyTrackAccount(41), -1);
        QCOMPARE(m_points->ownerOfTrack(41), 7);
        QCOMPARE(m_points->ownerOfTrack(42), -1);
        QCOMPARE(m_track->waitingPoints()->own, 1);
        QCOMPARE(m_track->waitingPoints()->others, 1);

        QVERIFY(addPosition(stamp(3, 55.3)));
        QCOMPARE(sentTrackTimes(server().lastRequest()), (QList<qint64>{time(1), time(3)}));
        QCOMPARE(m_track->getStoredPoints().size(), 1);
        QCOMPARE(m_track->getStoredPoints().first().time, time(2));
        // Told once a sign-in, however often the track starts.
        m_track->startTracking();
        QCOMPARE(told.count(), 1);
    }

    void aPointMissingFromTheTableGoesOutOnce()
    {
        answer(500);
        m_track->startTracking();
        const int track = m_track->currentTrackId();
        const LocationData unstored = LocationData::fromGeoStamp(track, stamp(7, 55.7));
        const LocationData otherTrack = LocationData::fromGeoStamp(track + 1, stamp(8, 55.8));
        m_track->trySendDailyTrackPoint({unstored, otherTrack});
        QVERIFY(QTest::qWaitFor([&] { return server().requestCount() == 1; }, EventWait::limitMs));
        QCOMPARE(sentTrackTimes(server().lastRequest()), QList<qint64>{time(7)});
    }
};

TELVARION_TEST(DailyTrackInteractorTest)
#include "DailyTrackInteractorTest.moc"
