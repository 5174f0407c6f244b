#include "ConferencePhones.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace ConferenceFixture;
using namespace ConferencePhones;

namespace {

/** The first chosen id of a body's answer entry, -1 for none. */
int chosenId(const QJsonValue &answer)
{
    if (answer.isArray())
        return answer.toArray().isEmpty() ? -1 : answer.toArray().first().toInt(-1);
    return answer.isDouble() ? answer.toInt() : -1;
}

/**
 * The inspector's phone and the control person's, each with its conference page; either one may be killed
 * and started again on what it left on disk.
 */
struct Call
{
    Environment environment;
    std::unique_ptr<Phone> inspector = make(ConferenceFixture::inspector());
    std::unique_ptr<Phone> control = make(controlPerson());
    /** The data folder of a phone killed, which its next run starts on. */
    std::unique_ptr<QTemporaryDir> killedData;

    std::unique_ptr<Phone> make(const AgentData &agent, const QString &earlierData = QString())
    {
        auto phone = std::make_unique<Phone>(environment, agent, earlierData);
        phone->withPage();
        return phone;
    }

    bool settled() const { return inspector->pending() == 0 && control->pending() == 0; }

    /**
     * Both call from their pages; the inspector admits the control person from the form its page shows, after
     * the step given, when there is one.
     */
    bool callAndAdmit(const std::function<void()> &beforeAdmission = nullptr)
    {
        const int inspectorCalls = inspector->pageCalls;
        const int controlCalls = control->pageCalls;
        const int forms = inspector->accessForms;
        inspector->call();
        control->call();
        if (!QTest::qWaitFor([&] { return inspector->pageCalls > inspectorCalls && control->pageCalls > controlCalls; },
                             EventWait::limitMs))
            return false;
        if (!QTest::qWaitFor([&] { return inspector->accessForms > forms; }, EventWait::limitMs))
            return false;
        if (beforeAdmission)
            beforeAdmission();
        inspector->activate();
        inspector->page->sendAllowEnter();
        return QTest::qWaitFor([&] { return control->session->inspectorAllowedToEnter() && settled(); },
                               EventWait::limitMs);
    }

    /** Once every message was handled, both phones store and show this value. */
    bool bothShow(const QVector<QVariant> &value)
    {
        if (!QTest::qWaitFor([this] { return settled(); }, EventWait::limitMs))
            return false;
        const bool same = inspector->value() == value && control->value() == value && inspector->shown() == value
            && control->shown() == value;
        if (!same)
            qWarning() << "inspector" << inspector->value() << inspector->shown() << "control" << control->value()
                       << control->shown();
        return same;
    }

    /** Both phones start from the same choice, made in an earlier second, and show it. */
    void agreeOn(const QVector<QVariant> &value, qint64 endTime)
    {
        for (Phone *phone : {inspector.get(), control.get()}) {
            AnsweredComponentData row = phone->stored();
            row.listAnswer = value;
            row.endTime = endTime;
            QVERIFY(phone->storage->saveAnsweredComponents({row}));
            reload(*phone);
        }
    }

    /** The user's choice stored in the given second and told to the conference; the list shows it. */
    static void edit(Phone &phone, int value, qint64 endTime)
    {
        phone.choose({value}, endTime);
        reload(phone);
    }

    static void reload(Phone &phone)
    {
        phone.activate();
        phone.progress->loadQuestionComponents(5, 1, 10, 0, true);
    }

    void loseFrames(bool lose)
    {
        inspector->loseFrames(lose);
        control->loseFrames(lose);
    }

    /** Both users hang up from their pages. */
    void hangUp()
    {
        for (Phone *phone : {inspector.get(), control.get()}) {
            phone->activate();
            phone->page->processStopVks();
            QVERIFY(!phone->page->isCallActive());
        }
    }

