/*
 * Tests CDBNetworkManager against a fake connection manager on a private bus and a prepared
 * routing table. The manager mirrors state, services and technologies, and names as default route
 * the online service whose interface carries the system's default route. Each case first sets up
 * services and state, then builds the manager, lets the answers come in and watches signals while
 * the fake changes. Answers are asynchronous, so checks wait for a signal or for the exchange to
 * settle. The last cases cover a connection manager that hangs or is absent, and the state names.
 */
#include "EventWait.h"
#include "FakeConnman.h"
#include "RouteFiles.h"
#include "TestRegistry.h"

#include "device/connman/CDBNetworkManager.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The start of the last part tells the kind of service: wifi_ or ethernet_.
const QString wifiPath = QStringLiteral("/net/connman/service/wifi_0a1b_managed_psk");
const QString otherWifiPath = QStringLiteral("/net/connman/service/wifi_0c0d_managed_none");
const QString ethernetPath = QStringLiteral("/net/connman/service/ethernet_0a1b_cable");
// technologies() reports the last part of such a path, here "wifi".
const QString wifiTechnology = QStringLiteral("/net/connman/technology/wifi");
const QString bluetoothTechnology = QStringLiteral("/net/connman/technology/bluetooth");

// Properties of a service tied to a network interface. The interface is what links it to the
// default route in RouteFiles; the state decides whether it may become the route.
QVariantMap serviceOn(const QString &state, const QString &interface)
{
    return {{"State", state}, {"Ethernet", FakeConnman::ethernet(interface)}};
}

} // namespace

// Each case, and each data row, starts from a fresh routing table and a fresh fake; only the
// private bus is shared.
class CDBNetworkManagerTest : public QObject
{
    Q_OBJECT

private:
    // Says which interface has the default route; a case may change it while the manager runs.
    std::unique_ptr<RouteFiles> m_routes;
    // A case may reset this itself to make the connection manager vanish; cleanup() then resets an
    // empty pointer, which does nothing.
    std::unique_ptr<FakeConnman> m_connman;

    /** The manager goes online after it is built, so that its spies see the whole change. */
    void goOnline(CDBNetworkManager &manager)
    {
        // The spy must exist before the state changes, or wait() could miss the signal. Settling
        // afterwards lets the service look-up that the change starts run to its end.
        QSignalSpy state(&manager, &CDBNetworkManager::stateChanged);
        m_connman->setState("online");
        QVERIFY(state.wait(EventWait::limitMs));
        m_connman->settle();
    }

private slots:
    // Runs once before the cases, so that the first use of the system bus already reaches the
    // private one and not the machine's own services.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Runs before each case and row. Starting idle with wlan0 as default interface, a case needs
    // to state only what differs.
    void init()
    {
        m_routes = std::make_unique<RouteFiles>();
        m_routes->setDefaultInterface("wlan0");
        m_connman = std::make_unique<FakeConnman>(QStringLiteral("idle"));
        // Without this check, a fake that failed to start would look like an absent connection
        // manager in each case.
        QVERIFY(m_connman->isServing());
    }

    void cleanup()
    {
        m_connman.reset();
        m_routes.reset();
    }

    void defaultRouteFollowsTheServiceState_data()
    {
        QTest::addColumn<QString>("serviceState");
        QTest::addColumn<bool>("hasRoute");

        QTest::newRow("online service") << "online" << true;
        QTest::newRow("ready service") << "ready" << false;
    }

