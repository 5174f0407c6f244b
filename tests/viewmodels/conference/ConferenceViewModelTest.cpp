/*
 * Runs the conference page's model against a session on the loopback library and checks what
 * passes between them: remote frames, the microphone and call switches, start, restart and stop,
 * the admission of the control person, the geo status and the ageing of the other side's position.
 * A conference is brought up by emitting processStartVks on the session, directly or through
 * startActivity, and most tests then wait for the "VKS" push on the router before they go on.
 * Where a message has to travel through the channel, a RawPeer plays the far end; elsewhere the
 * tests emit the signals of the session or its parser themselves. Waits are used for what arrives
 * later, and plain comparisons for what must hold as soon as a call returns.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "ConferencePageFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "common/constants/TaskKinds.h"
#include "interactors/progress/TaskProgressInteractor.h"

#include <QColor>
#include <QSignalSpy>

using namespace ConferenceFixture;

namespace {

// One colour fills the whole frame, so a single pixel is enough to tell which frame was served.
// The height is fixed at 10, which makes frame(40, ...) a 40 x 10 image.
QImage frame(int width, Qt::GlobalColor color)
{
    QImage image(width, 10, QImage::Format_RGB32);
    // QImage leaves the pixels of a new image uninitialised, so the fill has to come before any
    // pixel is read.
    image.fill(color);
    return image;
}

/** The execution id of the states the peer received, in order. */
QList<int> stateIds(const RawPeer &peer)
{
    QList<int> ids;
    // A message without a state or an id would add a 0 to the list, so it shows up in a comparison
    // and is not silently passed over.
    for (const QString &text : peer.received(QStringLiteral("change-execution-state")))
        ids << QJsonDocument::fromJson(text.toUtf8()).object().value("state").toObject().value("id").toInt();
    return ids;
}

// A null image has no pixel to read; it gives an invalid colour, which is equal to none of the
// colours the frames are filled with.
QColor colorOf(const QImage &image)
{
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
}

} // namespace

class ConferenceViewModelTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the tests and skips them if it fails, so no test runs without
    // the private bus.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Red, green and blue arrive before any of them is asked for. The first two requests take red
    // and green out in that order; blue is lost, and every later request goes on with green.
    void servesTheRemoteFramesInArrivalOrderAndDropsWhatFindsTheQueueFull()
    {
        ConferencePage control(controlPerson());
        RawPeer peer;
        QVERIFY(peer.join());
        QSignalSpy admitted(control.page.get(), &VKSModel::allowEnter);
        control.startActivity(QStringLiteral("act-1"));
        // Both conditions are needed: the library has been started, and the peer holds the request
        // that its allow-enter will answer.
        TRY_VERIFY(control.api->callCount(QStringLiteral("start")) == 1 && !peer.received("request-enter").isEmpty());
        // The camera stays the library's until the inspector has let the control person in.
        control.page->setVideoTrackEnabled(false);
        QCOMPARE(control.api->callCount(QStringLiteral("setVideoTrackEnabled")), 0);
        peer.send(QStringLiteral(R"({"type":"allow-enter"})"));
        // The peer's answer comes through the channel, so it needs a wait; the page's flags are
        // read only after the signal.
        TRY_COMPARE(admitted.count(), 1);
        QVERIFY(control.page->inspectorAllowedToEnter());
        QVERIFY(control.page->isEnableCheckListToEdit());
        control.page->setVideoTrackEnabled(false);
        // The same call that stayed on the page before the admission now reaches the library. Only
        // the newest call is looked at, whatever calls the admission made itself.
        QCOMPARE(control.api->calls(QStringLiteral("setVideoTrackEnabled")).last().arguments,
                 QStringList{QStringLiteral("false")});

        QSize size;
        // Before the first frame there is nothing to serve, and the result is a null image.
        QVERIFY(control.page->requestImage(QString(), &size, QSize()).isNull());
        QSignalSpy arrived(control.page.get(), &VKSModel::newFrameReceived);
        control.api->pushFramesFromWorkerThread({frame(40, Qt::red), frame(40, Qt::green), frame(40, Qt::blue)});
        // The signal comes three times although only two frames are kept: a dropped frame is
        // announced too. The count is compared without a wait, so the signals must be out when the
        // push returns.
        QCOMPARE(arrived.count(), 3);
        QCOMPARE(arrived.last(), (QVariantList{40, 10}));

        // The ids "a" and "b" do not choose a frame. Each request moves on to the next frame
        // waiting, and the size reports that frame's width and height.
        QCOMPARE(colorOf(control.page->requestImage(QStringLiteral("a"), &size, QSize())), QColor(Qt::red));
        QCOMPARE(size, QSize(40, 10));
        // The requested 40 x 99 does not show in the reported size, which stays the frame's own 40
        // x 10.
        QCOMPARE(colorOf(control.page->requestImage(QStringLiteral("b"), &size, QSize(40, 99))), QColor(Qt::green));
        QCOMPARE(size, QSize(40, 10));
        // The third frame found the queue full: the second stays current.
        QCOMPARE(colorOf(control.page->requestImage(QString(), nullptr, QSize())), QColor(Qt::green));

        // The image comes back as 20 x 5, while the reported size is still the 40 x 10 it had
        // before scaling.
        const QImage scaled = control.page->requestImage(QString(), &size, QSize(20, 5));
        QCOMPARE(scaled.size(), QSize(20, 5));
        QCOMPARE(size, QSize(40, 10));
        // The scaled image has become the current one: a request without a size now gets 20 x 5,
        // and the reported size follows.
        QCOMPARE(control.page->requestImage(QString(), &size, QSize()).size(), QSize(20, 5));
        QCOMPARE(size, QSize(20, 5));
    }

    void microphoneAndCallSwitchesReachTheLibraryAndTheExecutionScreen()
    {
        ConferencePage inspector(ConferenceFixture::inspector());
        inspector.cacheTask();
        bool screenFlagFirst = false;
        // The execution screen's flag is read while the page's signal is being handled, so the
        // result is true only if the screen was told before the page announced the call. It stays
        // false when the signal does not come at all.
        QObject::connect(inspector.page.get(), &VKSModel::isCallActiveChanged,
                         [&inspector, &screenFlagFirst](bool active) {
                             screenFlagFirst = active && inspector.model.isCallActive();
                         });
        inspector.page->setIsCallActive(true);
        QVERIFY(screenFlagFirst);

        emit inspector.session->processStartVks(7);
        TRY_COMPARE(inspector.pushes, QStringList{QStringLiteral("VKS")});
        QVERIFY(inspector.page->isMicrophoneActive());
        QSignalSpy muted(inspector.page.get(), &VKSModel::isMicrophoneActiveChanged);
        inspector.page->setIsMicrophoneActive(false);
        QCOMPARE(muted.count(), 1);
        // The signal carries the mute value and not the active one: switching the microphone off
        // sends true, the same true the library receives.
        QCOMPARE(muted.first().first().toBool(), true);
        QCOMPARE(inspector.api->calls(QStringLiteral("setMicrophoneMute")).last().arguments,
                 QStringList{QStringLiteral("true")});
        // Setting the value it already has must not announce a second change.
        inspector.page->setIsMicrophoneActive(false);
        QCOMPARE(muted.count(), 1);
    }

    // The first start opens the page and stops the background sending. The restart must publish
    // the execution state again, but neither push the page nor stop the sending a second time.
    void aTaskConferenceStartsInTheCachedTasksRoomAndARestartDoesNotReopenThePage()
    {
        ConferencePage inspector(ConferenceFixture::inspector());
        inspector.cacheTask();
        QSignalSpy stopSending(&inspector.model, &TaskProgressViewModel::stopBackgroundSending);
        QSignalSpy stateChanged(inspector.page.get(), &VKSModel::changeExecutionState);
        // Set before the start, because the size travels as the last two arguments of the
        // library's start call.
        inspector.page->setWidthHeight(320, 240);

        // The signal names another server, room "1", name "x" and pin "9". Execution 7 is cached,
        // so its own room has to win: the start gets MediaServer, "57", "Проверка" and "123".
        emit inspector.session->processStartVks(7, QStringLiteral("wss://other"), QString(), QStringLiteral("1"),
                                                QStringLiteral("x"), QStringLiteral("9"));
        TRY_COMPARE(inspector.pushes.size(), 1);
        const QStringList arguments = inspector.api->calls(QStringLiteral("start")).first().arguments;
        QCOMPARE(arguments.mid(0, 4), (QStringList{MediaServer, QStringLiteral("57"), QStringLiteral("Проверка"),
                                                   QStringLiteral("123")}));
        QCOMPARE(arguments.mid(6), (QStringList{QStringLiteral("320"), QStringLiteral("240")}));
        QCOMPARE(stopSending.count(), 1);
        QCOMPARE(stateChanged.count(), 1);

        // Values other than 0 are put in first, so that the zeros checked below can only come from
        // the restart.
        inspector.page->setChainSize(3);
        inspector.page->setCheckedChainSize(2);
        inspector.session->stopVKSForRestart();
        // The second request for the state is the sign that the session has come back after the
        // restart; what must not have happened again is checked only then.
        TRY_COMPARE(stateChanged.count(), 2);
        QCOMPARE(inspector.pushes.size(), 1);
        QCOMPARE(stopSending.count(), 1);
        QCOMPARE(inspector.page->chainSize(), 0);
        QCOMPARE(inspector.page->checkedChainSize(), 0);
    }

    void aConferenceTheWatchdogGivesUpEndsTheCallAndFreesTheQueue()
    {
        // The session's own restart must not come between the watchdog's steps, however slow the machine.
        VksSessionOptions options = fastOptions();
        options.restartDelayMs = 1000;
        ConferencePage inspector(ConferenceFixture::inspector(), VKSModel::DefaultOutdatedIntervalMs, options);
        inspector.cacheTask();
        QSignalSpy closed(inspector.page.get(), &VKSModel::closeVksPage);
        QSignalSpy restartSending(&inspector.model, &TaskProgressViewModel::restartBackgroundSending);
        emit inspector.session->processStartVks(7);
        TRY_COMPARE(inspector.pushes, QStringList{QStringLiteral("VKS")});
        QVERIFY(inspector.page->isCallActive());
        QVERIFY(inspector.model.isCallActive());

        // The far end pings once, then nothing comes back and no restart reconnects.
        inspector.api->startDelayMs = 3600000;
        // The ping is handed straight to the session's parser. The start delay of 3600000 ms set
        // above is an hour, far longer than the test, so a restart that begins cannot finish
        // connecting.
        inspector.session->parser()->dispatch("{\"type\": \"service-ping\"}");
        // The closing of the page marks the end of the watchdog's work. By then the call flag is
        // off on the page and on the execution screen, and the sending that the start stopped has
        // been set going again.
        TRY_COMPARE(closed.count(), 1);
        QVERIFY(!inspector.page->isCallActive());
        QVERIFY(!inspector.model.isCallActive());
        QCOMPARE(restartSending.count(), 1);
        QVERIFY(!inspector.session->detector()->isConnected());
    }

    // The column says whether task 7 is in the cache. With it the start gets as far as the
    // library, which refuses; without it there is no room to connect to.
    void aStartThatCannotConnectStopsWithAnError_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::newRow("the library refuses") << true;
        QTest::newRow("no cached task of the execution") << false;
    }

    // Both failures must end the same way for the user: the page is closed, the background sending
    // runs again, one error is shown and the page is never opened.
    void aStartThatCannotConnectStopsWithAnError()
    {
        QFETCH(bool, cached);
        ConferencePage inspector(ConferenceFixture::inspector());
        if (cached)
            inspector.cacheTask();
        QSignalSpy closed(inspector.page.get(), &VKSModel::closeVksPage);
        QSignalSpy restartSending(&inspector.model, &TaskProgressViewModel::restartBackgroundSending);
        // The library object exists once the fixture is built, so the refusal can be set before
        // the start. In the row without a cached task it is not used up, since no start is called.
        inspector.api->failNextStart = QStringLiteral("room is gone");

        emit inspector.session->processStartVks(7);
        TRY_COMPARE(closed.count(), 1);
        QCOMPARE(restartSending.count(), 1);
        QCOMPARE(inspector.errors(), QStringList{QStringLiteral("error: Ошибка подключения к комнате ВКС")});
        // One call means the refusal came from the library; none means the start ended earlier, at
        // the missing task.
        QCOMPARE(inspector.api->callCount(QStringLiteral("start")), cached ? 1 : 0);
        QVERIFY(inspector.pushes.isEmpty());
    }

    // The first two columns are what the settings hold from the last conference. The next two say
    // which conference starts now: by its activity id when there is one, otherwise by its
    // execution number. The last tells whether the stored admission counts for it.
    void onlyThisConferencesStoredAdmissionLetsTheControlPersonInAgain_data()
    {
        QTest::addColumn<QString>("storedId");
        QTest::addColumn<bool>("storedAccepted");
        QTest::addColumn<int>("executionId");
        QTest::addColumn<QString>("sExecutionId");
        QTest::addColumn<bool>("reconnecting");

        QTest::newRow("same activity, admitted") << "X" << true << 0 << "X" << true;
        QTest::newRow("same activity, not admitted") << "X" << false << 0 << "X" << false;
        QTest::newRow("admitted in another conference") << "X" << true << 0 << "Y" << false;
        QTest::newRow("same task, admitted") << "7" << true << 7 << "" << true;
        QTest::newRow("same task of a local number, admitted") << "-5" << true << -5 << "" << true;
        // "X" turned into a number would give 0, and so would match execution 0; the ids have to
        // be compared as text.
        QTest::newRow("activity id X read as task 0") << "X" << true << 0 << "" << false;
        QTest::newRow("no id and task 0") << "" << true << 0 << "" << false;
        // Every task not yet assigned has the id 0: an admission there names no conference.
        QTest::newRow("admitted in a task 0, another task 0") << "0" << true << 0 << "" << false;
    }

    // The stored admission is tested twice: it must outlive the start only when it belongs to this
    // conference, and then the peer's track alone must admit the control person without a new
    // request.
    void onlyThisConferencesStoredAdmissionLetsTheControlPersonInAgain()
    {
        QFETCH(QString, storedId);
        QFETCH(bool, storedAccepted);
        QFETCH(int, executionId);
        QFETCH(QString, sExecutionId);
        QFETCH(bool, reconnecting);
        ConferencePage inspector(ConferenceFixture::inspector());
        // Only a task not yet assigned can have the execution id 0.
        inspector.cacheTask(executionId, executionId == 0 ? TaskListKinds::newTask : QStringLiteral("my"));
        // An empty id is not written, so that row runs with the setting as the fixture leaves it.
        if (!storedId.isEmpty())
            REQUIRE_WRITTEN(inspector.settings()->setLastStartedVksTaskId(storedId));
        REQUIRE_WRITTEN(inspector.settings()->setControlPersonAccepted(storedAccepted));
        QSignalSpy streaming(inspector.page.get(), &VKSModel::allowVideoStreaming);

        if (sExecutionId.isEmpty())
            emit inspector.session->processStartVks(executionId);
        else
            inspector.startActivity(sExecutionId);
        // An admission of another conference is forgotten at once.
        QCOMPARE(inspector.settings()->isControlPersonAccepted(), reconnecting);
        TRY_COMPARE(inspector.pushes.size(), 1);
        // Cleared here so that only the peer's track can have written it again.
        REQUIRE_WRITTEN(inspector.settings()->setControlPersonAccepted(false));
        inspector.api->reportTrackAdded();

        // When the admission holds, the track starts the streaming, opens the check list and
        // stores the admission again. Otherwise the track changes nothing, and the control person
        // still has to be let in.
        QCOMPARE(streaming.count(), reconnecting ? 1 : 0);
        QCOMPARE(inspector.page->inspectorAllowedToEnter(), reconnecting);
        QCOMPARE(inspector.page->isEnableCheckListToEdit(), reconnecting);
        QCOMPARE(inspector.settings()->isControlPersonAccepted(), reconnecting);
        if (reconnecting) {
            QCOMPARE(inspector.settings()->lastStartedVksTaskId(),
                     sExecutionId.isEmpty() ? QString::number(executionId) : sExecutionId);
        }
    }

    void admissionSendsTheStateOfTheConferencesOwnExecutionOnly_data()
    {
        QTest::addColumn<bool>("ownPublishedFirst");
        QTest::addColumn<QList<int>>("sentIds");
        // Its state held since the start: that one; never published: none at all.
        QTest::newRow("own published, another loaded since") << true << QList<int>{5};
        QTest::newRow("another loaded all along") << false << QList<int>();
    }

    // With 5 loaded at the start, its state is published and held, and admission sends it even
    // though 6 is loaded by then. With 6 loaded throughout, nothing of the conference's own
    // execution was published, so no state may go out.
    void admissionSendsTheStateOfTheConferencesOwnExecutionOnly()
    {
        QFETCH(bool, ownPublishedFirst);
        QFETCH(QList<int>, sentIds);
        ConferencePage inspector(ConferenceFixture::inspector());
        inspector.cacheTask(5);
        QVERIFY(inspector.storage()->saveReserveData(ExecutionFixture::twoChains(5)));
        QVERIFY(inspector.storage()->saveReserveData(ExecutionFixture::twoChains(6)));
        // It is given plain pointers into the page fixture. Being declared after the fixture, it
        // is destroyed before the objects they point to.
        TaskProgressInteractor operations{&inspector.stateManager, inspector.storage(), inspector.settings(),
                                          &inspector.paths, &inspector.recording, inspector.client.repository.get(),
                                          &inspector.progress, inspector.attachments.get(), inspector.tasks.get(),
                                          &inspector.context, &inspector.trackManager, inspector.session.get()};
        // The conference page asks the execution screen for the state whenever the conference wants it.
        QObject::connect(inspector.session.get(), &VKSInteractor::changeExecutionState,
                         [&operations] { operations.changedExecutionState(); });
        RawPeer peer;
        QVERIFY(peer.join());

        // The conference of task 5 is asked for from its card, with that task or another one loaded.
        REQUIRE_WRITTEN(inspector.progress.buildFirstAnsweredChains(ownPublishedFirst ? 5 : 6));
        emit inspector.session->processStartVks(5);
        // Publishes whatever is loaded at this moment, before execution 6 replaces it below.
        operations.changedExecutionState();
        TRY_COMPARE(inspector.pushes.size(), 1);
        REQUIRE_WRITTEN(inspector.progress.buildFirstAnsweredChains(6));

        // sendAllowEnter does nothing while nobody waits, so a control person has to ask first.
        peer.send(QStringLiteral(R"({"type":"request-enter","from":"42","fio":"Смирнова Анна Олеговна",)"
                                 R"("participant":{"id":42,"type":"control_person"}})"));
        TRY_VERIFY(inspector.page->isControlPersonWaitingToEnter());
        inspector.page->sendAllowEnter();
        TRY_VERIFY(!peer.received(QStringLiteral("allow-enter")).isEmpty());
        // That no state comes cannot be waited for, so a late or surplus one gets 200 ms to arrive
        // before the list is compared.
        QTest::qWait(200);
        QCOMPARE(stateIds(peer), sentIds);
    }

    void anAdmissionIsStoredWithItsConference()
    {
        ConferencePage inspector(ConferenceFixture::inspector());
        inspector.cacheTask();
        // An id of an earlier conference, there to show that the admission replaces it with "7".
        REQUIRE_WRITTEN(inspector.settings()->setLastStartedVksTaskId(QStringLiteral("old")));
        emit inspector.session->processStartVks(7);
        TRY_COMPARE(inspector.pushes.size(), 1);
        QSignalSpy form(inspector.page.get(), &VKSModel::displayAccessSessionForm);

        // Nobody waits: nothing is admitted.
        inspector.page->sendAllowEnter();
        QVERIFY(!inspector.settings()->isControlPersonAccepted());

        QString organization = QStringLiteral("ООО «Объект»");
        emit inspector.session->parser()->accessSession(QStringLiteral("Смирнова Анна Олеговна"), organization);
        // The second request comes while the first person still waits. It opens no second form and
        // does not replace the name.
        emit inspector.session->parser()->accessSession(QStringLiteral("Другой"), organization);
        QCOMPARE(form.count(), 1);
        QVERIFY(inspector.page->isControlPersonWaitingToEnter());
        QCOMPARE(inspector.page->waitingControlPersonFio(), QStringLiteral("Смирнова Анна Олеговна"));

        inspector.page->sendAllowEnter();
        QVERIFY(!inspector.page->isControlPersonWaitingToEnter());
        QVERIFY(inspector.page->inspectorAllowedToEnter());
        QVERIFY(inspector.settings()->isControlPersonAccepted());
        QCOMPARE(inspector.settings()->lastStartedVksTaskId(), QStringLiteral("7"));
    }

    void theGeoStatusReachesThePageWithTheInspectorsRole()
    {
        ConferencePage inspector(ConferenceFixture::inspector());
        inspector.cacheTask();
        emit inspector.session->processStartVks(7);
        TRY_COMPARE(inspector.pushes.size(), 1);
        QSignalSpy status(inspector.page.get(), &VKSModel::displayGeoStatus);

        emit inspector.session->displayYellowGeoStatus(false);
        emit inspector.session->displayRedGeoStatus(true, true, false, true);
        emit inspector.session->hideGeoStatus();
        QCOMPARE(status.count(), 3);
        // The status sits in the QVariant as its own enum type; as an int it can be compared with
        // the plain lists below.
        const auto shown = [&status](int index) {
            QVariantList arguments = status.at(index);
            arguments[0] = int(qvariant_cast<VKSModel::GeoStatusType>(arguments.at(0)));
            return arguments;
        };
        QCOMPARE(shown(0), (QVariantList{int(VKSModel::YELLOW), true, false, false, false, true}));
        QCOMPARE(shown(1), (QVariantList{int(VKSModel::RED), true, true, true, false, true}));
        QCOMPARE(shown(2), (QVariantList{int(VKSModel::NONE), true, true, false, false, true}));

        // After the stop nothing of the session reaches the page any more.
        inspector.page->processStopVks();
        // The session still emits the status, so a count that stays at 3 shows that the page no
        // longer passes it on.
        emit inspector.session->displayGreenGeoStatus();
        QCOMPARE(status.count(), 3);
    }

    // The interval is cut to 60 ms. A position is fresh when it comes, goes out of date once when
    // no other follows, and is fresh again with the next one.
    void theOtherSidesPositionGoesOutOfDateUntilTheNextOne()
    {
        ConferencePage inspector(ConferenceFixture::inspector(), 60);
        inspector.cacheTask();
        emit inspector.session->processStartVks(7);
        TRY_COMPARE(inspector.pushes.size(), 1);
        QSignalSpy outdated(inspector.page.get(), &VKSModel::controlPersonGeoIsOutdated);
        QVERIFY(inspector.page->isGeoLocationEmpty());

        emit inspector.session->updateGeoLocation(LocationData(-1, 42, 55.75, 37.61, 0, 0, 5));
        QVERIFY(inspector.page->isLocationActive());
        QVERIFY(!inspector.page->isGeoLocationEmpty());
        QVERIFY(!inspector.page->isControlPersonGeoOutdated());
        TRY_COMPARE(outdated.count(), 1);
        QVERIFY(inspector.page->isControlPersonGeoOutdated());

        // A new position takes the mark away and starts the countdown again, so the mark comes
        // back when nothing more arrives.
        emit inspector.session->updateGeoLocation(LocationData(-1, 42, 55.76, 37.62, 0, 0, 5));
        QVERIFY(!inspector.page->isControlPersonGeoOutdated());
        TRY_VERIFY(inspector.page->isControlPersonGeoOutdated());

        // When the other side leaves, its position goes too; the next conference must begin with
        // neither a position nor the old mark.
        inspector.page->peerLeavedSlot();
        QVERIFY(inspector.page->isGeoLocationEmpty());
        emit inspector.session->processStartVks(7);
        QVERIFY(!inspector.page->isControlPersonGeoOutdated());
        // The last conference's countdown is over: no position yet is not an outdated one.
        const int marked = outdated.count();
        // 200 ms is more than three intervals of 60 ms, so a countdown left over from the last
        // conference would have fired by then.
        QTest::qWait(200);
        QCOMPARE(outdated.count(), marked);
        QVERIFY(!inspector.page->isControlPersonGeoOutdated());
    }
};

// The include after this line brings in the moc code of the class, which is declared in this
// source file and has no header of its own.
TELVARION_TEST(ConferenceViewModelTest)
#include "ConferenceViewModelTest.moc"
