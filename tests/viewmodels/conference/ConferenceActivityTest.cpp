/*
 * Runs conferences against a local server and a raw peer, and checks what passes between the
 * activity card and the call. Card JSON goes in through select, the model offers it through
 * conferenceHooks, and the interactor uses it once setActivityHooks has been called. The results
 * are read at the far ends: distances from a signal, room requests at the server, and messages at
 * the peer. Tests that use the fixture's own interactor call updateAgentData before anything else.
 * Replies and messages arrive through the event loop, so the checks on them wait.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "../../interactors/conference/ConferenceFixture.h"
#include "../ActivityFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "MessageCatcher.h"
#include "common/pages/StartScreenProvider.h"
#include "interactors/DailyTrackInteractor.h"
#include "interactors/ProfileInteractor.h"
#include "interactors/conference/DataChannelMessageParser.h"
#include "storage/repositories/DailyTrackRepository.h"
#include "viewmodels/conference/VKSModel.h"
#include "viewmodels/lists/account/CurrentUserModel.h"

#include <QGeoCoordinate>

namespace {

// Holds the activity type 4 and the id A1, the same pair the tests pass to processStartVks, so a
// request for another task would not be counted here.
const QString RoomPath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/room");
// GeoJSON puts longitude first, so [37.5,55.75] must come out as QGeoCoordinate(55.75, 37.5),
// which takes latitude first.
const QByteArray CardWithObject = R"({"media_connection_type":"vc",
    "objects":[{"name":"Дом","geometry":{"type":"Point","coordinates":[37.5,55.75]}}]})";
// Two actions let a test move to index 1 and tell v2/c2 from the first one. The check list is
// picked by its guid g1 together with its entity id 12.
const QByteArray CardWithActions = R"({"media_connection_type":"vc",
    "control_actions":[{"name":"Осмотр","vask_id":"v1","code":"c1"},{"name":"Опрос","vask_id":"v2","code":"c2"}],
    "control_check_lists":[{"object":{"title":"Дом","guid":"o1"},
        "check_lists":[{"guid":"g1","standard_entity_id":12,"name":"Лист"}]}]})";

/** The action of each received message of the type word, as "key=value" of the named keys. */
QStringList actionsOf(const ConferenceFixture::RawPeer &peer, const QString &type, const QStringList &keys)
{
    QStringList found;
    for (const QString &text : peer.received(type)) {
        // Text that is not JSON, or has no action object, still yields an entry with empty values,
        // such as "vask_id= code=", so a malformed message shows up in the comparison instead of
        // vanishing.
        const QJsonObject action = QJsonDocument::fromJson(text.toUtf8()).object().value(QLatin1String("action")).toObject();
        QStringList values;
        for (const QString &key : keys)
            values << key + QLatin1Char('=') + action.value(key).toString();
        found << values.join(QLatin1Char(' '));
    }
    return found;
}

/** A conference of the inspector in the activity's room, connected. */
bool startConference(ActivityFixture &fixture)
{
    // Counts the callback's calls and ignores its bool. The result is false when no call comes
    // within the limit, which is why callers wrap this in QVERIFY. Room 77 is the one the raw
    // peers join.
    int connected = 0;
    fixture.vks->startVKS(QStringLiteral("wss://media.example"), QStringLiteral("77"), QStringLiteral("Комната"),
                          QStringLiteral("1234"), [&connected](bool) { ++connected; }, [](const QString &) {}, 0, 0);
    return QTest::qWaitFor([&connected] { return connected == 1; }, EventWait::limitMs);
}

} // namespace