    void defaultRouteFollowsTheServiceState()
    {
        QFETCH(QString, serviceState);
        QFETCH(bool, hasRoute);
        // Both rows put the service on the default interface, so its state alone decides.
        m_connman->addService(wifiPath, serviceOn(serviceState, "wlan0"));
        CDBNetworkManager manager;
        m_connman->settle();
        QVERIFY(!manager.isStateOnline());
        QSignalSpy routeChanged(&manager, &CDBNetworkManager::defaultRouteChanged);
        QSignalSpy connectedChanged(&manager, &CDBNetworkManager::connectedChanged);

        goOnline(manager);
        QVERIFY(manager.isStateOnline());
        // A ready service is passed over although the manager itself is online: no route, no
        // connection and no Wi-Fi.
        QCOMPARE(routeChanged.count(), hasRoute ? 1 : 0);
        QCOMPARE(manager.connected(), hasRoute);
        QCOMPARE(manager.defaultRoute() != nullptr, hasRoute);
        QCOMPARE(manager.connectedWifi() != nullptr, hasRoute);
        // The rest reads through pointers that are null in the row without a route.
        if (!hasRoute)
            return;
        QCOMPARE(manager.defaultRoute()->path(), wifiPath);
        QCOMPARE(manager.connectedWifi()->path(), wifiPath);
        QCOMPARE(connectedChanged.count(), 1);
        QCOMPARE(connectedChanged.first().first().toBool(), true);
    }

    void onlineAtStartFindsItsRoute()
    {
        // Set without a signal before the manager exists, so the manager can learn it only by
        // asking at its start.
        m_connman->setState("online", FakeConnman::Announce::No);
        m_connman->addService(wifiPath, serviceOn("online", "wlan0"));
        CDBNetworkManager manager;
        m_connman->settle();
        QVERIFY(manager.valid());
        QCOMPARE(manager.state(), QStringLiteral("online"));
        QVERIFY(manager.defaultRoute());
        QVERIFY(manager.connected());
    }

    void stateReadyKeepsTheRoute()
    {
        m_connman->setState("online", FakeConnman::Announce::No);
        m_connman->addService(wifiPath, serviceOn("online", "wlan0"));
        CDBNetworkManager manager;
        m_connman->settle();
        // Kept to compare addresses later: the same object must stay the route, not an equal one
        // made anew.
        CDBService *route = manager.defaultRoute();
        QVERIFY(route);
        QStringList order;
        connect(&manager, &CDBNetworkManager::stateChanged, this, [&](const QString &state) { order << state; });
        connect(&manager, &CDBNetworkManager::isStateOnlineChanged, this,
                [&](bool online) { order << QStringLiteral("online %1").arg(online); });

        m_connman->setState("ready");
        // The state's name is announced before the online flag; false is formatted as 0.
        TRY_COMPARE(order, (QStringList{"ready", "online 0"}));
        QVERIFY(!manager.isStateOnline());
        // Leaving online for ready neither drops the route nor looks for another.
        QCOMPARE(manager.defaultRoute(), route);
        QVERIFY(manager.connected());
    }

    void removedRouteIsReplacedWhileOnline()
    {
        m_connman->setState("online", FakeConnman::Announce::No);
        m_connman->addService(wifiPath, serviceOn("online", "wlan0"));
        // A second online service that is not the route yet, as the default interface is still
        // wlan0.
        m_connman->addService(ethernetPath, serviceOn("online", "eth0"));
        CDBNetworkManager manager;
        m_connman->settle();
        QVERIFY(manager.defaultRoute());
        QList<QString> routes;
        // The signal carries null when the route is lost, so the pointer is tested before its path
        // is read.
        connect(&manager, &CDBNetworkManager::defaultRouteChanged, this,
                [&](CDBService *route) { routes << (route ? route->path() : QStringLiteral("none")); });

        // Changed before the removal: losing the route starts a new look-up, which must already
        // find eth0.
        m_routes->setDefaultInterface("eth0");
        m_connman->removeServices({wifiPath});
        // Receivers hear of the loss before the new route.
        TRY_COMPARE(routes, (QStringList{"none", ethernetPath}));
        QCOMPARE(manager.defaultRoute()->path(), ethernetPath);
        QVERIFY(manager.connected());
    }

