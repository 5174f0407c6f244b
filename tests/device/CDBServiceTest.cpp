/*
 * Checks how CDBService turns ConnMan's answers and the kernel's route tables into its properties
 * and signals. The whole run uses a private system bus, on which a FakeConnman plays the
 * connection manager. A service asks for its properties as soon as it is built and gets the answer
 * through the event loop, so a test registers the service on the fake, builds the CDBService and
 * waits in answered() before looking at it. RouteFiles supplies the route tables; where a test
 * needs a route at the start, it is written before the service exists.
 */
#include "EventWait.h"
#include "FakeConnman.h"
#include "RouteFiles.h"
#include "TestRegistry.h"

#include "device/connman/CDBService.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// technicalName() must return "wifi" for this path: the last path element, cut at its first
// underscore.
const QString wifiPath = QStringLiteral("/net/connman/service/wifi_0a1b_managed_psk");

// The interface inside "Ethernet" is what isDefault() compares with the interface of the default
// route, so the argument decides whether the two match.
QVariantMap onlineOn(const QString &interface)
{
    return {{"State", "online"}, {"Name", "Office"}, {"Ethernet", FakeConnman::ethernet(interface)}};
}

/** Whether the service's first answer came: a service asks for its properties without waiting. */
bool answered(CDBService &service)
{
    // The spy has to be connected before the event loop runs, or the signal could pass unseen. An
    // answer that is already in must be caught by valid(), because wait() counts just new
    // emissions and would then sit out its full limit and return false.
    QSignalSpy updated(&service, &CDBService::propertyUpdated);
    return service.valid() || updated.wait(EventWait::limitMs);
}

} // namespace

class CDBServiceTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and skips them if it fails, so no test goes on
    // without the private bus.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void defaultRouteInterface_data()
    {
        QTest::addColumn<QByteArray>("ipv4");
        QTest::addColumn<QByteArray>("ipv6");
        QTest::addColumn<QString>("interface");

        const QByteArray heading = RouteFiles::heading();
        // An IPv6 address in the route table is 32 hex digits without colons; all zeros with
        // prefix length 00 stands for any destination.
        const QByteArray zeros(32, '0');
        // The eth0 line comes first but must be passed over: the search has to go on to the line
        // with destination 00000000 and flags 0003 instead of taking the first interface it meets.
        QTest::newRow("gateway to everywhere")
            << heading + RouteFiles::ipv4Line("eth0", "0000A8C0", "0001") + RouteFiles::ipv4Line("wlan0", "00000000", "0003")
            << QByteArray() << "wlan0";
        // The flags are 0001, as on the rejected eth0 lines, and the destination is not zero, yet
        // ppp0 is accepted. Flags and destination alone therefore do not explain the choice.
        QTest::newRow("point-to-point link, any destination")
            << heading + RouteFiles::ipv4Line("ppp0", "0A000000", "0001") << QByteArray() << "ppp0";
        // Differs from the accepted wlan0 line in the flags: 0001 lacks the gateway bit that 0003
        // has. An empty name is the result when nothing qualifies.
        QTest::newRow("a link route without gateway is not default")
            << heading + RouteFiles::ipv4Line("eth0", "00000000", "0001") << QByteArray() << "";
        // The IPv4 table exists but holds just its heading, so the search moves on to IPv6. The
        // run of spaces before rmnet0 must not end up in the name or shift the fields.
        QTest::newRow("IPv6 when IPv4 has none")
            << heading
            << zeros + " 00 " + zeros + " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00450003     rmnet0\n"
            << "rmnet0";
        // Here there is no IPv4 table at all, since a null array is not written. Flags ending in 1
        // are enough for this IPv6 route, unlike the IPv4 eth0 row above.
        QTest::newRow("IPv6 flags ending in 1")
            << QByteArray() << zeros + " 00 " + zeros + " 00 " + zeros + " 00000400 00000001 00000000 00000001 usb0\n"
            << "usb0";
        // Four fields instead of the ten of a full line: the name must not be taken from a line
        // that is too short, even though usb0 stands last in it.
        QTest::newRow("short IPv6 line skipped") << QByteArray() << zeros + " 00 00000003 usb0\n" << "";
        QTest::newRow("IPv4 wins over IPv6")
            << heading + RouteFiles::ipv4Line("wlan0", "00000000", "0003")
            << zeros + " 00 " + zeros + " 00 " + zeros + " 00000400 00000001 00000000 00000003 usb0\n" << "wlan0";
    }

    void defaultRouteInterface()
    {
        QFETCH(QByteArray, ipv4);
        QFETCH(QByteArray, ipv6);
        QFETCH(QString, interface);
        RouteFiles routes;
        // Null and empty differ here: a null column leaves the file unwritten, while a table with
        // just a heading is written and tests a different path.
        if (!ipv4.isNull())
            routes.writeIpv4(ipv4);
        if (!ipv6.isNull())
            routes.writeIpv6(ipv6);
        QCOMPARE(CDBService::defaultRouteInterface(), interface);
    }

    void readsPropertiesAtConstruction_data()
    {
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");

        QTest::newRow("ready is connected") << QVariantMap{{"State", "ready"}} << "connected" << QVariant(true);
        QTest::newRow("ready is not connecting") << QVariantMap{{"State", "ready"}} << "connecting" << QVariant(false);
        QTest::newRow("configuration is connecting")
            << QVariantMap{{"State", "configuration"}} << "connecting" << QVariant(true);
        QTest::newRow("failure is not connected") << QVariantMap{{"State", "failure"}} << "connected" << QVariant(false);
        // The "connected" property compares the state with case. isDefault() does not, as the
        // "online compared without case" row of defaultFlag_data() shows.
        QTest::newRow("Online in capitals is not connected")
            << QVariantMap{{"State", "Online"}} << "connected" << QVariant(false);
        QTest::newRow("psk") << QVariantMap{{"Security", QStringList{"psk"}}} << "securityType"
                             << QVariant(int(CDBService::SecurityPSK));
        // The order of the list does not decide: "psk" stands first and WEP still wins. With the
        // next row, the precedence is that both none and wep go before psk.
        QTest::newRow("wep before psk") << QVariantMap{{"Security", QStringList{"psk", "wep"}}} << "securityType"
                                        << QVariant(int(CDBService::SecurityWEP));
        QTest::newRow("none before all") << QVariantMap{{"Security", QStringList{"psk", "none"}}} << "securityType"
                                         << QVariant(int(CDBService::SecurityNone));
        QTest::newRow("capitals unknown") << QVariantMap{{"Security", QStringList{"PSK"}}} << "securityType"
                                          << QVariant(int(CDBService::SecurityUnknown));
        QTest::newRow("frequency") << QVariantMap{{"Frequency", 2412u}} << "frequency" << QVariant(ushort(2412));
        // 65536 + 5180 = 70716 does not fit in a ushort; the cast drops the 65536 and leaves 5180.
        QTest::newRow("frequency keeps its low 16 bits")
            << QVariantMap{{"Frequency", 65536u + 5180u}} << "frequency" << QVariant(ushort(5180));
        QTest::newRow("strength byte") << QVariantMap{{"Strength", QVariant::fromValue(uchar(73))}} << "strength"
                                       << QVariant(73u);
        QTest::newRow("nested dictionary")
            << QVariantMap{{"IPv4", QVariantMap{{"Address", "10.0.0.2"}}}} << "ipv4"
            << QVariant(QVariantMap{{"Address", "10.0.0.2"}});
        // A missing key gives an empty value of the property's own type, here a QStringList, and
        // not an invalid QVariant.
        QTest::newRow("absent key reads empty") << QVariantMap{{"State", "idle"}} << "nameservers"
                                                << QVariant(QStringList());
    }

    void readsPropertiesAtConstruction()
    {
        QFETCH(QVariantMap, properties);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        FakeConnman connman;
        connman.addService(wifiPath, properties);
        CDBService service(wifiPath);
        QVERIFY(answered(service));
        QVERIFY(service.valid());
        // CDBService has its own property() taking a QString, which hides the one of QObject.
        // Going through the base class reaches QObject::property(), which reads the declared Qt
        // property by name.
        const QObject *object = &service;
        QCOMPARE(object->property(property.toLatin1().constData()), value);
    }

    void technicalName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");

        QTest::newRow("wifi service") << wifiPath << "wifi";
        QTest::newRow("ethernet service") << "/net/connman/service/ethernet_0a1b_cable" << "ethernet";
        QTest::newRow("no underscore") << "/net/connman/service/cellular" << "cellular";
        QTest::newRow("empty path") << "" << "";
    }

    void technicalName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        // No FakeConnman runs here, so the name has to come from the path alone, without any
        // answer from the bus.
        QCOMPARE(CDBService(path).technicalName(), name);
    }

    void defaultFlag_data()
    {
        QTest::addColumn<QByteArray>("routeInterface");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<bool>("isDefault");

        QTest::newRow("online on the route's interface") << QByteArray("wlan0") << onlineOn("wlan0") << true;
        QTest::newRow("online on another interface") << QByteArray("eth0") << onlineOn("wlan0") << false;
        QVariantMap ready = onlineOn("wlan0");
        ready["State"] = "ready";
        QTest::newRow("ready is not online") << QByteArray("wlan0") << ready << false;
        QVariantMap capital = onlineOn("wlan0");
        capital["State"] = "Online";
        QTest::newRow("online compared without case") << QByteArray("wlan0") << capital << true;
        // Without a route the default interface is the empty string, which equals the service's
        // empty interface, so an online service counts as default. The next row has a named
        // interface and does not match.
        QTest::newRow("no route, empty interface") << QByteArray() << onlineOn("") << true;
        QTest::newRow("no route, named interface") << QByteArray() << onlineOn("wlan0") << false;
    }

    void defaultFlag()
    {
        QFETCH(QByteArray, routeInterface);
        QFETCH(QVariantMap, properties);
        QFETCH(bool, isDefault);
        // The routes are set before the service is built, so they are in place when its answer
        // arrives.
        RouteFiles routes;
        if (!routeInterface.isEmpty())
            routes.setDefaultInterface(routeInterface);
        FakeConnman connman;
        connman.addService(wifiPath, properties);
        CDBService service(wifiPath);
        QVERIFY(answered(service));
        QCOMPARE(service.isDefault(), isDefault);
    }

    void refreshReportsAChangedDefaultFlag()
    {
        RouteFiles routes;
        routes.setDefaultInterface("wlan0");
        FakeConnman connman;
        // The service is online on eth0 while the route goes through wlan0, so the flag starts out
        // false and can later change without any change to the service itself.
        connman.addService(wifiPath, onlineOn("eth0"));
        CDBService service(wifiPath);
        QVERIFY(answered(service));
        QVERIFY(!service.isDefault());
        QSignalSpy updated(&service, &CDBService::propertyUpdated);
        QSignalSpy defaultChanged(&service, &CDBService::defaultChanged);

        // A refresh that finds nothing new still reports propertyUpdated once, but must not emit
        // defaultChanged.
        service.refresh();
        QVERIFY(updated.wait(EventWait::limitMs));
        QCOMPARE(updated.count(), 1);
        QCOMPARE(defaultChanged.count(), 0);

        // Just the route table changes; the fake's properties stay the same. The flag is therefore
        // worked out again on refresh, not only when a property differs.
        routes.setDefaultInterface("eth0");
        service.refresh();
        QVERIFY(updated.wait(EventWait::limitMs));
        QCOMPARE(defaultChanged.count(), 1);
        QCOMPARE(defaultChanged.first().first().toBool(), true);
    }

    // Nothing answers on the bus, so the getters are read at once, without waiting, and must give
    // their empty values.
    void missingServiceLeavesItEmpty()
    {
        CDBService service(wifiPath);
        QVERIFY(!service.valid());
        QCOMPARE(service.state(), QString());
        QVERIFY(!service.isDefault());
    }

    void stateChangeSignalsInOrder()
    {
        FakeConnman connman;
        connman.addService(wifiPath, {{"State", "configuration"}});
        CDBService service(wifiPath);
        QVERIFY(answered(service));
        // One list shared by the three handlers keeps the order between different signals, which
        // separate spies would lose.
        QStringList order;
        connect(&service, &CDBService::stateChanged, this, [&](const QString &state) { order << "state " + state; });
        connect(&service, &CDBService::connectedChanged, this,
                [&](bool connected) { order << QStringLiteral("connected %1").arg(connected); });
        connect(&service, &CDBService::connectingChanged, this,
                [&](bool connecting) { order << QStringLiteral("connecting %1").arg(connecting); });

        connman.setServiceProperty(wifiPath, "State", "ready");
        // Going from "configuration" to "ready" changes the state once, but the connected and
        // connecting pair is emitted twice. The exact list pins both the order and the repeat; a
        // bool prints as 1 or 0.
        TRY_COMPARE(order, (QStringList{"state ready", "connected 1", "connecting 0", "connected 1", "connecting 0"}));
        QCOMPARE(service.state(), QStringLiteral("ready"));
    }

    void propertyChangesWithoutTheirOwnSignal()
    {
        FakeConnman connman;
        connman.addService(wifiPath, {{"State", "ready"}, {"Name", "Office"}, {"Security", QStringList{"none"}}});
        CDBService service(wifiPath);
        QVERIFY(answered(service));
        QSignalSpy security(&service, &CDBService::securityChanged);
        QSignalSpy securityType(&service, &CDBService::securityTypeChanged);
        QSignalSpy name(&service, &CDBService::nameChanged);

        // Name is set before Security on purpose: D-Bus keeps the order of messages from one
        // sender, so once securityChanged arrives the name change has been handled too, and a
        // nameChanged count of 0 means something.
        connman.setServiceProperty(wifiPath, "Name", "Home");
        connman.setServiceProperty(wifiPath, "Security", QStringList{"psk"});
        QVERIFY(security.wait(EventWait::limitMs));
        QCOMPARE(service.name(), QStringLiteral("Home"));
        QCOMPARE(name.count(), 0);
        QCOMPARE(securityType.count(), 0);
        // The type follows the new Security list although securityTypeChanged was not emitted, so
        // a listener has to use securityChanged to notice it.
        QCOMPARE(service.securityType(), int(CDBService::SecurityPSK));
        QCOMPARE(service.property(QStringLiteral("name")), QVariant(QStringLiteral("Home")));
        QVERIFY(!service.property(QString()).isValid());
    }
};

TELVARION_TEST(CDBServiceTest)

#include "CDBServiceTest.moc"
