#include "ConferencePhones.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace ConferenceFixture;
using namespace ConferencePhones;

namespace {

enum class Then { ChannelBack, Restart, PeerLeftAndRestart, NewConference, NewConferenceElsewhere, AnotherExecution };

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
            // The answer belongs to its execution, not to the call: the next conference of the execution carries
            // it, wherever it is held; one of another execution does not.
            QTest::addRow("%s answer, a new conference in the same room", side)
                << inspectorAnswers << Then::NewConference << true;
            QTest::addRow("%s answer, a new conference in another room", side)
                << inspectorAnswers << Then::NewConferenceElsewhere << true;
            QTest::addRow("%s answer, a new conference of another execution", side)
                << inspectorAnswers << Then::AnotherExecution << false;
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
        TRY_VERIFY(answering.api->blocksSent() > before);
        QCOMPARE(answering.pending(), 1);
        answering.loseFrames(false);

        switch (then) {
        case Then::ChannelBack:
            break;
        case Then::Restart:
            // The watchdog's stop for a restart.
            answering.session->stopVKSForRestart();
            TRY_COMPARE(answering.restarted, 1);
            break;
        case Then::PeerLeftAndRestart:
            // The page stops the session for a restart when the other side left.
            QObject::connect(answering.session.get(), &VKSInteractor::peerLeavedRoom, answering.session.get(),
                             &VKSInteractor::stopVKSForRestart);
            answering.api->reportPeerLeft(QStringLiteral("peer 42"));
            TRY_COMPARE(answering.restarted, 1);
            break;
        case Then::NewConference:
        case Then::NewConferenceElsewhere:
        case Then::AnotherExecution:
            answering.session->stopVKS();
            if (then == Then::NewConferenceElsewhere) {
                other.session->stopVKS();
                other.start(QStringLiteral("58"));
            }
            answering.start(then == Then::NewConferenceElsewhere ? QStringLiteral("58") : QStringLiteral("57"),
                            then == Then::AnotherExecution ? 6 : 5);
            TRY_COMPARE(answering.connected, 2);
            break;
        }

        if (reaches) {
            TRY_COMPARE(other.value(), QVector<QVariant>{3});
            QCOMPARE(other.stored().endTime, T);
            QVERIFY(conference.bothHold({3}));
            // Acknowledged, it is held no more, on disk either.
            QCOMPARE(answering.held(), 0);
            return;
        }
        // A conference of another execution carries nothing of this one: once every message it sent was handled,
        // the peer still has its own answer, and the answer stays held for the execution's next conference.
        QVERIFY(QTest::qWaitFor([&] { return conference.settled(); }, EventWait::limitMs));
        QCOMPARE(answering.held(), 1);
        QCOMPARE(other.value(), QVector<QVariant>{1});
        answering.session->stopVKS();
        answering.start();
        TRY_COMPARE(answering.connected, 3);
        TRY_COMPARE(other.value(), QVector<QVariant>{3});
        QVERIFY(conference.bothHold({3}));
        QCOMPARE(answering.held(), 0);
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
        TRY_VERIFY(answering.api->blocksSent() > before);
        QCOMPARE(answering.pending(), 1);
        if (resendsRunOut) {
            answering.session->stopVKSForRestart();
            TRY_COMPARE(answering.restarted, 1);
            TRY_COMPARE(answering.pending(), 0);
            answering.loseFrames(false);
            answering.session->stopVKSForRestart();
            TRY_COMPARE(answering.restarted, 2);
            TRY_COMPARE(other.value(), QVector<QVariant>{3});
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
            TRY_COMPARE(answering.api->callCount(QStringLiteral("start")), starts + restart);
            if (restart < restarts) {
                QCOMPARE(answering.restarted, 0);
                QCOMPARE(answering.held(), 1);
            }
        }
        TRY_COMPARE(answering.restarted, 1);

        TRY_COMPARE(other.value(), QVector<QVariant>{3});
        QCOMPARE(other.stored().endTime, T);
        QVERIFY(conference.bothHold({3}));
        QCOMPARE(answering.held(), 0);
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
            TRY_COMPARE(inspector.restarted, 1);
        }
        TRY_VERIFY(states.count() >= 1);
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
            TRY_COMPARE(conference.inspector.value(), QVector<QVariant>{2});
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
        TRY_COMPARE(inspector.connected, 1);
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
        TRY_COMPARE(peer.transport.pendingCount(), 0);
        TRY_COMPARE(peer.received(QStringLiteral("execution-set-answer")).size(), told);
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