    void changedRouteIsLookedAtAgain()
    {
        m_connman->setState("online", FakeConnman::Announce::No);
        m_connman->addService(wifiPath, serviceOn("online", "wlan0"));
        CDBNetworkManager manager;
        m_connman->settle();
        CDBService *route = manager.defaultRoute();
        // The spies start after the first look-up has settled, so they count only what the
        // announcement causes.
        QSignalSpy routeChanged(&manager, &CDBNetworkManager::defaultRouteChanged);
        QSignalSpy wifiChanged(&manager, &CDBNetworkManager::connectedWifiChanged);
        m_connman->announceChanged({wifiPath, ethernetPath});
        TRY_COMPARE(routeChanged.count(), 1);
        // The change is signalled although the route is the very same object, so receivers must
        // not take the signal as proof of a new service.
        QCOMPARE(manager.defaultRoute(), route);
        // Reported once with the route, and once more when the second look, whose answers come later,
        // visits the Wi-Fi service on the way and makes it anew; nothing after that.
        TRY_COMPARE(wifiChanged.count(), 2);
        // Further rounds give a third signal the chance to appear before the count is checked
        // again.
        m_connman->settle(3);
        QCOMPARE(wifiChanged.count(), 2);
    }

    void lastWifiBeforeTheRouteIsTheConnectedOne()
    {
        // The order of adding matters: both Wi-Fi services stand before the Ethernet one, which is
        // on the default interface and becomes the route. The idle one comes first, so the online
        // one is the last seen.
        m_connman->addService(otherWifiPath, serviceOn("idle", "wlan1"));
        m_connman->addService(wifiPath, serviceOn("online", "wlan2"));
        m_connman->addService(ethernetPath, serviceOn("online", "wlan0"));
        CDBNetworkManager manager;
        m_connman->settle();
        QSignalSpy wifiChanged(&manager, &CDBNetworkManager::connectedWifiChanged);

        goOnline(manager);
        QCOMPARE(manager.defaultRoute()->path(), ethernetPath);
        // Two Wi-Fi services seen in two look-ups give the 4 signals.
        QCOMPARE(manager.connectedWifi()->path(), wifiPath);
        // Once per Wi-Fi service on the way, and again in the check that the new route starts.
        QCOMPARE(wifiChanged.count(), 4);
    }

    void wifiIsHiddenWithoutARoute()
    {
        // Online, but on wlan1 while the default route is on wlan0, so no service matches.
        m_connman->addService(wifiPath, serviceOn("online", "wlan1"));
        CDBNetworkManager manager;
        m_connman->settle();
        QSignalSpy wifiChanged(&manager, &CDBNetworkManager::connectedWifiChanged);
        goOnline(manager);
        // The Wi-Fi service is signalled as it is passed, yet connectedWifi() still answers null
        // because there is no default route. Receivers must therefore read the getter rather than
        // rely on the signal alone.
        QCOMPARE(wifiChanged.count(), 1);
        QVERIFY(!manager.defaultRoute());
        QCOMPARE(manager.connectedWifi(), nullptr);
    }

    void managerProperties()
    {
        // Unsigned on the bus, an int in the manager's getter.
        m_connman->setManagerProperty("InputRequestTimeout", 120u, FakeConnman::Announce::No);
        CDBNetworkManager manager;
        m_connman->settle();
        QCOMPARE(manager.inputRequestTimeout(), 120);
        QVERIFY(!manager.offlineMode());
        QVERIFY(manager.available());
        QSignalSpy offline(&manager, &CDBNetworkManager::offlineModeChanged);
        QSignalSpy state(&manager, &CDBNetworkManager::stateChanged);

        // Announced this time: the property change must reach its own signal and leave
        // stateChanged silent.
        m_connman->setManagerProperty("OfflineMode", true);
        QVERIFY(offline.wait(EventWait::limitMs));
        QCOMPARE(offline.first().first().toBool(), true);
        QVERIFY(manager.offlineMode());
        QCOMPARE(state.count(), 0);
    }

