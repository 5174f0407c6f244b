#include "RequireWritten.h"
#include "../ProgressContentFixture.h"
#include "ConferenceFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "business/task_progress/context/ExecutionContext.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "engine/answers/choice/SingleChoiceAnswer.h"
#include "device/track/TrackManager.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "storage/repositories/TaskRepository.h"

#include <QSignalSpy>
#include <QTest>

using namespace ConferenceFixture;

namespace {

/** When the phones answer: later than anything the fixture stores. */
constexpr qint64 T = 1797000100;
const QString Uuid = QStringLiteral("W");
const ComponentIdItem Choice(1, 1, 0, 10, 5);

/** Question 10 of execution 5: the required single choice 1 ("Вода" 1, "водопровод" 2, "Газ" 3) and a required text. */
ReserveData content()
{
    using ProgressContentFixture::component;
    ReserveData reserve = ProgressContentFixture::content({component(1, 10, ComponentType::ListSingleChoice, 0, true),
                                                            component(2, 10, ComponentType::InputString, 1, true)});
    reserve.entities << EntityData(1, 1, 5, QStringLiteral("water"));
    reserve.entityValues << EntityValueData(1, 1, 1, 5, QStringLiteral("Вода"), QString(), 1, false)
                         << EntityValueData(2, 1, 1, 5, QStringLiteral("водопровод"), QString(), 2, false)
                         << EntityValueData(3, 1, 1, 5, QStringLiteral("Газ"), QString(), 3, false);
    return reserve;
}

/**
 * One phone in the conference of execution 5: its own settings, library and database, with the execution's
 * use cases wired to its session as the composition root wires them. The process has one database
 * connection: the phone switches it to its own file whenever it is called, by the test or by the library.
 */
struct Phone
{
    QTemporaryDir dataDir;
    TemporarySettings settings;
    QTemporaryDir cellDir;
    std::unique_ptr<DatabaseManager> database;
    std::unique_ptr<StateDataRepository> stateData;
    std::unique_ptr<LocalStorage> storage;
    std::unique_ptr<TaskRepository> tasks;
    TrackManager trackManager;
    std::unique_ptr<TaskStateManager> stateManager;
    std::unique_ptr<TaskProgress> progress;
    ExecutionContext context;
    std::unique_ptr<GeoManager> geo;
    LoopbackVksApi *api = nullptr;
    std::unique_ptr<VKSInteractor> session;
    std::unique_ptr<TaskProgressInteractor> operations;
    int connected = 0;
    int restarted = 0;

    Phone(Environment &environment, const AgentData &agent)
    {
        activate();
        database = std::make_unique<DatabaseManager>();
        stateData = std::make_unique<StateDataRepository>(database.get());
        storage = std::make_unique<LocalStorage>(database.get(), stateData.get());
        tasks = std::make_unique<TaskRepository>(database.get());
        stateManager = std::make_unique<TaskStateManager>(tasks.get(), nullptr, storage.get(), &trackManager);
        progress = std::make_unique<TaskProgress>(storage.get(), stateManager.get());
        REQUIRE_WRITTEN(settings.store->setAgent(agent));
        GeoManagerOptions geoOptions;
        geoOptions.sourceFactory = [](QObject *) -> QGeoPositionInfoSource * { return nullptr; };
        geoOptions.cellDataDir = cellDir.path();
        geo = std::make_unique<GeoManager>(settings.store.get(), nullptr, geoOptions);

        VksSessionOptions options = fastOptions();
        // A lost frame comes again soon: the test waits for it, not for a minute.
        options.channel.resendPeriodMs = 300;
        options.apiFactory = [this] {
            auto made = std::make_shared<LoopbackVksApi>();
            made->beforeCallback = [this] { activate(); };
            api = made.get();
            return made;
        };
        VksTaskProgressHooks hooks;
        hooks.followStoredAnswers = [this](const QList<ComponentIdItem> &written,
                                           const QList<AnsweredComponentData> &before) {
            operations->followAnswersStoredElsewhere(written, before);
        };
        session = std::make_unique<VKSInteractor>(nullptr, settings.store.get(), geo.get(), storage.get(),
                                                  &environment.networkState, hooks, environment.rest.repository.get(),
                                                  options);
        operations = std::make_unique<TaskProgressInteractor>(
            stateManager.get(), storage.get(), settings.store.get(), nullptr, nullptr,
            environment.rest.repository.get(), progress.get(), nullptr, tasks.get(), &context, &trackManager,
            session.get());

        QVERIFY(storage->saveReserveData(content()));
        REQUIRE_WRITTEN(progress->buildFirstAnsweredChains(5));
        // The server gives the answer its uuid: both phones know it by the same one.
        QList<AnsweredComponentData> rows = storage->getAnsweredComponent(5, 1, 0, 1);
        QVERIFY(!rows.isEmpty());
        rows.last().uuid = Uuid;
        QVERIFY(storage->saveAnsweredComponents({rows.last()}));
        progress->loadQuestionComponents(5, 1, 10, 0, true);
    }

