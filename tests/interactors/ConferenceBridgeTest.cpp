/*
 * Checks what the execution's use cases pass on to a running conference: saved answers go to the
 * peer as messages, and the execution's state is kept in the session. BridgeFixture wires the real
 * storage, progress and interactor to one user's session, and open() prepares an execution with
 * answered texts. Tests then call the notifying methods of the interactor and look at the messages
 * the peer received, the state held by the session or the signals it emitted. Who the user is, an
 * inspector or a control person, decides whether state is passed on.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "ProgressContentFixture.h"
#include "TestRegistry.h"
#include "conference/ConferenceFixture.h"

#include "business/task_progress/context/ExecutionContext.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "device/track/TrackManager.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "storage/repositories/TaskRepository.h"

#include <QSignalSpy>
#include <QTest>

using namespace ConferenceFixture;

namespace {

/** Question 10: single choices and texts in turn, all required but the last choice. */
ReserveData content()
{
    using ProgressContentFixture::component;
    // The order matters to the answer test: text 2 stands right before choice 3 and text 4 after
    // it, so the title sent with choice 3 shows which text was picked.
    return ProgressContentFixture::content({component(1, 10, ComponentType::ListSingleChoice, 0, true),
                                            component(2, 10, ComponentType::InputString, 1, true),
                                            component(3, 10, ComponentType::ListSingleChoice, 2, true),
                                            component(4, 10, ComponentType::InputString, 3, true),
                                            component(5, 10, ComponentType::ListSingleChoice, 4, true),
                                            component(6, 10, ComponentType::ListSingleChoice, 5)});
}

} // namespace

/** The execution's use cases beside one user's conference session, on the conference environment. */
struct BridgeFixture
{
    // Members are built in the order they are declared and destroyed in reverse. Later ones take
    // pointers to earlier ones, so the environment stays first and operations, which uses nearly
    // all of them, stays last.
    Environment environment;
    TaskRepository tasks{&environment.database};
    TrackManager trackManager;
    TaskStateManager stateManager{&tasks, nullptr, &environment.storage, &trackManager};
    TaskProgress progress{&environment.storage, &stateManager};
    ExecutionContext context;
    Side side;
    TaskProgressInteractor operations{&stateManager, &environment.storage, side.settings.store.get(), nullptr, nullptr,
                                      environment.rest.repository.get(), &progress, nullptr, &tasks, &context,
                                      &trackManager, side.session.get()};

    explicit BridgeFixture(const AgentData &agent) : side(environment, agent) {}

    /** Opens execution 5 with its texts answered and loads its question. */
    void open()
    {
        QVERIFY(environment.storage.saveReserveData(content()));
        // Creates the answer rows of the first chains, which the loop below relies on when it
        // calls first() on the rows of components 2 and 4.
        REQUIRE_WRITTEN(progress.buildFirstAnsweredChains(5));
        for (const auto &text : {qMakePair(2, QStringLiteral("first")), qMakePair(4, QStringLiteral("second"))}) {
            QList<AnsweredComponentData> rows = environment.storage.getAnsweredComponent(5, 1, 0, text.first);
            rows.first().stringAnswer = text.second;
            QVERIFY(environment.storage.saveAnsweredComponents(rows));
        }
        // Comes last, so the question is loaded with both texts already in storage.
        progress.loadQuestionComponents(5, 1, 10, 0, true);
    }
};

class ConferenceBridgeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void answersGoToTheConferenceOnlyOnceEntryIsGranted()
    {
        BridgeFixture fixture(inspector());
        fixture.open();
        RawPeer peer;
        // The peer has to be in the conference before anything is sent, or an empty list of
        // messages would prove nothing.
        QVERIFY(startBeside(fixture.side, peer));
        // Names component 3 of question 10 in execution 5, the choice that stands between the two
        // texts.
        const ComponentIdItem secondChoice(3, 1, 0, 10, 5);

        fixture.operations.notifyVksAnswerChanged(secondChoice, {7});
        QTest::qWait(200);
        // Entry has not been granted yet, so the answer is dropped; the pause gives a wrongly sent
        // message time to arrive.
        QVERIFY(peer.received(QStringLiteral("execution-set-answer")).isEmpty());

        fixture.side.session->setInspectorAllowedToEnter(true);
        // The same answer has to be announced again after the grant. The count of 1 below also
        // shows that the earlier one was not kept and sent later.
        fixture.operations.notifyVksAnswerChanged(secondChoice, {7});
        // Waits for the first message, and the pause after it leaves room for unwanted extra ones
        // before they are counted.
        QVERIFY(QTest::qWaitFor([&] { return !peer.received(QStringLiteral("execution-set-answer")).isEmpty(); },
                                EventWait::limitMs));
        QTest::qWait(200);
        // Only the saved choice goes; the peer's answers of the other required choices stay theirs.
        const QStringList sent = peer.received(QStringLiteral("execution-set-answer"));
        QCOMPARE(sent.size(), 1);
        // The message is JSON text with the answer data inside its action object.
        const QJsonObject action = QJsonDocument::fromJson(sent.first().toUtf8()).object().value("action").toObject();
        QCOMPARE(action.value("answer").toInt(), 7);
        // It carries the nearest required text before it.
        QCOMPARE(action.value("title").toString(), QStringLiteral("first"));
        // The uuid ties the message to the stored answer row of component 3, so it is compared
        // with storage rather than with a fixed value.
        const QString uuid = fixture.environment.storage.getAnsweredComponent(5, 1, 0, 3).first().uuid;
        QVERIFY(!uuid.isEmpty());
        QCOMPARE(action.value("uuid").toString(), uuid);
    }

    void eachConferenceStartsWithoutTheLastOnesState()
    {
        BridgeFixture fixture(inspector());
        fixture.open();
        RawPeer peer;
        QVERIFY(startBeside(fixture.side, peer));
        fixture.operations.changedExecutionStateWithId(QStringLiteral("s-5"));
        // Confirms that there is a state to lose; without it the zero checks after the stop would
        // pass for nothing.
        QCOMPARE(fixture.side.session->executionState()->state.id, 5);

        // The conference ends; the next one, of whatever task or user, starts with no execution of its own.
        fixture.side.session->stopVKS();
        QCOMPARE(fixture.side.session->executionState()->state.id, 0);
        // Reported between two conferences, this change must not be kept and turn up in the next
        // one.
        fixture.operations.changedExecutionStateWithId(QStringLiteral("s-5"));
        fixture.side.startText();
        // The count covers the whole life of the side: 1 for the first conference and 2 for this
        // one.
        TRY_COMPARE(fixture.side.connected, 2);
        QCOMPARE(fixture.side.session->executionState()->state.id, 0);
        QVERIFY(fixture.side.session->executionState()->state.uuid.isEmpty());
        QVERIFY(fixture.side.session->executionState()->state.selectedChains.isEmpty());
    }

    void executionStateReachesOnlyAnInspectorsConference()
    {
        BridgeFixture control(controlPerson());
        QVERIFY(control.operations.isControlPerson());
        // The execution is really open here, so the missing signals are due to the user's role and
        // not to a lack of data.
        control.open();
        QSignalSpy controlSizes(control.side.session.get(), &VKSInteractor::setChainSize);
        control.operations.changedExecutionState();
        QCOMPARE(controlSizes.count(), 0);
        QCOMPARE(control.side.session->executionState()->state.id, 0);

        BridgeFixture fixture(inspector());
        QVERIFY(!fixture.operations.isControlPerson());
        // The fixture has not been opened yet, so the first change is reported with no execution
        // loaded.
        QSignalSpy sizes(fixture.side.session.get(), &VKSInteractor::setChainSize);
        QSignalSpy checked(fixture.side.session.get(), &VKSInteractor::setCheckedChainSize);
        // Nothing loaded: the state the conference holds stays as it is, with no chains and none checked.
        ExecutionStateMessage held;
        // A marker no real state would carry: if it is still there after the call, the held
        // message was not replaced.
        held.type = QStringLiteral("untouched");
        fixture.side.session->setExecutionState(held);
        fixture.operations.changedExecutionState();
        QCOMPARE(fixture.side.session->executionState()->type, QStringLiteral("untouched"));
        QCOMPARE(fixture.side.session->executionState()->state.id, 0);
        QCOMPARE(sizes.count(), 1);
        // Taking the entry out also empties the spy, so the count of 1 after the next change
        // refers to that change alone.
        QCOMPARE(sizes.takeFirst().first().toInt(), 0);
        QCOMPARE(checked.takeFirst().first().toInt(), 0);

        fixture.open();
        // With the execution loaded the marker gives way to a real state, whose uuid is the string
        // id passed in here and whose id is the execution's number.
        fixture.operations.changedExecutionStateWithId(QStringLiteral("s-5"));
        const ExecutionStateMessage *state = fixture.side.session->executionState();
        QCOMPARE(state->type, QStringLiteral("change-execution-state"));
        QCOMPARE(state->state.id, 5);
        QCOMPARE(state->state.uuid, QStringLiteral("s-5"));
        QCOMPARE(sizes.count(), 1);
        QVERIFY(sizes.first().first().toInt() > 0);
        QCOMPARE(checked.count(), 1);
        // The exact sizes depend on the content, so the rule is checked instead: there are chains,
        // and no more are checked than exist.
        QVERIFY(checked.first().first().toInt() <= sizes.first().first().toInt());
    }
};

TELVARION_TEST(ConferenceBridgeTest)

#include "ConferenceBridgeTest.moc"