    void technologies()
    {
        // Not powered, so it is missing from the first list though the connection manager knows
        // it.
        m_connman->addTechnology(bluetoothTechnology, {{"Powered", false}});
        m_connman->addTechnology(wifiTechnology, {{"Powered", true}});
        CDBNetworkManager manager;
        m_connman->settle();
        QCOMPARE(manager.technologies(), QStringList{"wifi"});
        QSignalSpy changed(&manager, &CDBNetworkManager::technologiesChanged);

        m_connman->setTechnologyProperty(bluetoothTechnology, "Powered", true);
        QVERIFY(changed.wait(EventWait::limitMs));
        // The names are in alphabetical order, not in order of appearance: cellular, added last,
        // later lands between the other two.
        QCOMPARE(changed.first().first().toStringList(), (QStringList{"bluetooth", "wifi"}));

        // Gone from the connection manager, still mirrored with its last properties.
        m_connman->announceTechnologyRemoved(bluetoothTechnology);
        // No signal is expected, so there is nothing to wait for but a fixed time.
        QTest::qWait(50);
        QCOMPARE(manager.technologies(), (QStringList{"bluetooth", "wifi"}));

        const QString cellular = QStringLiteral("/net/connman/technology/cellular");
        m_connman->addTechnology(cellular, {{"Powered", true}});
        // A technology already powered when announced appears without a further property change.
        m_connman->announceTechnologyAdded(cellular);
        TRY_COMPARE(manager.technologies(), (QStringList{"bluetooth", "cellular", "wifi"}));
    }

    void aConnectionManagerThatHangsHoldsNothingUp_data()
    {
        QTest::addColumn<bool>("answersLate");
        QTest::newRow("answers late") << true;
        QTest::newRow("never answers") << false;
    }

    // Asked without waiting: a connection manager that takes its time would otherwise freeze the screen
    // at every start and every change of state until the bus gave up on it.
    void aConnectionManagerThatHangsHoldsNothingUp()
    {
        QFETCH(bool, answersLate);
        m_connman->setState("online", FakeConnman::Announce::No);
        m_connman->addService(wifiPath, serviceOn("online", "wlan0"));
        m_connman->addTechnology(wifiTechnology, {{"Powered", true}});
        // Held before the manager is built, so that its very first questions stay unanswered.
        m_connman->holdReplies();

        CDBNetworkManager manager;
        QSignalSpy online(&manager, &CDBNetworkManager::isStateOnlineChanged);
        // The screen goes on while both questions are held.
        TRY_COMPARE(m_connman->heldCount(), 2);
        // Reaching this line shows that the constructor returned without answers; until they come
        // the manager is not valid.
        QVERIFY(!manager.valid());

        if (answersLate) {
            // The late answers must lead to the same result as prompt ones: route, online state,
            // signalled once, and technologies.
            m_connman->releaseReplies();
            TRY_VERIFY(manager.defaultRoute());
            QCOMPARE(manager.defaultRoute()->path(), wifiPath);
            QVERIFY(manager.isStateOnline());
            QCOMPARE(online.count(), 1);
            QVERIFY(manager.connected());
            TRY_COMPARE(manager.technologies(), QStringList{"wifi"});
            return;
        }
        // Gone without answering: the state stays unknown and the manager usable.
        m_connman.reset();
        // Lets the failed calls come back; no signal announces them.
        QTest::qWait(50);
        QVERIFY(!manager.valid());
        QVERIFY(!manager.isStateOnline());
        QCOMPARE(online.count(), 0);
    }

    void absentConnectionManager()
    {
        // Undoes what init() started, so the manager finds nobody on the bus. It must report empty
        // values, not an error or a wait.
        m_connman.reset();
        CDBNetworkManager manager;
        QVERIFY(!manager.available());
        QVERIFY(!manager.valid());
        QCOMPARE(manager.state(), QString());
        QVERIFY(!manager.isStateOnline());
        QVERIFY(!manager.connected());
        QCOMPARE(manager.technologies(), QStringList());
    }

    void stateNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");

        QTest::newRow("online") << "online" << int(CDBNetworkManager::Online);
        QTest::newRow("ready") << "ready" << int(CDBNetworkManager::Ready);
        // Matching is case-sensitive: a capital O is as unknown as an empty text.
        QTest::newRow("capital O") << "Online" << int(CDBNetworkManager::Unknow);
        QTest::newRow("empty") << "" << int(CDBNetworkManager::Unknow);
    }

    void stateNames()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        QCOMPARE(int(CDBNetworkManager::stateFromString(text)), state);
        QCOMPARE(CDBNetworkManager::stateToString(CDBNetworkManager::Online), QStringLiteral("Onlne"));
        QCOMPARE(int(CDBNetworkManager::Unknow), 99);
    }
};

TELVARION_TEST(CDBNetworkManagerTest)

#include "CDBNetworkManagerTest.moc"