// What the conference takes from the activity card: the selected object's position and the room to close.
class ConferenceActivityTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests; if it fails, Qt Test runs none of them.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void withoutTheCardTheConferenceHasNoObjectAndClosesNoRoom()
    {
        ActivityFixture fixture;
        fixture.vks->updateAgentData();
        fixture.select(CardWithObject);
        fixture.server().setReply(QStringLiteral("DELETE"), RoomPath, 200, R"({"success":true})");
        // Starts at a recognisable value to show that a refused lookup leaves the caller's
        // coordinate as it was.
        QGeoCoordinate coordinate(1, 2);
        QVERIFY(!fixture.vks->selectedObjectCoordinate(coordinate));
        QCOMPARE(coordinate, QGeoCoordinate(1, 2));

        QVERIFY(startConference(fixture));
        fixture.vks->stopVKS();
        // A request that must not happen cannot be waited for, so the test gives a late one 200 ms
        // to reach the server before checking that there is none.
        QTest::qWait(200);
        QVERIFY(fixture.requests(QStringLiteral("DELETE"), RoomPath).isEmpty());
    }

    void theCardsSelectedObjectIsTheTargetAndTheInspectorsStopClosesItsRoom()
    {
        ActivityFixture fixture;
        fixture.vks->updateAgentData();
        fixture.vks->setActivityHooks(fixture.model.conferenceHooks());
        QGeoCoordinate coordinate;
        // The hooks alone are not enough: until a card is selected there is still no object to
        // report.
        QVERIFY(!fixture.vks->selectedObjectCoordinate(coordinate));

        fixture.select(CardWithObject);
        QVERIFY(fixture.vks->selectedObjectCoordinate(coordinate));
        QCOMPARE(coordinate, QGeoCoordinate(55.75, 37.5));

        // Without a task coordinate the control person is measured against the selected object.
        int distance = -2;
        connect(fixture.vks.get(), &VKSInteractor::displayDistanceToObject, [&distance](int metres) { distance = metres; });
        // The person stands at latitude 55.7509 and the object at 55.75 on the same meridian. The
        // difference of 0.0009 degrees, at about 111 km per degree, is 100 m, and the check allows
        // 2 m either way.
        fixture.vks->parser()->dispatch(R"({"type":"participant-info","participant":{"id":42,"type":"control_person",
            "deviceInfo":{"isJailBroken":false,"batteryState":"unknown","isLocationEnabled":true},
            "location":{"type":"Feature","geometry":{"type":"Point","coordinates":[37.5,55.7509]},
            "properties":{"accuracy":3,"mocked":false}}}})");
        QVERIFY2(qAbs(distance - 100) <= 2, qPrintable(QString::number(distance)));

        // Records A1 as the started task before the call. The stop is then expected both to delete
        // that task's room and to leave this setting empty.
        REQUIRE_WRITTEN(fixture.settings()->setLastStartedVksTaskId(QStringLiteral("A1")));
        fixture.server().setReply(QStringLiteral("DELETE"), RoomPath, 200, R"({"success":true})");
        QVERIFY(startConference(fixture));
        fixture.vks->stopVKS();
        TRY_COMPARE(fixture.requests(QStringLiteral("DELETE"), RoomPath).size(), 1);
        TRY_COMPARE(fixture.settings()->lastStartedVksTaskId(), QString());
    }

    void anActivityConferenceMeasuresToTheCardsObject()
    {
        ActivityFixture fixture;
        VksTaskProgressHooks hooks;
        // The execution an earlier task left loaded lies some 5 km north of the card's object.
        hooks.getCurrentTaskCoordinates = [](double &latitude, double &longitude) {
            // If this position were used as the target, the distance to the person at 55.7509
            // would be about 5.5 km, far from the expected 100 m, so the result shows which source
            // won.
            latitude = 55.80;
            longitude = 37.5;
            return true;
        };
        VksSessionOptions options;
        options.featuresBusAddress = QStringLiteral("unix:path=/nonexistent/bus");
        options.apiFactory = [] { return std::make_shared<LoopbackVksApi>(); };
        // A separate interactor is built here because the task hooks are handed over in the
        // constructor. It shares the fixture's settings, storage and repository, but gets its own
        // loopback API from the factory.
        VKSInteractor session(nullptr, fixture.settings(), fixture.geoManager.get(), fixture.storage(),
                              &fixture.networkState, hooks, fixture.client.repository.get(), options);
        session.setActivityHooks(fixture.model.conferenceHooks());
        fixture.select(CardWithObject);
        // Signals are public functions in Qt, so the test can announce an activity conference,
        // type 4 and task A1, without going through a page.
        emit session.processStartVks(4, QStringLiteral("wss://media.example"), QStringLiteral("A1"),
                                     QStringLiteral("77"), QStringLiteral("Комната"), QStringLiteral("1234"));

        int distance = -2;
        connect(&session, &VKSInteractor::displayDistanceToObject, [&distance](int metres) { distance = metres; });
        session.parser()->dispatch(R"({"type":"participant-info","participant":{"id":42,"type":"control_person",
            "deviceInfo":{"isJailBroken":false,"batteryState":"unknown","isLocationEnabled":true},
            "location":{"type":"Feature","geometry":{"type":"Point","coordinates":[37.5,55.7509]},
            "properties":{"accuracy":3,"mocked":false}}}})");
        QVERIFY2(qAbs(distance - 100) <= 2, qPrintable(QString::number(distance)));
    }

    void theCardsChoicesReachThePeerOfARunningConference()
    {
        ActivityFixture fixture;
        fixture.vks->updateAgentData();
        fixture.vks->setActivityHooks(fixture.model.conferenceHooks());
        fixture.select(CardWithActions);
        ConferenceFixture::RawPeer peer;
        // Joins before the conference starts, so the peer is already in the room when the card's
        // choices are sent.
        QVERIFY(peer.join(QStringLiteral("77")));
        QVERIFY(startConference(fixture));

        // The call goes by name through the meta-object, so the name and the Q_ARG types must
        // match the model's method exactly; otherwise invokeMethod returns false and the check
        // fails. Index 1 is the second action, v2/c2.
        QVERIFY(QMetaObject::invokeMethod(&fixture.model, "setSelectedActionIndex", Q_ARG(int, 1)));
        const QStringList second{QStringLiteral("vask_id=v2 code=c2")};
        TRY_COMPARE(actionsOf(peer, QStringLiteral("change-control-action"), {"vask_id", "code"}), second);

        QVERIFY(QMetaObject::invokeMethod(&fixture.model, "setSelectedCheckListGuid", Q_ARG(QString, "g1"),
                                          Q_ARG(int, 12)));
        TRY_COMPARE(actionsOf(peer, QStringLiteral("change-execution"), {"execution_uuid", "name"}),
                    QStringList{QStringLiteral("execution_uuid=g1 name=Лист")});

        // The end of the conference tells the peer the action it ends on.
        QVERIFY(QMetaObject::invokeMethod(&fixture.model, "onVksStop"));
        // The peer's list keeps earlier messages, so the one from the pick comes first and the
        // closing one follows: the same entry twice.
        TRY_COMPARE(actionsOf(peer, QStringLiteral("change-control-action"), {"vask_id", "code"}),
                    second + second);
    }

    void aSignOutWhileTheRoomIsAskedForStartsNoCallForTheNextUser()
    {
        ActivityFixture fixture;
        fixture.vks->updateAgentData();
        fixture.select(CardWithObject);
        // The card asks for the room; its reply comes only once the event loop runs again.
        fixture.server().setReply(QStringLiteral("POST"), RoomPath, 200,
                                  R"({"room_id":"77","name":"Комната","pin":"1234"})");
        VKSModel conferencePage(&fixture.taskLists, fixture.vks.get(), &fixture.info, &fixture.progressModel,
                                fixture.settings(), &fixture.router);
        StartScreenProvider startScreen;
        ProfileInteractor profile(fixture.client.repository.get(), fixture.settings(), &fixture.profiles,
                                  &fixture.downloads, &fixture.paths, &startScreen, &fixture.networkState);
        DailyTrackRepository trackPoints(&fixture.facade->database);
        DailyTrackInteractor dailyTrack(fixture.client.repository.get(), fixture.settings(), &trackPoints,
                                        fixture.geoManager.get());
        CurrentUserModel user(&fixture.info, &fixture.progressModel, &fixture.networkState, &profile,
                              &fixture.router, fixture.geoManager.get(), &dailyTrack);
        user.setConference(&conferencePage);
        // Created before the request so that it is already listening when the late reply is
        // logged.
        MessageCatcher log;

        // There must be no wait between this call and the logout. Running the event loop here
        // would let the room reply in while the first user is still signed in, and the case under
        // test would not arise.
        QVERIFY(QMetaObject::invokeMethod(&fixture.model, "startVks", Q_ARG(qlonglong, 0)));
        QVERIFY(fixture.vks->isRoomRequested());
        QVERIFY(QMetaObject::invokeMethod(&user, "logout"));
        // The next user signs in before the reply comes.
        REQUIRE_WRITTEN(fixture.settings()->setAgent(AgentData(QStringLiteral("petrov@example.org"), 8, QStringLiteral("u8"),
                                               QStringLiteral("Пётр"), QStringLiteral("Петров"), QString(), {},
                                               false, QStringLiteral("inspector"), 101)));
        fixture.vks->updateAgentData();

        // Waits for either outcome, the reply being dropped or a call being started. A wrong start
        // therefore ends the wait at once and is reported by the next comparison rather than by a
        // timeout.
        TRY_VERIFY(log.contains(QStringLiteral("came after the sign-out")) || fixture.vksApi->callCount("start") > 0);
        QCOMPARE(fixture.vksApi->callCount("start"), 0);
        QVERIFY(!conferencePage.isCallActive());
        QVERIFY(!fixture.vks->isRoomRequested());
        // The input the request blocked is free again on the sign-in page.
        QVERIFY(fixture.busyBalanced());
        QVERIFY(!fixture.info.property("isBlockInput").toBool());
    }

    void aCheckListPickSendsThatCheckListsStateOnly_data()
    {
        // The rows differ only in whether the loaded execution is tied to the picked check list;
        // the pick itself is the same in both.
        QTest::addColumn<bool>("pickedLoaded");
        QTest::newRow("the picked check list's execution loaded") << true;
        QTest::newRow("another task's execution loaded") << false;
    }

    void aCheckListPickSendsThatCheckListsStateOnly()
    {
        QFETCH(bool, pickedLoaded);
        ActivityFixture fixture;
        fixture.vks->updateAgentData();
        fixture.vks->setActivityHooks(fixture.model.conferenceHooks());
        // The conference page asks the card for the state whenever the conference wants it.
        QObject::connect(fixture.vks.get(), &VKSInteractor::changeExecutionState, &fixture.model,
                         &ActivityModel::changedExecutionState);
        fixture.select(CardWithActions);
        // The 5 given here is the id expected in the state message at the end.
        REQUIRE_WRITTEN(fixture.progress.buildFirstAnsweredChains(5));
        if (pickedLoaded) {
            // A value is assigned first because the next line writes through it. The guid g1@@list
            // ties the execution to check list g1, and the peer is expected to see only the part
            // before the @@.
            fixture.progress.state()->vaskReserveData = VaskReserveData();
            fixture.progress.state()->vaskReserveData->guid = QStringLiteral("g1@@list");
        }
        ConferenceFixture::RawPeer peer;
        QVERIFY(peer.join(QStringLiteral("77")));
        // Announces the conference as one of activity type 4 for task A1 before the connection is
        // made.
        emit fixture.vks->processStartVks(4, QStringLiteral("wss://media.example"), QStringLiteral("A1"),
                                          QStringLiteral("77"), QStringLiteral("Комната"), QStringLiteral("1234"));
        QVERIFY(startConference(fixture));

        QVERIFY(QMetaObject::invokeMethod(&fixture.model, "setSelectedCheckListGuid", Q_ARG(QString, "g1"),
                                          Q_ARG(int, 12)));
        // The pick itself must reach the peer in both rows. Only after that do the extra 200 ms
        // count as a fair chance for an unwanted or repeated state message to arrive.
        TRY_VERIFY(!peer.received(QStringLiteral("change-execution")).isEmpty());
        QTest::qWait(200);
        if (!pickedLoaded) {
            // Task 5 is no check list of the card: the peer gets no execution at all.
            QVERIFY(peer.received(QStringLiteral("change-execution-state")).isEmpty());
            return;
        }
        // Exactly one message is required, so a state sent twice for a single pick fails as well.
        QCOMPARE(peer.received(QStringLiteral("change-execution-state")).size(), 1);
        const QJsonObject state = QJsonDocument::fromJson(peer.received(QStringLiteral("change-execution-state")).first().toUtf8())
                                      .object()
                                      .value(QLatin1String("state"))
                                      .toObject();
        QCOMPARE(state.value(QLatin1String("id")).toInt(), 5);
        QCOMPARE(state.value(QLatin1String("uuid")).toString(), QStringLiteral("g1"));
    }
};

TELVARION_TEST(ConferenceActivityTest)
#include "ConferenceActivityTest.moc"
