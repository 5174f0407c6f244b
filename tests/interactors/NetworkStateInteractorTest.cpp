/*
 * Checks what is reported about the network when the connection manager on a private bus is
 * absent, offline, ready, online or slow to answer. Tests set up the route and the fake service
 * first, then create CDBNetworkManager and build the interactor on it, waiting for the bus where
 * the state matters. Two answers are kept apart: availability follows the overall state, while
 * being connected follows the service that has the default route.
 */
#include "EventWait.h"
#include "NetworkTestSupport.h"
#include "FakeConnman.h"
#include "RouteFiles.h"
#include "TestRegistry.h"

#include "device/connman/CDBNetworkManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "model/account/AgentData.h"
#include "model/account/AgentDataHeader.h"

#include <QTest>

#include <memory>

namespace {

const QString wifiPath = QStringLiteral("/net/connman/service/wifi_0a1b_managed_psk");

} // namespace

class NetworkStateInteractorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Without a connection manager both answers are true, so nothing is blocked on a system that
    // lacks one. The last row separates them: the overall state online gives available, but the
    // service is merely ready and so not connected.
    void answersByTheConnectionManager_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("serviceState");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("connected");

        QTest::newRow("no connection manager: online, type unknown") << false << "" << "" << true << true;
        QTest::newRow("offline") << true << "offline" << "idle" << false << false;
        QTest::newRow("online with a route") << true << "online" << "online" << true << true;
        QTest::newRow("online, route not online") << true << "online" << "ready" << true << false;
    }

    void answersByTheConnectionManager()
    {
        QFETCH(bool, present);
        QFETCH(QString, state);
        QFETCH(QString, serviceState);
        QFETCH(bool, available);
        QFETCH(bool, connected);
        RouteFiles routes;
        routes.setDefaultInterface("wlan0");
        // Stays null in the row without a connection manager, where the two state columns go
        // unused.
        std::unique_ptr<FakeConnman> connman;
        if (present) {
            connman = std::make_unique<FakeConnman>(state);
            // The service is matched to the default route by its interface, so wlan0 has to be the
            // same here and in the route files.
            connman->addService(wifiPath, {{"State", serviceState}, {"Ethernet", FakeConnman::ethernet("wlan0")}});
        }
        RestClient client;
        CDBNetworkManager manager;
        // A manager still waiting for its replies counts as available, so without this wait the
        // offline row could read true instead of false.
        if (connman)
            connman->settle();
        NetworkStateInteractor interactor(client.repository.get(), &manager);

        QCOMPARE(interactor.isNetworkAvailable(), available);
        QCOMPARE(interactor.isNetworkStateOnline(), available);
        QCOMPARE(interactor.isNetworkConnected(), connected);
        QCOMPARE(interactor.networkManager(), &manager);
    }

    // The opposite split from the last table row: the overall state drops to ready while the
    // service with the route stays online.
    void readyStateIsNotAvailableButConnected()
    {
        RouteFiles routes;
        routes.setDefaultInterface("wlan0");
        FakeConnman connman(QStringLiteral("online"));
        connman.addService(wifiPath, {{"State", "online"}, {"Ethernet", FakeConnman::ethernet("wlan0")}});
        RestClient client;
        CDBNetworkManager manager;
        connman.settle();
        NetworkStateInteractor interactor(client.repository.get(), &manager);
        QVERIFY(interactor.isNetworkConnected());

        connman.setState(QStringLiteral("ready"));
        // The change arrives later, so it is awaited. Once it has been seen, the connected answer
        // can be read at once.
        TRY_VERIFY(!interactor.isNetworkAvailable());
        QVERIFY(interactor.isNetworkConnected());
    }

    // Only a connection manager that has said "offline" holds requests back, not one still thinking.
    void aConnectionManagerThatHasNotAnsweredHoldsNothingBack()
    {
        FakeConnman connman(QStringLiteral("offline"));
        // Has to come before the manager is created, so that its first calls are held too.
        connman.holdReplies();
        RestClient client;
        CDBNetworkManager manager;
        NetworkStateInteractor interactor(client.repository.get(), &manager);
        // Waits until the manager has asked and is still unanswered. Otherwise the two checks
        // below might run before any call was made and prove nothing about a pending reply.
        TRY_COMPARE(connman.heldCount(), 2);
        QVERIFY(interactor.isNetworkAvailable());
        QVERIFY(interactor.isNetworkConnected());

        connman.releaseReplies();
        TRY_VERIFY(!interactor.isNetworkAvailable());
        QVERIFY(!interactor.isNetworkConnected());
    }

    void requestsGoOutWithoutAConnectionManager()
    {
        RestClient client;
        client.transport.server.setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/auth/sign_in"), 200,
                                         R"({"id":1})", {{"access-token", "T"}, {"client", "C"}, {"uid", "U"}});
        CDBNetworkManager manager;
        NetworkStateInteractor interactor(client.repository.get(), &manager);
        QVERIFY(interactor.isNetworkAvailable());

        QVERIFY(settles([&](auto done, auto error) {
            // login delivers an agent and its headers while done takes no arguments, so the lambda
            // drops both; only the arrival of the request matters here.
            client.repository->login(QStringLiteral("a@b.c"), QStringLiteral("pw"),
                                     [done](const AgentData &, const AgentDataHeader &) { done(); }, error);
        }));
        QCOMPARE(client.transport.server.lastRequest().path, QStringLiteral("/api/v1/auth/sign_in"));
    }

    void webLinkFollowsTheBackend()
    {
        RestClient client;
        CDBNetworkManager manager;
        NetworkStateInteractor interactor(client.repository.get(), &manager);
        interactor.setBackend(QStringLiteral("h2"));
        QCOMPARE(interactor.webLink(), QStringLiteral("http://h2"));
    }
};

TELVARION_TEST(NetworkStateInteractorTest)

#include "NetworkStateInteractorTest.moc"