    ~Phone() { activate(); }

    void activate()
    {
        qputenv("XDG_DATA_HOME", dataDir.path().toUtf8());
        if (database)
            DatabaseManager::openDatabase();
    }

    /** The task's conference in room 57; the user was admitted before. */
    void start(const QString &room = QStringLiteral("57"))
    {
        activate();
        emit session->processStartVks(5);
        session->startVKS(MediaServer, room, QStringLiteral("Проверка"), QStringLiteral("123"),
                          [this](bool again) { again ? ++restarted : ++connected; }, [](const QString &) {}, 640, 480);
    }

    /** Stores the choice made in the given second and tells the conference, as the page's save does. */
    void choose(const QVector<QVariant> &value, qint64 endTime)
    {
        activate();
        AnsweredComponentData row = stored();
        row.listAnswer = value;
        row.endTime = endTime;
        QVERIFY(storage->saveAnsweredComponents({row}));
        operations->notifyVksAnswerChanged(Choice, value.toList());
    }

    /** Saves the choice as the page's save button does: through the use case, then tells the conference. */
    void save(const QVector<QVariant> &value)
    {
        activate();
        const QSharedPointer<Answer> answer(new SingleChoiceAnswer(value.toList(), {}, {}));
        QVERIFY(operations->saveAnswerAndRebuild(Choice, answer));
        operations->notifyVksAnswerChanged(Choice, value.toList());
    }

    AnsweredComponentData stored()
    {
        activate();
        return storage->getAnsweredComponentByUuid(Uuid).value_or(AnsweredComponentData());
    }
    QVector<QVariant> value() { return stored().listAnswer; }

    /** The library loses every data frame, as a network gone; or delivers them again. */
    void loseFrames(bool lose)
    {
        api->dropBlock = lose ? [](const QByteArray &block) { return block.startsWith(char(0x01)); }
                              : std::function<bool(const QByteArray &)>();
    }

    int pending() const { return session->parser()->pendingCount(); }
};

/** The inspector and the control person connected in room 57, the control person admitted. */
struct Conference
{
    Environment environment;
    Phone inspector{environment, ConferenceFixture::inspector()};
    Phone control{environment, controlPerson()};

    bool connect()
    {
        inspector.start();
        control.start();
        if (!QTest::qWaitFor([this] { return inspector.connected == 1 && control.connected == 1; }, 5000))
            return false;
        inspector.session->setInspectorAllowedToEnter(true);
        control.session->setInspectorAllowedToEnter(true);
        // The control person's request to enter has come and been acknowledged: the channel carries both ways.
        return QTest::qWaitFor([this] { return settled(); }, 5000);
    }

    /** Every message of both phones was acknowledged by the other. */
    bool settled() const { return inspector.pending() == 0 && control.pending() == 0; }

    /** Both phones hold this value; false when they do not once every message has been handled. */
    bool bothHold(const QVector<QVariant> &value)
    {
        if (!QTest::qWaitFor([this] { return settled(); }, 5000))
            return false;
        return inspector.value() == value && control.value() == value;
    }

