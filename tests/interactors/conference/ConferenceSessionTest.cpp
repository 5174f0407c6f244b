/*
 * Runs conference sessions with a loopback calling library and a test HTTP server around them, and
 * checks what a session passes to the library, to the other side and to the room's log. A test
 * builds an Environment, then one or two sessions on it, starts them and awaits the effects with
 * the TRY_ macros, since callbacks, messages and log requests arrive through the event loop. Both
 * sides of a call share the Environment, so its log mixes their records and a check on one user
 * may have to filter them. Where something must not happen, the test waits a fixed time before it
 * looks.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "AllocationHold.h"
#include "ConferenceFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "common/pages/StartScreenProvider.h"
#include "interactors/ProfileInteractor.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "network/DownloadFilesRepository.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/ProfileRepository.h"
#include "platform/VksApi.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <cstring>
#include <thread>

using namespace ConferenceFixture;

namespace {

// The hook hands this name out and the admission test expects it back from accessSession, so both
// have to use the one constant.
const QString Organisation = QStringLiteral("ООО «Объект проверки»");

// Sets the one hook the admission needs and leaves the others as constructed. The name travels
// through the reference parameter, apart from the bool result.
VksTaskProgressHooks openExecution()
{
    VksTaskProgressHooks hooks;
    hooks.getOrganizationName = [](QString &name) {
        name = Organisation;
        return true;
    };
    return hooks;
}

// The posted bodies of one user, found by the actor id their data carry.
QList<QJsonObject> eventsOf(const QList<QJsonObject> &bodies, int actorId)
{
    // The actor is looked up under two keys because the records differ: a leave record holds "id"
    // and no "actorId". For example, a body with data {"id": 11} is found for actor 11 by the
    // second comparison. The fallback is -2 and not -1, because -1 is the actor id of a session
    // without an agent and a missing key would then match it.
    QList<QJsonObject> found;
    for (const QJsonObject &body : bodies) {
        const QJsonObject data = body.value(QLatin1String("data")).toObject();
        if (data.value(QLatin1String("actorId")).toInt(-2) == actorId || data.value(QLatin1String("id")).toInt(-2) == actorId)
            found.append(body);
    }
    return found;
}

} // namespace

// Each test builds its own Environment, so log records and request counts start from nothing. The
// Environment is declared before the sessions that point into it; locals are destroyed in reverse
// order, so it outlives them.
class ConferenceSessionTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot first and skips the tests if it fails, so none of them builds an
    // Environment without the private bus.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void admitsTheControlPersonIntoTheInspectorsConference()
    {
        Environment environment;
        // Only the inspector gets the hooks: the organisation name that accompanies the request is
        // supplied on the side that receives it, not by the person who asks to enter.
        Side inspector(environment, ConferenceFixture::inspector(), openExecution());
        Side control(environment, controlPerson());
        // Both spies are attached before either side starts, so a signal raised early in the start
        // is counted too.
        QSignalSpy access(inspector.session.get(), &VKSInteractor::accessSession);
        QSignalSpy allowed(control.session.get(), &VKSInteractor::allowEnter);

        inspector.startNumeric();
        // The inspector has to be in the room before the control person starts, so that the entry
        // request finds someone to receive it.
        TRY_COMPARE(inspector.connected, 1);
        control.startText();
        TRY_COMPARE(access.count(), 1);
        QCOMPARE(access.first().at(0).toString(), QStringLiteral("Смирнова Анна Олеговна"));
        QCOMPARE(access.first().at(1).toString(), Organisation);
        // The id of the asking side is kept by the parser. sendAllowEnter() below takes no
        // address, and the logged answer carries this same 42 in "to".
        QCOMPARE(inspector.session->parser()->peerId(), std::string("42"));

        inspector.session->sendAllowEnter();
        TRY_COMPARE(allowed.count(), 1);
        // The string has to match the recorded call name letter for letter; another spelling would
        // give an empty list. Both sides must have made the call once by the time the permission
        // has arrived.
        QCOMPARE(control.api->calls(QStringLiteral("startTransmisson")).size(), 1);
        QCOMPARE(inspector.api->calls(QStringLiteral("startTransmisson")).size(), 1);

        // Every sent message reaches the room's log as it was written, without the channel's stamp.
        TRY_COMPARE(environment.logBodiesOfType(QStringLiteral("allow-enter")).size(), 1);
        // Only allow-enter is awaited above, as the request went out before it. If the record were
        // absent, value(0) would give an empty object and the comparison would fail, where first()
        // must not be used on an empty list.
        const QJsonObject request = environment.logBodiesOfType(QStringLiteral("request-enter")).value(0);
        QCOMPARE(request.value(QLatin1String("from")).toString(), QStringLiteral("42"));
        QVERIFY(!request.contains(QLatin1String("t")));
        const QJsonObject allow = environment.logBodiesOfType(QStringLiteral("allow-enter")).value(0);
        QCOMPARE(allow.value(QLatin1String("to")).toString(), QStringLiteral("42"));
        QVERIFY(!allow.contains(QLatin1String("t")));
    }

    void startsAndRestartsWithThePinAndRoomTheLibraryAndTheLogNeed()
    {
        Environment environment;
        Side control(environment, controlPerson());
        // Set once before the first start; the join of the second restart must still report 3, so
        // a restart may not reset it.
        control.session->setConnectionQuality(3);
        // The leading zero matters: the first start hands the pin on as typed, "0123", while both
        // restarts and the log use "123".
        control.startText(QStringLiteral("57"), QStringLiteral("0123"));
        TRY_COMPARE(control.connected, 1);

        control.session->stopVKSForRestart();
        // Each restart is awaited before the next is asked for, so the two cannot merge into one.
        // A restart reports through its own counter and leaves connected at 1.
        TRY_COMPARE(control.restarted, 1);
        control.session->stopVKSForRestart();
        TRY_COMPARE(control.restarted, 2);
        QCOMPARE(control.connected, 1);

        const auto starts = control.api->calls(QStringLiteral("start"));
        QCOMPARE(starts.size(), 3);
        // The arguments are recorded as text. Index 1 is the room, index 3 the pin and index 4 the
        // user's id; the checks below rely on index 3.
        QCOMPARE(starts.at(0).arguments,
                 QStringList({MediaServer, "57", "Проверка", "0123", "42", "false", "640", "480"}));
        QCOMPARE(starts.at(1).arguments.at(3), QStringLiteral("123"));
        QCOMPARE(starts.at(2).arguments.at(3), QStringLiteral("123"));
        // The library is told again where the channel's blocks and the peer's leaving go.
        QCOMPARE(control.api->callCount(QStringLiteral("getFromDataChannel")), 3);
        QCOMPARE(control.api->callCount(QStringLiteral("setPeerLeavedCallBack")), 3);

        // One start and two restarts make three joins. All three are awaited before last() is
        // read, so that it does not pick an earlier one.
        TRY_COMPARE(eventsOf(environment.logBodiesOfType(QStringLiteral("join")), 42).size(), 3);
        const QJsonObject join = environment.logBodiesOfType(QStringLiteral("join")).last();
        const QJsonObject data = join.value(QLatin1String("data")).toObject();
        // Compared as a JSON value, so the type counts as well: the number 123 would fail here,
        // only the string passes.
        QCOMPARE(data.value(QLatin1String("pin")), QJsonValue(QStringLiteral("123")));
        QCOMPARE(data.value(QLatin1String("room")).toString(), QStringLiteral("57"));
        QCOMPARE(data.value(QLatin1String("connectionQuality")).toInt(), 3);
    }

    // The room and pin enter as integers here, and the library must still get the room as the text
    // "57".
    void numericRoomLogsUnderItsNumber()
    {
        Environment environment;
        Side inspector(environment, ConferenceFixture::inspector());
        inspector.startNumeric(57, 123);
        TRY_COMPARE(inspector.connected, 1);
        QCOMPARE(inspector.api->calls(QStringLiteral("start")).first().arguments.at(1), QStringLiteral("57"));
        // This argument is "true" for the inspector's numeric start, where the control person's
        // text start in the previous test gives "false".
        QCOMPARE(inspector.api->calls(QStringLiteral("start")).first().arguments.at(5), QStringLiteral("true"));
        TRY_COMPARE(environment.logBodiesOfType(QStringLiteral("join")).size(), 1);
    }

    void stopWithinTheRestartDelayPreventsTheRestart()
    {
        Environment environment;
        Side inspector(environment, ConferenceFixture::inspector());
        inspector.startNumeric();
        TRY_COMPARE(inspector.connected, 1);

        inspector.session->stopVKSForRestart();
        // Proves that the stop really falls within the delay. Had the restart already run, the
        // checks below would say nothing about cancelling it.
        QVERIFY(inspector.session->isRestartPending());
        inspector.session->stopVKS();
        // Three times the delay leaves ample time for a restart that was not cancelled to show up
        // as a second "start" call.
        QTest::qWait(3 * fastOptions().restartDelayMs);
        QCOMPARE(inspector.api->calls(QStringLiteral("start")).size(), 1);
        QCOMPARE(inspector.restarted, 0);
        TRY_COMPARE(environment.logBodiesOfType(QStringLiteral("leave")).size(), 1);
        const QJsonObject data = environment.logBodiesOfType(QStringLiteral("leave")).first()
                                     .value(QLatin1String("data")).toObject();
        // The leave record names its user under "id" alone, which is why eventsOf looks at both
        // keys.
        QCOMPARE(data.value(QLatin1String("id")).toInt(), 11);
        QVERIFY(!data.contains(QLatin1String("actorId")));
    }

    /**
     * The account page's sign-out during a call: the call ends first, and its leave record goes out under
     * the account that leaves, although the sign-out ends that account's requests right after.
     */
    void theLeaveRecordOfASignOutReachesTheServer()
    {
        Environment environment;
        Side inspector(environment, ConferenceFixture::inspector());
        // The second field, "leaving", is what the last check expects in the access-token header.
        REQUIRE_WRITTEN(environment.rest.transport.settings.store->setAuthHeaders(
            AgentDataHeader(QStringLiteral("c"), QStringLiteral("leaving"), QStringLiteral("u"))));
        inspector.startNumeric();
        TRY_COMPARE(inspector.connected, 1);
        // The join has to be in the log before the sign-out begins, so that the last request
        // examined below is the leave and not a late join.
        TRY_COMPARE(environment.logBodiesOfType(QStringLiteral("join")).size(), 1);
        ProfileRepository profiles(&environment.database);
        DownloadFilesRepository downloads;
        FilePathsRepository paths;
        StartScreenProvider startScreen;
        // Works on the Environment's REST repository and settings store, so the sign-out acts on
        // the same account data that the leave record has to be sent with.
        ProfileInteractor account(environment.rest.repository.get(), environment.rest.transport.settings.store.get(),
                                  &profiles, &downloads, &paths, &startScreen, &environment.networkState);

        // The order is what the test is about: the sign-out begins, the call ends, and only then
        // does logout() run. The event loop is not entered in between, so the leave record has to
        // survive a logout that follows it at once.
        account.beginSignOut();
        inspector.session->stopVKS();
        QVERIFY(account.logout());
        TRY_COMPARE(environment.logBodiesOfType(QStringLiteral("leave")).size(), 1);
        const QList<TestHttpServer::Request> posts =
            environment.rest.transport.server.requests(QStringLiteral("POST"), LogPathOf57);
        QCOMPARE(posts.last().header("access-token"), QByteArray("leaving"));
    }

    void quittingWithoutAConferenceLogsNothing()
    {
        Environment environment;
        Side inspector(environment, ConferenceFixture::inspector());
        inspector.session->stopVKS();
        QTest::qWait(100);
        QCOMPARE(environment.logBodies().size(), 0);
        // Stricter than the empty log above: no request of another kind may have gone out either.
        QCOMPARE(environment.rest.transport.server.requestCount(), 0);
    }

    void reportsOneDisconnectWhenTheNetworkReturns()
    {
        // The accessibility signal of QNetworkAccessManager is deprecated in Qt 5. The push needs
        // its pop at the end of the test, or the warning would stay off for the code below.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        Environment environment;
        // Stays null until the session calls the factory, which is how the test notices that the
        // session has begun to watch for the network. A QPointer also turns null again if the
        // parent deletes the watch.
        QPointer<TestNetworkWatch> watch;
        VksSessionOptions options = fastOptions();
        options.networkWatchFactory = [&watch](QObject *parent) {
            watch = new TestNetworkWatch(parent);
            return watch.data();
        };
        Side inspector(environment, ConferenceFixture::inspector(), {}, options);
        inspector.startNumeric();
        TRY_COMPARE(inspector.connected, 1);
        QVERIFY(inspector.session->isNetworkCheckRunning());

        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        environment.connman.setState(QStringLiteral("offline"));
        // The watch appears only as a reaction to the offline state, so waiting for it also waits
        // until the loss has been handled. The times taken on both sides therefore enclose the
        // moment of the loss.
        TRY_VERIFY(watch);
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(!inspector.session->isNetworkCheckRunning());

        // The access manager may say accessible before the connection manager does: nothing yet.
        emit watch->networkAccessibleChanged(QNetworkAccessManager::Accessible);
        QTest::qWait(100);
        QVERIFY(!inspector.session->isNetworkCheckRunning());

        environment.connman.setState(QStringLiteral("online"));
        TRY_VERIFY(environment.networkState.isNetworkAvailable());
        QTest::qWait(50);
        // Now the connection manager is online, but the access manager is not. The check may
        // resume only when both agree, so this signal must change nothing and the next one must
        // start it.
        emit watch->networkAccessibleChanged(QNetworkAccessManager::NotAccessible);
        QVERIFY(!inspector.session->isNetworkCheckRunning());
        emit watch->networkAccessibleChanged(QNetworkAccessManager::Accessible);
        QVERIFY(inspector.session->isNetworkCheckRunning());

        TRY_COMPARE(environment.logBodiesOfType(QStringLiteral("disconnect")).size(), 1);
        // A second report, one for each of the accessible signals for instance, would arrive
        // within this wait and make the count 2.
        QTest::qWait(100);
        const auto disconnects = environment.logBodiesOfType(QStringLiteral("disconnect"));
        QCOMPARE(disconnects.size(), 1);
        const QJsonObject data = disconnects.first().value(QLatin1String("data")).toObject();
        // JSON numbers are read as doubles. Milliseconds since the epoch are far below 2^53, so
        // the conversion back to an integer is exact. The record must hold the time of the loss,
        // not the later time at which it is sent.
        const qint64 lostAt = qint64(data.value(QLatin1String("timestamp")).toDouble());
        QVERIFY2(lostAt >= before && lostAt <= after, qPrintable(QString::number(lostAt)));
        QCOMPARE(data.value(QLatin1String("actorId")).toInt(), 11);
        QT_WARNING_POP
    }

    void peerLeftIsTheInspectorsCueToRestart_data()
    {
        QTest::addColumn<bool>("isInspector");
        QTest::newRow("inspector") << true;
        QTest::newRow("control person") << false;
    }

    void peerLeftIsTheInspectorsCueToRestart()
    {
        QFETCH(bool, isInspector);
        Environment environment;
        Side side(environment, isInspector ? ConferenceFixture::inspector() : controlPerson());
        QSignalSpy left(side.session.get(), &VKSInteractor::abonentLeavedSession);
        QSignalSpy restart(side.session.get(), &VKSInteractor::peerLeavedRoom);
        side.startNumeric();
        TRY_COMPARE(side.connected, 1);
        QVERIFY(side.session->detector()->isConnected());

        side.api->reportPeerLeft(QStringLiteral("peer 7"));
        TRY_COMPARE(left.count(), 1);
        // The signal carries a fixed text for the user, not the "peer 7" that the library
        // reported.
        QCOMPARE(left.first().first().toString(), QStringLiteral("Собеседник покинул сессию"));
        // Both sides announce the departure, but only the inspector's session also asks for a
        // restart and drops its detector's connected state; the control person's detector stays
        // connected.
        QCOMPARE(restart.count(), isInspector ? 1 : 0);
        QCOMPARE(side.session->detector()->isConnected(), !isInspector);
    }

    void libraryCallbacksFromAnotherThreadRunOnTheSessionsThread()
    {
        Environment environment;
        Side inspector(environment, ConferenceFixture::inspector(), openExecution());
        Side control(environment, controlPerson());
        inspector.api->deliverOnWorkerThread = true;
        QThread *handledOn = nullptr;
        // A direct connection runs the lambda on whichever thread emits the signal, so handledOn
        // shows the emitting thread. A queued one would run on the test's thread in any case and
        // the check would prove nothing.
        connect(inspector.session.get(), &VKSInteractor::accessSession, this,
                [&handledOn] { handledOn = QThread::currentThread(); }, Qt::DirectConnection);

        inspector.startNumeric();
        TRY_COMPARE(inspector.connected, 1);
        control.startText();
        TRY_VERIFY(handledOn);
        QCOMPARE(handledOn, QThread::currentThread());
    }

    // The first row is the control case: with the same hold on the library's thread but a living
    // session, the call must arrive, which shows that the zero in the second row comes from the
    // session's end.
    void aLibraryCallbackOvertakenByTheSessionsEndReachesNothing_data()
    {
        QTest::addColumn<bool>("sessionEnds");
        QTest::newRow("the session lives") << false;
        QTest::newRow("the session ends while the library's thread posts the call") << true;
    }

    void aLibraryCallbackOvertakenByTheSessionsEndReachesNothing()
    {
        QFETCH(bool, sessionEnds);
        Environment environment;
        TemporarySettings settings;
        REQUIRE_WRITTEN(settings.store->setAgent(ConferenceFixture::inspector()));
        // Shared by the test, the options and the library's thread, so the library object outlives
        // the session that is destroyed in the middle of a call.
        auto library = std::make_shared<LoopbackVksApi>();
        VksSessionOptions options = fastOptions();
        options.apiFactory = [library] { return library; };

        // The session stands in storage of the test's own, so that what it leaves behind can be overwritten as
        // a reused allocation would be: whatever still reads the session after its end fails at once.
        using Storage = std::aligned_storage_t<sizeof(VKSInteractor), alignof(VKSInteractor)>;
        auto storage = std::make_unique<Storage>();
        // Built by placement new, so nothing destroys it automatically: the destructor must run
        // exactly once, either during the hold or at the end.
        auto *session = new (storage.get())
            VKSInteractor(nullptr, settings.store.get(), nullptr, &environment.storage, &environment.networkState, {},
                          environment.rest.repository.get(), options);
        // The page's handler is small enough to be copied without an allocation: the library's thread first
        // allocates for the post itself.
        struct Handled
        {
            // The state lives outside the session and so can still be read after it. The members
            // the handler writes are atomic because it might run on the library's thread, which is
            // the very thing offThePage records.
            const QThread *pageThread = QThread::currentThread();
            std::atomic<int> calls{0};
            std::atomic<bool> offThePage{false};
        } handled;
        session->setAllowVideoStreamCallBack([state = &handled](bool) {
            ++state->calls;
            if (QThread::currentThread() != state->pageThread)
                state->offThePage = true;
        });

        AllocationHold hold;
        // The thread arms itself right before the report, so allocations made while the thread is
        // set up do not trigger the hold.
        std::thread libraryThread([&hold, library] {
            hold.armThisThread();
            library->reportAllowVideo(true);
        });
        const bool held = hold.waitUntilHeld();
        // The library's thread is now stopped inside its call. Destroying the session here and
        // filling its storage with 0xdd makes any later read through the old pointer meet garbage
        // instead of values that still look valid.
        if (sessionEnds) {
            session->~VKSInteractor();
            std::memset(static_cast<void *>(storage.get()), 0xdd, sizeof(Storage));
        }
        // The release has to come before the join, which would otherwise wait for a thread that is
        // still held.
        hold.release();
        libraryThread.join();
        QCoreApplication::processEvents();
        // processEvents() may leave deferred deletions in the queue, so they are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!sessionEnds)
            session->~VKSInteractor();
        // Checked only now because a failing QVERIFY returns from the function: earlier, it would
        // leave a joinable std::thread, whose destructor ends the program, or a session that was
        // never destroyed.
        QVERIFY(held);
        QCOMPARE(handled.calls.load(), sessionEnds ? 0 : 1);
        QVERIFY(!handled.offThePage);
    }

    void withoutTheLibraryStartsAndChecksFail()
    {
        Environment environment;
        TemporarySettings settings;
        REQUIRE_WRITTEN(settings.store->setAgent(ConferenceFixture::inspector()));
        VksSessionOptions options = fastOptions();
        // Uses a plain VksApi in place of the loopback one, so starting and checking run into the
        // absent library and must answer through the error callback.
        options.apiFactory = [] { return std::make_shared<VksApi>(); };
        VKSInteractor session(nullptr, settings.store.get(), nullptr, &environment.storage, &environment.networkState,
                              {}, environment.rest.repository.get(), options);
        QStringList errors;
        bool connected = false;
        session.startVKS(MediaServer, 57, QString(), 1, [&connected](bool) { connected = true; },
                         [&errors](const QString &error) { errors << error; }, 0, 0);
        // Comparing the whole list demands exactly one error from the start; the check that
        // follows adds the second to the same list.
        TRY_COMPARE(errors, QStringList{VksApi::noLibraryMessage()});
        session.checkVksConnection(MediaServer, [&connected](bool) { connected = true; },
                                   [&errors](const QString &error) { errors << error; });
        TRY_COMPARE(errors.size(), 2);
        QCOMPARE(errors.last(), VksApi::noLibraryMessage());
        QVERIFY(!connected);
    }

    // The type is compared as a whole and with its case, so a longer or capitalised variant counts
    // as neither side. Code may therefore not treat "not an inspector" as "control person".
    void agentDecidesTheSide_data()
    {
        QTest::addColumn<QString>("accountType");
        QTest::addColumn<bool>("controlPerson");
        QTest::addColumn<bool>("inspector");
        QTest::newRow("control person") << "control_person" << true << false;
        QTest::newRow("senior inspector") << "senior_inspector" << false << true;
        QTest::newRow("control person 2 is neither") << "control_person_2" << false << false;
        QTest::newRow("Inspector is not, case counts") << "Inspector" << false << false;
    }

    void agentDecidesTheSide()
    {
        QFETCH(QString, accountType);
        QFETCH(bool, controlPerson);
        QFETCH(bool, inspector);
        Environment environment;
        // Only the account type differs from the fixture's inspector, so the full name must stay
        // the same in each row.
        AgentData agent = ConferenceFixture::inspector();
        agent.accountType = accountType;
        Side side(environment, agent);
        QCOMPARE(side.session->isControlPersonAccount(), controlPerson);
        QCOMPARE(side.session->isInspectorAccount(), inspector);
        QCOMPARE(side.session->fullName(), QStringLiteral("Петров Иван Сергеевич"));
    }

    void executionSideAsksForTheConference()
    {
        Environment environment;
        Side inspector(environment, ConferenceFixture::inspector());
        TaskProgressInteractor progress(nullptr, &environment.storage, inspector.settings.store.get(), nullptr,
                                        nullptr, environment.rest.repository.get(), nullptr, nullptr, nullptr,
                                        nullptr, nullptr, inspector.session.get());
        QSignalSpy asked(inspector.session.get(), &VKSInteractor::processStartVks);
        // The overload with the id alone must reach the session as the same signal, with its five
        // text arguments empty. Both counts are read without waiting, so the signal has to be
        // emitted within the call.
        progress.processStartVks(42);
        progress.processStartVks(7, MediaServer, QStringLiteral("s-7"), QStringLiteral("r"), QStringLiteral("n"),
                                 QStringLiteral("0123"));
        QCOMPARE(asked.count(), 2);
        QCOMPARE(asked.at(0), QVariantList({42, QString(), QString(), QString(), QString(), QString()}));
        QCOMPARE(asked.at(1), QVariantList({7, MediaServer, "s-7", "r", "n", "0123"}));
    }

    void withoutAgentTheUserIsNobody()
    {
        Environment environment;
        // No agent is ever stored here, and the session must still be constructible. It reports -1
        // and an empty name, and belongs to neither side.
        TemporarySettings settings;
        VKSInteractor session(nullptr, settings.store.get(), nullptr, &environment.storage, &environment.networkState,
                              {}, environment.rest.repository.get(), fastOptions());
        QCOMPARE(session.actorId(), -1);
        QCOMPARE(session.fullName(), QString());
        QVERIFY(!session.isControlPersonAccount());
        QVERIFY(!session.isInspectorAccount());
    }
};

// The class has Q_OBJECT but is defined in a source file, so its generated .moc has to be included
// below the definition.
TELVARION_TEST(ConferenceSessionTest)

#include "ConferenceSessionTest.moc"