    /** The phone is killed: nothing of it ends, it is gone; its data folder stays for its next run. */
    void kill(std::unique_ptr<Phone> &phone)
    {
        killedData = std::move(phone->ownDataDir);
        phone.reset();
    }
};

enum class End { WatchdogGivesUp, RestartFails };

/**
 * What the control person does about the choice once the inspector has edited it unheard: a correction made
 * before they are heard again (from the older value their page still shows, or later than the edit), or one
 * made once their page shows the edit.
 */
enum class Correction { None, FromTheOlderPage, LaterBeforeHeard, Later };

/** When the inspector edits the choice unheard by the control person. */
enum class Unheard { InTheCallBeforeTheAdmission, BetweenCalls, BetweenCallsAcrossAKill };

/** Who edits the choice while the network is gone: the inspector chooses 2, the control person 3. */
enum class Edits { ControlPerson, Inspector, InspectorThenControlPerson, ControlPersonThenInspector };

} // namespace

Q_DECLARE_METATYPE(End)
Q_DECLARE_METATYPE(Edits)
Q_DECLARE_METATYPE(Correction)
Q_DECLARE_METATYPE(Unheard)

class ConferenceCallEndTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // The program ends the call while edits wait for their acknowledgement. They belong to the execution: the
    // next call carries them to the peer and the newer end time stands on both pages and at the server. Sent
    // without a call, the server gets what the inspector's phone holds, and the phone holding an answer the
    // peer never got has said so.
    void answersHeldWhenTheProgramEndsTheCallGoAtTheNextCall_data()
    {
        QTest::addColumn<End>("end");
        QTest::addColumn<Edits>("edits");
        QTest::addColumn<bool>("sendFirst");
        QTest::addColumn<int>("newest");
        QTest::addColumn<int>("inspectorsOwn");
        const QList<QPair<End, const char *>> ends = {{End::WatchdogGivesUp, "the watchdog gives up"},
                                                      {End::RestartFails, "a restart fails"}};
        struct EditRow
        {
            Edits edits;
            const char *name;
            int newest;
            int inspectorsOwn;
        };
        const QList<EditRow> edits = {
            {Edits::ControlPerson, "the control person's edit", 3, 1},
            {Edits::Inspector, "the inspector's edit", 2, 2},
            {Edits::InspectorThenControlPerson, "the inspector's edit, the control person's 2 s later", 3, 2},
            {Edits::ControlPersonThenInspector, "the control person's edit, the inspector's 2 s later", 2, 2},
        };
        for (const auto &end : ends) {
            for (const EditRow &edit : edits) {
                for (bool sendFirst : {false, true}) {
                    QTest::addRow("%s, %s, %s", end.second, edit.name,
                                  sendFirst ? "sent without a call, then a new call" : "a new call")
                        << end.first << edit.edits << sendFirst << edit.newest << edit.inspectorsOwn;
                }
            }
        }
    }

    void answersHeldWhenTheProgramEndsTheCallGoAtTheNextCall()
    {
        QFETCH(End, end);
        QFETCH(Edits, edits);
        QFETCH(bool, sendFirst);
        QFETCH(int, newest);
        QFETCH(int, inspectorsOwn);
        Call call;
        QVERIFY(call.callAndAdmit());
        call.agreeOn({1}, T - 60);

        // The network goes: the edits wait for their acknowledgement.
        call.loseFrames(true);
        const bool inspectorEdits = edits != Edits::ControlPerson;
        const bool controlEdits = edits != Edits::Inspector;
        switch (edits) {
        case Edits::ControlPerson:
            Call::edit(*call.control, 3, T);
            break;
        case Edits::Inspector:
            Call::edit(*call.inspector, 2, T);
            break;
        case Edits::InspectorThenControlPerson:
            Call::edit(*call.inspector, 2, T);
            Call::edit(*call.control, 3, T + 2);
            break;
        case Edits::ControlPersonThenInspector:
            Call::edit(*call.control, 3, T);
            Call::edit(*call.inspector, 2, T + 2);
            break;
        }
        QCOMPARE(call.inspector->pending() > 0, inspectorEdits);
        QCOMPARE(call.control->pending() > 0, controlEdits);

        // One phone after the other: the phones of this process share one database connection, and the
        // watchdog's timers do not switch it.
        for (Phone *phone : {call.inspector.get(), call.control.get()}) {
            phone->activate();
            if (end == End::WatchdogGivesUp) {
                // The watchdog heard a ping once; its restarts hang on the network gone until it gives up.
                phone->api->startDelayMs = 3600 * 1000;
                phone->session->parser()->dispatch(R"({"type":"service-ping"})");
            } else {
                // The watchdog's first restart fails with the library's error: the page ends the call at once.
                phone->api->failNextStart = QStringLiteral("ICE failed");
                phone->session->stopVKSForRestart();
            }
            TRY_VERIFY(!phone->page->isCallActive());
        }
        call.loseFrames(false);
        call.inspector->api->startDelayMs = 0;
        call.control->api->startDelayMs = 0;

        // The phone that holds an answer the peer did not get says so; the other has nothing to say.
        const QString heldText = VKSInteractor::heldAnswersText(1);
        QCOMPARE(call.inspector->told.count(heldText), inspectorEdits ? 1 : 0);
        QCOMPARE(call.control->told.count(heldText), controlEdits ? 1 : 0);
        QCOMPARE(call.inspector->held(), inspectorEdits ? 1 : 0);
        QCOMPARE(call.control->held(), controlEdits ? 1 : 0);

        if (sendFirst) {
            // Without a call the server gets the inspector's own; the control person's stays held on its phone.
            QCOMPARE(chosenId(call.inspector->sendToServer(call.environment)), inspectorsOwn);
            QCOMPARE(call.control->held(), controlEdits ? 1 : 0);
        }

        QVERIFY(call.callAndAdmit());
        QVERIFY(call.bothShow({newest}));
        QCOMPARE(call.inspector->held(), 0);
        QCOMPARE(call.control->held(), 0);
        QCOMPARE(chosenId(call.inspector->sendToServer(call.environment)), newest);
    }

    // A phone is killed while its edit waits for the acknowledgement. Started again, its next call of the
    // execution carries the edit, which stands on both pages and at the server.
    void anAnswerHeldByAKilledPhoneGoesAtItsNextCall_data()
    {
        QTest::addColumn<bool>("inspectorKilled");
        QTest::newRow("the control person's phone killed") << false;
        QTest::newRow("the inspector's phone killed") << true;
    }

    void anAnswerHeldByAKilledPhoneGoesAtItsNextCall()
    {
        QFETCH(bool, inspectorKilled);
        Call call;
        QVERIFY(call.callAndAdmit());
        call.agreeOn({1}, T - 60);
        std::unique_ptr<Phone> &killed = inspectorKilled ? call.inspector : call.control;
        std::unique_ptr<Phone> &other = inspectorKilled ? call.control : call.inspector;

        call.loseFrames(true);
        Call::edit(*killed, 3, T);
        QCOMPARE(killed->pending(), 1);
        call.kill(killed);
        // The other user hangs up on the silence.
        other->activate();
        other->page->processStopVks();
        other->loseFrames(false);

        killed = call.make(inspectorKilled ? ConferenceFixture::inspector() : controlPerson(), call.killedData->path());
        QCOMPARE(killed->held(), 1);
        QCOMPARE(killed->value(), QVector<QVariant>{3});
        QVERIFY(call.callAndAdmit());
        QVERIFY(call.bothShow({3}));
        QCOMPARE(killed->held(), 0);
        QCOMPARE(chosenId(call.inspector->sendToServer(call.environment)), 3);
    }

    // The editing phone's clock is set back, or was ahead and is set right, between two edits: the stamp its
    // messages carry goes down while the end time of the later edit is the later one. The later edit stands.
    void anEditAfterTheClockWasSetStandsOnBothPhones_data()
    {
        QTest::addColumn<bool>("inspectorEdits");
        QTest::addColumn<qint64>("firstClockMs");
        QTest::addColumn<qint64>("secondClockMs");
        const qint64 now = T * 1000;
        const qint64 hour = 3600 * 1000;
        for (bool inspectorEdits : {true, false}) {
            const char *side = inspectorEdits ? "the inspector's" : "the control person's";
            QTest::addRow("%s clock set back an hour", side) << inspectorEdits << now << now - hour;
            QTest::addRow("%s clock an hour ahead, then set right", side) << inspectorEdits << now + hour << now;
            QTest::addRow("%s clock in step", side) << inspectorEdits << now << now + 1000;
        }
    }

    void anEditAfterTheClockWasSetStandsOnBothPhones()
    {
        QFETCH(bool, inspectorEdits);
        QFETCH(qint64, firstClockMs);
        QFETCH(qint64, secondClockMs);
        Call call;
        QVERIFY(call.callAndAdmit());
        call.agreeOn({1}, T - 60);
        Phone &editing = inspectorEdits ? *call.inspector : *call.control;

        editing.clockMs = firstClockMs;
        Call::edit(editing, 2, T);
        QVERIFY(call.bothShow({2}));
        editing.clockMs = secondClockMs;
        Call::edit(editing, 3, T + 1);
        QVERIFY(call.bothShow({3}));
        QCOMPARE(chosenId(call.inspector->sendToServer(call.environment)), 3);
    }

    // The library reports the admitted control person gone while their session goes on. Heard again, they
    // are admitted again: the edits of either side reach the other's page, and the server gets the last.
    void aPeerReportedGoneWhileItsSessionGoesOnIsAdmittedAgain_data()
    {
        QTest::addColumn<bool>("inspectorEdits");
        QTest::newRow("the inspector edits afterwards") << true;
        QTest::newRow("the control person edits afterwards") << false;
    }

    void aPeerReportedGoneWhileItsSessionGoesOnIsAdmittedAgain()
    {
        QFETCH(bool, inspectorEdits);
        Call call;
        QVERIFY(call.callAndAdmit());
        call.agreeOn({1}, T - 60);

        call.inspector->activate();
        call.inspector->api->reportPeerLeft(QStringLiteral("peer 42"));
        TRY_VERIFY(call.inspector->told.contains(VKSModel::peerCameBackText()));
        QVERIFY(call.inspector->session->inspectorAllowedToEnter());
        QVERIFY(call.inspector->page->isCallActive());

        Call::edit(inspectorEdits ? *call.inspector : *call.control, inspectorEdits ? 2 : 3, T);
        QVERIFY(call.bothShow({inspectorEdits ? 2 : 3}));
        Call::edit(inspectorEdits ? *call.control : *call.inspector, inspectorEdits ? 3 : 2, T + 1);
        QVERIFY(call.bothShow({inspectorEdits ? 3 : 2}));
        QCOMPARE(chosenId(call.inspector->sendToServer(call.environment)), inspectorEdits ? 3 : 2);
    }

    // The inspector edits while the library reports the admitted control person gone and before they are heard
    // again. Admitted again, their page shows and stores the newer edit: a correction they made from the older
    // value their page still showed does not override the inspector's edit, a later one stands (the state that
    // goes at the admission does not take it back), and the server gets what both show.
    void anEditMadeWhileThePeerWasReportedGoneReachesItsPage_data()
    {
        QTest::addColumn<Correction>("correction");
        QTest::addColumn<int>("admitted");
        QTest::addColumn<int>("last");
        QTest::newRow("no correction") << Correction::None << 2 << 2;
        QTest::newRow("a correction from the older value, before they are heard") << Correction::FromTheOlderPage << 2
                                                                                 << 2;
        QTest::newRow("a correction later than the edit, before they are heard") << Correction::LaterBeforeHeard << 3
                                                                                << 3;
        QTest::newRow("a later correction, once their page shows the edit") << Correction::Later << 2 << 3;
    }

    void anEditMadeWhileThePeerWasReportedGoneReachesItsPage()
    {
        QFETCH(Correction, correction);
        QFETCH(int, admitted);
        QFETCH(int, last);
        Call call;
        QVERIFY(call.callAndAdmit());
        call.agreeOn({1}, T - 60);

        // Nothing of the control person's phone is heard until the inspector has edited.
        call.control->loseFrames(true);
        call.inspector->activate();
        call.inspector->api->reportPeerLeft(QStringLiteral("peer 42"));
        TRY_VERIFY(!call.inspector->session->inspectorAllowedToEnter());
        Call::edit(*call.inspector, 2, T);
        if (correction == Correction::FromTheOlderPage)
            Call::edit(*call.control, 3, T - 30);
        else if (correction == Correction::LaterBeforeHeard)
            Call::edit(*call.control, 3, T + 1);
        QVERIFY(!call.inspector->told.contains(VKSModel::peerCameBackText()));
        call.control->loseFrames(false);
        TRY_VERIFY(call.inspector->told.contains(VKSModel::peerCameBackText()));

        QVERIFY(call.bothShow({admitted}));
        if (correction == Correction::Later) {
            Call::edit(*call.control, 3, T + 1);
            QVERIFY(call.bothShow({3}));
        }
        QCOMPARE(chosenId(call.inspector->sendToServer(call.environment)), last);
        QVERIFY(call.bothShow({last}));
    }

    // The inspector edits while the control person does not hear: before admitting them, or while no call
    // runs (the inspector's phone killed and started again meanwhile). At the admission the control person's
    // page shows and stores the edit; a later correction of theirs stands on both pages and at the server.
    void anEditMadeUnheardReachesThePeerAtItsAdmission_data()
    {
        QTest::addColumn<Unheard>("unheard");
        QTest::addColumn<bool>("corrected");
        const QList<QPair<Unheard, const char *>> whens = {
            {Unheard::InTheCallBeforeTheAdmission, "in the call, before the admission"},
            {Unheard::BetweenCalls, "between two calls"},
            {Unheard::BetweenCallsAcrossAKill, "between two calls, the inspector's phone killed after it"}};
        for (const auto &when : whens) {
            for (bool corrected : {false, true})
                QTest::addRow("%s%s", when.second, corrected ? ", then a later correction" : "")
                    << when.first << corrected;
        }
    }

    void anEditMadeUnheardReachesThePeerAtItsAdmission()
    {
        QFETCH(Unheard, unheard);
        QFETCH(bool, corrected);
        Call call;
        call.agreeOn({1}, T - 60);
        if (unheard == Unheard::InTheCallBeforeTheAdmission) {
            QVERIFY(call.callAndAdmit([&call] { Call::edit(*call.inspector, 2, T); }));
        } else {
            QVERIFY(call.callAndAdmit());
            QVERIFY(call.bothShow({1}));
            call.hangUp();
            Call::edit(*call.inspector, 2, T);
            if (unheard == Unheard::BetweenCallsAcrossAKill) {
                call.kill(call.inspector);
                call.inspector = call.make(ConferenceFixture::inspector(), call.killedData->path());
            }
            QVERIFY(call.callAndAdmit());
        }

        QVERIFY(call.bothShow({2}));
        if (corrected) {
            Call::edit(*call.control, 3, T + 1);
            QVERIFY(call.bothShow({3}));
        }
        QCOMPARE(chosenId(call.inspector->sendToServer(call.environment)), corrected ? 3 : 2);
    }

    // Someone else in the room is not the control person the library reported gone: they are not admitted.
    void anotherPersonIsNotAdmittedInTheirPlace()
    {
        Call call;
        QVERIFY(call.callAndAdmit());
        call.inspector->activate();
        call.control->activate();
        // The control person's phone leaves for good; the library reports them gone.
        call.control->page->processStopVks();
        call.inspector->api->reportPeerLeft(QStringLiteral("peer 42"));
        TRY_VERIFY(!call.inspector->session->inspectorAllowedToEnter());
        TRY_VERIFY(call.inspector->session->detector()->isConnected());
        RawPeer stranger;
        QVERIFY(stranger.join());
        stranger.send(QStringLiteral(R"({"type":"participant-info","participant":{"id":77,"type":"control_person"}})"));
        TRY_COMPARE(stranger.transport.pendingCount(), 0);
        QVERIFY(!call.inspector->session->inspectorAllowedToEnter());
        QVERIFY(!call.inspector->told.contains(VKSModel::peerCameBackText()));
    }
};

TELVARION_TEST(ConferenceCallEndTest)
#include "ConferenceCallEndTest.moc"