    /** Both phones start from the same choice, made in an earlier second. */
    void agreeOn(const QVector<QVariant> &value, qint64 endTime)
    {
        for (Phone *phone : {&inspector, &control}) {
            phone->activate();
            AnsweredComponentData row = phone->stored();
            row.listAnswer = value;
            row.endTime = endTime;
            QVERIFY(phone->storage->saveAnsweredComponents({row}));
        }
    }
};

enum class Then { ChannelBack, Restart, PeerLeftAndRestart, NewConference, NewConferenceElsewhere };

/** Seconds since the epoch on this machine's clock, which the phones' saves read. */
qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

} // namespace

Q_DECLARE_METATYPE(Then)

class ConferenceAnswersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void anAnswerLostBeforeARestartReachesThePeer_data()
    {
        QTest::addColumn<bool>("inspectorAnswers");
        QTest::addColumn<Then>("then");
        QTest::addColumn<bool>("reaches");
        for (bool inspectorAnswers : {true, false}) {
            const char *side = inspectorAnswers ? "the inspector's" : "the control person's";
            QTest::addRow("%s answer, the channel back without a restart", side)
                << inspectorAnswers << Then::ChannelBack << true;
            QTest::addRow("%s answer, its phone restarts the conference", side)
                << inspectorAnswers << Then::Restart << true;
            QTest::addRow("%s answer, a new conference in the same room", side)
                << inspectorAnswers << Then::NewConference << false;
            QTest::addRow("%s answer, a new conference in another room", side)
                << inspectorAnswers << Then::NewConferenceElsewhere << false;
        }
        QTest::addRow("the inspector's answer, its phone restarts as the peer left")
            << true << Then::PeerLeftAndRestart << true;
    }

    void anAnswerLostBeforeARestartReachesThePeer()
    {
        QFETCH(bool, inspectorAnswers);
        QFETCH(Then, then);
        QFETCH(bool, reaches);
        Conference conference;
        QVERIFY(conference.connect());
        conference.agreeOn({1}, T - 60);
        Phone &answering = inspectorAnswers ? conference.inspector : conference.control;
        Phone &other = inspectorAnswers ? conference.control : conference.inspector;

        answering.loseFrames(true);
        const int before = answering.api->blocksSent();
        answering.choose({3}, T);
        QTRY_VERIFY(answering.api->blocksSent() > before);
        QCOMPARE(answering.pending(), 1);
        answering.loseFrames(false);

        switch (then) {
        case Then::ChannelBack:
            break;
        case Then::Restart:
            // The watchdog's stop for a restart.
            answering.session->stopVKSForRestart();
            QTRY_COMPARE(answering.restarted, 1);
            break;
        case Then::PeerLeftAndRestart:
            // The page stops the session for a restart when the other side left.
            QObject::connect(answering.session.get(), &VKSInteractor::peerLeavedRoom, answering.session.get(),
                             &VKSInteractor::stopVKSForRestart);
            answering.api->reportPeerLeft(QStringLiteral("peer 42"));
            QTRY_COMPARE(answering.restarted, 1);
            break;
        case Then::NewConference:
        case Then::NewConferenceElsewhere:
            answering.session->stopVKS();
            answering.start(then == Then::NewConference ? QStringLiteral("57") : QStringLiteral("58"));
            QTRY_COMPARE(answering.connected, 2);
            break;
        }

        if (reaches) {
            QTRY_COMPARE(other.value(), QVector<QVariant>{3});
            QCOMPARE(other.stored().endTime, T);
            QVERIFY(conference.bothHold({3}));
            return;
        }
        // The new conference holds nothing of the last one: once every message it sent was handled, the peer
        // still has its own answer. In another room the peer comes too.
        if (then == Then::NewConferenceElsewhere) {
            other.session->stopVKS();
            other.start(QStringLiteral("58"));
            QTRY_COMPARE(other.connected, 2);
        }
        QVERIFY(QTest::qWaitFor([&] { return conference.settled(); }, 5000));
        QCOMPARE(answering.session->parser()->heldAnswerCount(), 0);
        QCOMPARE(other.value(), QVector<QVariant>{1});
    }

    void pendingAnswersOutliveEveryRestartBeforeTheChannelReopens_data()
    {
        QTest::addColumn<bool>("inspectorAnswers");
        QTest::addColumn<int>("restarts");
        // The channel reopens between two restarts, but its frames are lost until the sender gives them up.
        QTest::addColumn<bool>("resendsRunOut");
        for (bool inspectorAnswers : {true, false}) {
            const char *side = inspectorAnswers ? "the inspector's" : "the control person's";
            for (int restarts : {1, 2, 3})
                QTest::addRow("%s answer, %d restarts", side, restarts) << inspectorAnswers << restarts << false;
            QTest::addRow("%s answer, 2 restarts, the resends run out between them", side)
                << inspectorAnswers << 2 << true;
        }
    }

    void pendingAnswersOutliveEveryRestartBeforeTheChannelReopens()
    {
        QFETCH(bool, inspectorAnswers);
        QFETCH(int, restarts);
        QFETCH(bool, resendsRunOut);
        Conference conference;
        QVERIFY(conference.connect());
        conference.agreeOn({1}, T - 60);
        Phone &answering = inspectorAnswers ? conference.inspector : conference.control;
        Phone &other = inspectorAnswers ? conference.control : conference.inspector;
        QSignalSpy applied(other.session.get(), &VKSInteractor::notificationSetAnswer);

        answering.loseFrames(true);
        const int before = answering.api->blocksSent();
        answering.choose({3}, T);
        QTRY_VERIFY(answering.api->blocksSent() > before);
        QCOMPARE(answering.pending(), 1);
        if (resendsRunOut) {
            answering.session->stopVKSForRestart();
            QTRY_COMPARE(answering.restarted, 1);
            QTRY_COMPARE_WITH_TIMEOUT(answering.pending(), 0, 60000);
            answering.loseFrames(false);
            answering.session->stopVKSForRestart();
            QTRY_COMPARE(answering.restarted, 2);
            QTRY_COMPARE(other.value(), QVector<QVariant>{3});
            QVERIFY(conference.bothHold({3}));
            QCOMPARE(applied.count(), 1);
            return;
        }
        answering.loseFrames(false);

        // The weak network: each start of the library hangs until the watchdog stops it for the next restart;
        // only the last one gets through and opens the channel.
        answering.api->startDelayMs = 3600 * 1000;
        const int starts = answering.api->callCount(QStringLiteral("start"));
        for (int restart = 1; restart <= restarts; ++restart) {
            if (restart == restarts)
                answering.api->startDelayMs = 0;
            answering.session->stopVKSForRestart();
            QTRY_COMPARE(answering.api->callCount(QStringLiteral("start")), starts + restart);
            if (restart < restarts) {
                QCOMPARE(answering.restarted, 0);
                QCOMPARE(answering.session->parser()->heldAnswerCount(), 1);
            }
        }
        QTRY_COMPARE(answering.restarted, 1);

        QTRY_COMPARE(other.value(), QVector<QVariant>{3});
        QCOMPARE(other.stored().endTime, T);
        QVERIFY(conference.bothHold({3}));
        QCOMPARE(answering.session->parser()->heldAnswerCount(), 0);
        QCOMPARE(applied.count(), 1);
    }

    void anEditStandsOnBothPhonesWhateverTheirClocks_data()
    {
        QTest::addColumn<bool>("inspectorEdits");
        QTest::addColumn<qint64>("replacedAhead");
        // The replaced answer is stamped on the other phone, or on the editing phone before its clock was set
        // back; either way its end time is ahead of the editing phone's clock by that many seconds.
        QTest::addColumn<bool>("replacedHere");
        for (bool inspectorEdits : {true, false}) {
            const char *side = inspectorEdits ? "the inspector" : "the control person";
            QTest::addRow("%s edits, the peer's clock two minutes ahead", side) << inspectorEdits << qint64(120)
                                                                               << false;
            QTest::addRow("%s edits again, its clock set back an hour", side) << inspectorEdits << qint64(3600)
                                                                              << true;
            QTest::addRow("%s edits, clocks in step", side) << inspectorEdits << qint64(-60) << false;
            QTest::addRow("%s edits again, clocks in step", side) << inspectorEdits << qint64(-60) << true;
        }
    }

    void anEditStandsOnBothPhonesWhateverTheirClocks()
    {
        QFETCH(bool, inspectorEdits);
        QFETCH(qint64, replacedAhead);
        QFETCH(bool, replacedHere);
        Conference conference;
        QVERIFY(conference.connect());
        conference.agreeOn({1}, nowSeconds() - 600);
        Phone &editing = inspectorEdits ? conference.inspector : conference.control;
        Phone &replacing = replacedHere ? editing : (inspectorEdits ? conference.control : conference.inspector);

        const qint64 replacedAt = nowSeconds() + replacedAhead;
        replacing.choose({2}, replacedAt);
        QVERIFY(conference.bothHold({2}));

        editing.save({3});
        QVERIFY(editing.stored().endTime > replacedAt);
        QVERIFY(conference.bothHold({3}));
        QCOMPARE(conference.inspector.stored().endTime, conference.control.stored().endTime);
    }

    void aQuickRunOfSavesNeitherLosesItsLastNorOutrunsThePeersLaterEdit_data()
    {
        QTest::addColumn<bool>("inspectorSaves");
        QTest::newRow("the inspector saves, the control person edits later") << true;
        QTest::newRow("the control person saves, the inspector edits later") << false;
    }

    void aQuickRunOfSavesNeitherLosesItsLastNorOutrunsThePeersLaterEdit()
    {
        QFETCH(bool, inspectorSaves);
        Conference conference;
        QVERIFY(conference.connect());
        conference.agreeOn({1}, nowSeconds() - 600);
        Phone &saving = inspectorSaves ? conference.inspector : conference.control;
        Phone &peer = inspectorSaves ? conference.control : conference.inspector;
        // A finger tapping through the choices: ten saves, most of them in one second, the last one 2.
        const auto tapThrough = [&saving] {
            for (int i = 0; i < 10; ++i)
                saving.save({i % 2 == 0 ? 3 : 2});
        };

        tapThrough();
        QVERIFY(conference.bothHold({2}));
        // Above the answers it replaced, and no further ahead of the clock than one second.
        QVERIFY(saving.stored().endTime <= nowSeconds() + 1);

        // Another run while its frames do not get through, and the peer's edit two seconds on, made before the
        // run reached it: the peer's is the later edit, and it stands on both phones.
        saving.loseFrames(true);
        tapThrough();
        QVERIFY(saving.stored().endTime <= nowSeconds() + 1);
        peer.choose({3}, nowSeconds() + 2);
        saving.loseFrames(false);
        QVERIFY(conference.bothHold({3}));
    }

    void afterTheInspectorsRestartItsStateGoesAgainToTheAdmittedPeer_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("the channel back without a restart") << false;
        QTest::newRow("the inspector's phone restarts the conference") << true;
    }

    void afterTheInspectorsRestartItsStateGoesAgainToTheAdmittedPeer()
    {
        QFETCH(bool, restart);
        Conference conference;
        QVERIFY(conference.connect());
        Phone &inspector = conference.inspector;
        QSignalSpy states(conference.control.session.get(), &VKSInteractor::changeExecutionState);

        inspector.activate();
        inspector.operations->changedExecutionState();
        QCOMPARE(inspector.session->executionState()->state.id, 5);
        inspector.loseFrames(true);
        inspector.session->sendChangeExecutionState(*inspector.session->executionState());
        QCOMPARE(inspector.pending(), 1);
        inspector.loseFrames(false);
        if (restart) {
            inspector.session->stopVKSForRestart();
            QTRY_COMPARE(inspector.restarted, 1);
        }
        QTRY_VERIFY(states.count() >= 1);
    }

    void bothPhonesEndOnTheSameValue_data()
    {
        QTest::addColumn<qint64>("inspectorsTime");
        QTest::addColumn<QVector<qint64>>("controlTimes");
        QTest::addColumn<int>("kept");
        // The inspector chooses 1, the control person 2 (then 3 when it chooses twice).
        QTest::newRow("both in the same second") << T << QVector<qint64>{T} << 1;
        QTest::newRow("the control person's a second later") << T << QVector<qint64>{T + 1} << 2;
        QTest::newRow("the inspector's a second later") << T + 1 << QVector<qint64>{T} << 1;
        // The second choice of one side in a second replaces its first: ties are between the two sides' answers.
        QTest::newRow("the control person chooses twice in the second after the inspector's")
            << T - 1 << QVector<qint64>{T, T} << 3;
    }

    void bothPhonesEndOnTheSameValue()
    {
        QFETCH(qint64, inspectorsTime);
        QFETCH(QVector<qint64>, controlTimes);
        QFETCH(int, kept);
        Conference conference;
        QVERIFY(conference.connect());
        conference.agreeOn({3}, T - 60);

        conference.inspector.choose({1}, inspectorsTime);
        if (controlTimes.size() == 1) {
            conference.control.choose({2}, controlTimes.first());
        } else {
            // The first choice reaches the inspector's phone before the second is made.
            conference.control.choose({2}, controlTimes.first());
            QTRY_COMPARE(conference.inspector.value(), QVector<QVariant>{2});
            conference.control.choose({3}, controlTimes.last());
        }
        QVERIFY(conference.bothHold({kept}));
    }

    void onlyAControlPersonIsToldWhichAnswerOfATieStands_data()
    {
        QTest::addColumn<QString>("peerType");
        QTest::addColumn<int>("told");
        QTest::newRow("a control person's answer") << QStringLiteral("control_person") << 1;
        // Another inspector keeps its own as well: telling each other would never end.
        QTest::newRow("another inspector's answer") << QStringLiteral("inspector") << 0;
    }

    void onlyAControlPersonIsToldWhichAnswerOfATieStands()
    {
        QFETCH(QString, peerType);
        QFETCH(int, told);
        Environment environment;
        Phone inspector(environment, ConferenceFixture::inspector());
        RawPeer peer;
        QVERIFY(peer.join());
        inspector.start();
        QTRY_COMPARE(inspector.connected, 1);
        inspector.activate();
        AnsweredComponentData row = inspector.stored();
        row.listAnswer = {1};
        row.endTime = T;
        QVERIFY(inspector.storage->saveAnsweredComponents({row}));

        peer.send(QString::fromUtf8(QJsonDocument(QJsonObject{
            {"type", "execution-set-answer"},
            {"action", QJsonObject{{"title", ""}, {"answer", 2}, {"uuid", Uuid}, {"end_time", double(T)}}},
            {"participant", QJsonObject{{"id", 42}, {"type", peerType}}}}).toJson(QJsonDocument::Compact)));
        // Handled once acknowledged: whatever it made the inspector's phone send went out before.
        QTRY_COMPARE(peer.transport.pendingCount(), 0);
        QTRY_COMPARE(peer.received(QStringLiteral("execution-set-answer")).size(), told);
        QCOMPARE(inspector.value(), QVector<QVariant>{1});
        if (told > 0) {
            const QJsonObject action = QJsonDocument::fromJson(peer.received(QStringLiteral("execution-set-answer"))
                                                                   .first().toUtf8())
                                           .object().value(QStringLiteral("action")).toObject();
            QCOMPARE(action.value(QStringLiteral("answer")).toInt(), 1);
            QCOMPARE(qint64(action.value(QStringLiteral("end_time")).toDouble()), T);
        }
    }

    void aClearedChoiceClearsThePeersToo_data()
    {
        QTest::addColumn<bool>("inspectorClears");
        QTest::newRow("the inspector clears") << true;
        QTest::newRow("the control person clears") << false;
    }

    void aClearedChoiceClearsThePeersToo()
    {
        QFETCH(bool, inspectorClears);
        Conference conference;
        QVERIFY(conference.connect());
        conference.agreeOn({2}, T - 60);
        Phone &clearing = inspectorClears ? conference.inspector : conference.control;

        clearing.choose({}, T);
        QVERIFY(conference.bothHold({}));
        Phone &other = inspectorClears ? conference.control : conference.inspector;
        QCOMPARE(other.stored().endTime, T);

        // A later choice on the other side stands again on both.
        other.choose({1}, T + 1);
        QVERIFY(conference.bothHold({1}));
    }
};

TELVARION_TEST(ConferenceAnswersTest)
#include "ConferenceAnswersTest.moc"
