/*
 * Runs a conference against a local fixture and checks what it draws from the selected activity
 * card. The card reaches the conference only through setActivityModel: with it, the selected
 * object becomes the target for distances and stopping the conference deletes the activity's room
 * on the server; without it, neither happens. Both tests connect through startConference, then
 * stop and look at the requests the server received.
 */
#include "../viewmodels/ActivityFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "vks/parser/DataChannelMessageParser.h"

#include <QGeoCoordinate>

namespace {

const QString RoomPath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/room");
// GeoJSON puts longitude first, so this point is latitude 55.75, longitude 37.5, the reverse of
// the QGeoCoordinate argument order.
const QByteArray CardWithObject = R"({"media_connection_type":"vc",
    "objects":[{"name":"Дом","geometry":{"type":"Point","coordinates":[37.5,55.75]}}]})";

/** A conference of the inspector in the activity's room, connected. */
bool startConference(ActivityFixture &fixture)
{
    // The result is true only if the connected callback has run exactly once within 5 seconds.
    int connected = 0;
    fixture.vks->startVKS(QStringLiteral("wss://media.example"), QStringLiteral("77"), QStringLiteral("Комната"),
                          QStringLiteral("1234"), [&connected](bool) { ++connected; }, [](const QString &) {}, 0, 0);
    return QTest::qWaitFor([&connected] { return connected == 1; }, 5000);
}

} // namespace

// What the conference takes from the activity card: the selected object's position and the room to close.
class ConferenceActivityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void withoutTheCardTheConferenceHasNoObjectAndClosesNoRoom()
    {
        ActivityFixture fixture;
        fixture.vks->updateAgentData();
        fixture.select(CardWithObject);
        fixture.server().setReply(QStringLiteral("DELETE"), RoomPath, 200, R"({"success":true})");
        // An arbitrary position that must survive the call: when there is no object, the output
        // argument is left untouched.
        QGeoCoordinate coordinate(1, 2);
        QVERIFY(!fixture.vks->selectedObjectCoordinate(coordinate));
        QCOMPARE(coordinate, QGeoCoordinate(1, 2));

        QVERIFY(startConference(fixture));
        fixture.vks->stopVKS();
        // A request would go out asynchronously, so its absence means something only after some
        // time in the event loop.
        QTest::qWait(200);
        QVERIFY(fixture.requests(QStringLiteral("DELETE"), RoomPath).isEmpty());
    }

    void theCardsSelectedObjectIsTheTargetAndTheInspectorsStopClosesItsRoom()
    {
        ActivityFixture fixture;
        fixture.vks->updateAgentData();
        fixture.vks->setActivityModel(&fixture.model);
        QGeoCoordinate coordinate;
        QVERIFY(!fixture.vks->selectedObjectCoordinate(coordinate));

        fixture.select(CardWithObject);
        QVERIFY(fixture.vks->selectedObjectCoordinate(coordinate));
        QCOMPARE(coordinate, QGeoCoordinate(55.75, 37.5));

        // Without a task coordinate the control person is measured against the selected object.
        int distance = -2;
        // The start value of -2 lies far from the expected distance, so a signal that does not
        // come fails the check.
        connect(fixture.vks.get(), &VKSInteractor::displayDistanceToObject, [&distance](int metres) { distance = metres; });
        fixture.vks->parser()->dispatch(R"({"type":"participant-info","participant":{"id":42,"type":"control_person",
            "deviceInfo":{"isJailBroken":false,"batteryState":"unknown","isLocationEnabled":true},
            "location":{"type":"Feature","geometry":{"type":"Point","coordinates":[37.5,55.7509]},
            "properties":{"accuracy":3,"mocked":false}}}})");
        // The person stands 0.0009 degrees of latitude north of the object; at about 111 km a
        // degree that is 100 metres.
        QVERIFY2(qAbs(distance - 100) <= 2, qPrintable(QString::number(distance)));

        // The same id as in RoomPath. Stopping the conference empties it again, which the last
        // check waits for.
        fixture.settings()->setLastStartedVksTaskId(QStringLiteral("A1"));
        fixture.server().setReply(QStringLiteral("DELETE"), RoomPath, 200, R"({"success":true})");
        QVERIFY(startConference(fixture));
        fixture.vks->stopVKS();
        QTRY_COMPARE(fixture.requests(QStringLiteral("DELETE"), RoomPath).size(), 1);
        QTRY_COMPARE(fixture.settings()->lastStartedVksTaskId(), QString());
    }
};

TELVARION_TEST(ConferenceActivityTest)
#include "ConferenceActivityTest.moc"
