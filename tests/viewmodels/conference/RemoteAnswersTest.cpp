/*
 * Checks what happens when a conference peer answers the check list of execution 5: the answer is
 * written to the stored row, announced by a session signal, shown on screen and sent to the server
 * with the rest. RemoteAnswersFixture hands JSON messages straight to the session's parser, so its
 * tests compare results right after the call. The tests on RevealingFixture talk through a peer
 * and wait for the effect first. Answers are matched to stored rows by uuid, so a test gives a
 * component its uuid before a message can reach it. Two numbers decide whether an answer is
 * applied: the message stamp "t" and the answer's own "end_time".
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "../../interactors/conference/ConferenceFixture.h"
#include "../ChoiceFixture.h"
#include "RevealingFixture.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "interactors/conference/DataChannelMessageParser.h"
#include "interactors/conference/VKSInteractor.h"
#include "engine/answers/text/StringAnswer.h"
#include "storage/dao/ExecutionDao.h"
#include "storage/database/AccountDataShelf.h"
#include "storage/database/UnsentExecutions.h"
#include "viewmodels/components/ChainManagerComponentViewModel.h"
#include "viewmodels/components/SingleChoiceViewModel.h"
#include "viewmodels/progress/TaskProgressViewModel.h"

#include <QJsonArray>
#include <QSignalSpy>

namespace {

constexpr qint64 EndTime = RevealingFixture::EndTime;

/**
 * The choice fixture's execution 5 on screen beside a conference session: the multiple choice 31 has
 * the "constant" label "A", "x", "B"; the single choice 30, with its colour rules, a label filled from
 * text A (11); chain 2 holds a single choice 40 with a value of its own under the id 3 ("Электричество");
 * a chain manager (50) follows the required text A on question 101.
 */
struct RemoteAnswersFixture : ChoiceFixture
{
    // Belongs to the derived part, so it is destroyed before the base fixture, whose storage,
    // repository and interactors it was given.
    std::unique_ptr<VKSInteractor> session;

    RemoteAnswersFixture()
    {
        using namespace ExecutionFixture;
        ReserveData reserve = choices();
        reserve.components[0].isRequired = true;
        // The position ties a component to the label with the same number below: 31 takes label 1
        // and is announced as "AxB", 30 takes label 2 and is announced as "Адрес: " followed by
        // the text of component 11.
        for (ComponentData &component : reserve.components) {
            if (component.id == 31)
                component.notificationLabelPosition = 1;
            if (component.id == 30)
                component.notificationLabelPosition = 2;
        }
        reserve.notificationLabels
            << NotificationLabelData(5, 1, 1, 0, QStringLiteral("text"), QStringLiteral("A"), QStringLiteral("B"),
                                     QStringLiteral("constant"), QStringLiteral("x"), QString())
            << NotificationLabelData(5, 1, 2, 11, QStringLiteral("text"), QStringLiteral("Адрес: "), QString(),
                                     QStringLiteral("answer"), QString(), QString());
        reserve.components << component(40, ComponentType::ListSingleChoice, 2, 201, 2)
                           << component(50, ComponentType::ChainManager, 1, 101, 13)
                           << component(700, ComponentType::InputString, 7, 70, 0);
        reserve.entities << EntityData(40, 40, 5, QStringLiteral("power"));
        // Choice 30 has a value 3 as well, with another title. A lookup by value id alone, without
        // the component, would mix the two up.
        reserve.entityValues << EntityValueData(3, 40, 40, 5, QStringLiteral("Электричество"), QString(), 1, false);
        reserve.chains << chain(7);
        reserve.questions << question(70, 7);
        // Makes component 50 the producer of chain 7, whose question 70 and text 700 were added
        // just above.
        ComponentParamsData manager;
        manager.executionId = 5;
        manager.componentId = 50;
        manager.producedChainId = 7;
        reserve.componentParams << manager;
        show(reserve);

        // Both hooks capture this and reach progressInteractor through it, so the fixture must
        // stay at one address and outlive the calls of the session.
        VksTaskProgressHooks hooks;
        hooks.updateAnswerState = [this](int chainId, int answeredPosition, int executionId) {
            progressInteractor.updateAnswerState(chainId, answeredPosition, executionId);
        };
        hooks.collectAnswers = [this](const QList<ServerConditionalSettingData> &settings,
                                      const QList<QVariant> &values, QMap<int, QString> &colors) {
            return progressInteractor.collectAnswers(settings, values, colors);
        };
        VksSessionOptions options;
        // The path is one where no bus is expected, which keeps the session away from a real
        // features service on the machine running the tests.
        options.featuresBusAddress = QStringLiteral("unix:path=/nonexistent/bus");
        session = std::make_unique<VKSInteractor>(nullptr, settings(), geoManager.get(), storage(), nullptr, hooks,
                                                  client.repository.get(), options);
        session->setComponentsHooks(components.conferenceHooks());
        // The task's conference: execution 5 stays the one the peer may answer in from one conference to the next.
        emit session->processStartVks(5);
        // Names 5 as the conference's execution. Chain counts depend on it: once a test replaces
        // this state with an empty one, calculateChainSize emits nothing more.
        session->setExecutionState(
            ExecutionStateMessage(QStringLiteral("change-execution-state"), ExecutionState(true, 5, {}, QString())));
    }

    /** Gives the stored answer row of the component a uuid; false when there is no row or it was not written. */
    bool setUuid(int componentId, const QString &uuid)
    {
        // The loop variable is a copy, so the new uuid reaches storage only through the save. The
        // whole row is written back, which keeps its answer and end time as they were.
        for (AnsweredComponentData row : storage()->getExecutionAnswers(5).components) {
            if (row.id == componentId) {
                row.uuid = uuid;
                return storage()->saveAnsweredComponents({row});
            }
        }
        return false;
    }

    // Dispatches an execution-set-answer message in the caller's thread, so its effects can be
    // compared on the next line. The stamp orders messages within a conference, while endTime
    // tells when the answer was edited and is weighed against the stored row. The title is "Газ"
    // whatever the uuid, which lets a test see whether a title was taken from the message or from
    // storage. Both times travel as double, exact for whole numbers up to 2^53.
    void receive(const QString &uuid, int answer, qint64 stamp, qint64 endTime = EndTime)
    {
        const QJsonObject message{
            {"type", "execution-set-answer"},
            {"action", QJsonObject{{"title", "Газ"}, {"answer", answer}, {"uuid", uuid}, {"end_time", double(endTime)}}},
            {"participant", QJsonObject()},
            {"t", double(stamp)}};
        session->parser()->dispatch(QJsonDocument(message).toJson(QJsonDocument::Compact).toStdString());
    }

    // An unknown uuid gives an empty list, just like a stored row without an answer. A test that
    // must tell the two apart has to ask the storage for the row itself.
    QVector<QVariant> listAnswerOf(const QString &uuid)
    {
        return storage()->getAnsweredComponentByUuid(uuid).value_or(AnsweredComponentData()).listAnswer;
    }
};

} // namespace

// Each test builds its own fixture, so stored rows, uuids and applied stamps are set up anew and
// the tests do not rely on their order.
class RemoteAnswersTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests, so the private bus is in place before a fixture creates a
    // session. If this fails, Qt Test skips the test functions.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aReceivedAnswerIsStoredAnnouncedAndShown()
    {
        RemoteAnswersFixture fixture;
        // Text A is filled in before the messages because the label of choice 30 is built from it:
        // "Адрес: " and "дом 5" give the "Адрес: дом 5" expected below.
        fixture.answerA(QStringLiteral("дом 5"));
        QVERIFY(fixture.setUuid(31, QStringLiteral("U")));
        QVERIFY(fixture.setUuid(30, QStringLiteral("W")));
        QVERIFY(fixture.setUuid(40, QStringLiteral("V")));
        QSignalSpy notified(fixture.session.get(), &VKSInteractor::notificationSetAnswer);
        QSignalSpy counted(fixture.session.get(), &VKSInteractor::setChainSize);

        fixture.receive(QStringLiteral("U"), 3, 1000);
        const AnsweredComponentData stored = *fixture.storage()->getAnsweredComponentByUuid(QStringLiteral("U"));
        QCOMPARE(stored.listAnswer, QVector<QVariant>{3});
        QCOMPARE(stored.endTime, EndTime);
        QCOMPARE(notified.count(), 1);
        // takeFirst also removes the signal from the spy. The count is therefore back at 0 after U
        // and again after W, and the count of 1 checked later belongs to V alone.
        QCOMPARE(notified.takeFirst(), (QVariantList{"AxB", "Газ", "#FFFFFF", 1}));
        // On screen: the list is shown again from storage, with the received value marked.
        QCOMPARE(ChoiceFixture::marks(fixture.shown(31)), (QList<bool>{false, true, false}));
        QCOMPARE(counted.count(), 0);

        fixture.receive(QStringLiteral("W"), 3, 1000);
        // The same value 3 was announced in white for list 31. The red comes from the colour rules
        // of choice 30, so colours are worked out per component.
        QCOMPARE(notified.takeFirst(), (QVariantList{"Адрес: дом 5", "Газ", "#FF0000", 2}));

        // Chain 2 is not on screen: the chains are counted again, and its value has its own title.
        fixture.receive(QStringLiteral("V"), 3, 1000);
        QCOMPARE(fixture.listAnswerOf(QStringLiteral("V")), QVector<QVariant>{3});
        QCOMPARE(notified.count(), 1);
        // The message said "Газ" here too, so this title can only come from the value stored for
        // component 40.
        QCOMPARE(notified.first().at(1).toString(), QStringLiteral("Электричество"));
        QCOMPARE(counted.count(), 1);
    }

    // The peer completes the conference's execution. Sent and accepted, its task moves among the executed;
    // with answers on the phone only it stays where the inspector works on it, still counted, and the
    // inspector is told that they were not sent.
    void aPeersCompletionLeavesUnsentAnswersWhereTheyAre_data()
    {
        QTest::addColumn<bool>("sent");
        QTest::newRow("answered on the phone, not sent") << false;
        QTest::newRow("sent and accepted") << true;
    }

    // Writes an answer to text 19 straight into storage, and in one row also sends the check list,
    // before the peer completes the execution. The unsent count of 1 or 0 taken at that point has
    // to be the same afterwards, because completion by the peer neither sends nor discards what
    // was written here.
    void aPeersCompletionLeavesUnsentAnswersWhereTheyAre()
    {
        QFETCH(bool, sent);
        RevealingFixture fixture;
        QVERIFY(fixture.startConference());
        QVERIFY(fixture.storage()->saveAnswer(ComponentIdItem(19, 1, 0, 101, 5),
                                              QSharedPointer<StringAnswer>::create(QStringLiteral("written on the phone"),
                                                                                   ValidationItem())));
        if (sent)
            QVERIFY(!fixture.send().isEmpty());
        QCOMPARE(AccountDataShelf::unsentWork().executions, sent ? 0 : 1);
        // Remembered so that the unsent row is compared with the task's own earlier type: the
        // completion must not change it at all.
        const QString typeBefore = fixture.tasks->getTasksByExecutionId(5).first().type;
        QSignalSpy told(fixture.session.get(), &VKSInteractor::messageProviderSignal);
        QSignalSpy completing(fixture.session.get(), &VKSInteractor::completingExecution);

        // The completion message carries no id. The state sent first names execution 5, so the
        // order of these two messages matters.
        fixture.peer.send(QStringLiteral(R"({"type":"change-execution-state","state":{"id":5,"uuid":"s-5"}})"));
        fixture.peer.send(QStringLiteral(R"({"type":"complete-execution"})"));
        // The peer's messages arrive through the event loop, hence the wait. What follows is
        // checked without waiting and must be done by the time the signal is emitted.
        TRY_COMPARE(completing.count(), 1);
        QCOMPARE(fixture.tasks->getTasksByExecutionId(5).first().type, sent ? QStringLiteral("executed") : typeBefore);
        QCOMPARE(AccountDataShelf::unsentWork().executions, sent ? 0 : 1);
        QStringList texts;
        // Other messages may be shown during the conference, so the texts are gathered and only
        // the exact warning about "№5" is counted: once when answers were left unsent, otherwise
        // not at all.
        for (const QList<QVariant> &signal : told)
            texts << signal.first().toString();
        QCOMPARE(texts.count(UnsentExecutions::closedWithUnsentText({QStringLiteral("№5")})), sent ? 0 : 1);
    }

    // The three messages share one end time, so only the stamp can decide. After 2000 is applied,
    // 1000 is dropped with a log entry and without a second notification, and 3000 is applied.
    void aResentOlderAnswerDoesNotOverwriteANewerOne()
    {
        RemoteAnswersFixture fixture;
        QVERIFY(fixture.setUuid(31, QStringLiteral("U")));
        QSignalSpy notified(fixture.session.get(), &VKSInteractor::notificationSetAnswer);

        fixture.receive(QStringLiteral("U"), 3, 2000);
        MessageCatcher log;
        fixture.receive(QStringLiteral("U"), 2, 1000);
        QCOMPARE(fixture.listAnswerOf(QStringLiteral("U")), QVector<QVariant>{3});
        QCOMPARE(notified.count(), 1);
        QVERIFY(log.contains(QStringLiteral("older than the one applied")));

        fixture.receive(QStringLiteral("U"), 1, 3000);
        QCOMPARE(fixture.listAnswerOf(QStringLiteral("U")), QVector<QVariant>{1});

        // The next conference's peer may be a phone whose clock is behind: its answer stands.
        fixture.session->parser()->startConference();
        // Stamp 500 is far below the 3000 applied last. It passes because startConference begins
        // the ordering anew; without that, a peer with a slow clock would be ignored.
        fixture.receive(QStringLiteral("U"), 2, 500);
        QCOMPARE(fixture.listAnswerOf(QStringLiteral("U")), QVector<QVariant>{2});
    }

    void aValueTheComponentDoesNotOfferIsDropped()
    {
        RemoteAnswersFixture fixture;
        QVERIFY(fixture.setUuid(30, QStringLiteral("W")));
        QVERIFY(fixture.setUuid(40, QStringLiteral("V")));
        QSignalSpy notified(fixture.session.get(), &VKSInteractor::notificationSetAnswer);
        MessageCatcher log;

        // 9 is no value of choice 30; choice 40 offers only 3.
        fixture.receive(QStringLiteral("W"), 9, 1000);
        // Value 2 is valid for choice 30 but not for 40, so the check has to use the values of the
        // component that owns the uuid.
        fixture.receive(QStringLiteral("V"), 2, 1000);
        QCOMPARE(fixture.listAnswerOf(QStringLiteral("W")), QVector<QVariant>());
        QCOMPARE(fixture.listAnswerOf(QStringLiteral("V")), QVector<QVariant>());
        QCOMPARE(notified.count(), 0);
        QVERIFY(log.contains(QStringLiteral("does not offer")));

        // The same component accepts 3, which shows that the earlier message was dropped for its
        // value and not for its uuid.
        fixture.receive(QStringLiteral("V"), 3, 2000);
        QCOMPARE(fixture.listAnswerOf(QStringLiteral("V")), QVector<QVariant>{3});
    }

    void aReceivedAnswerOlderThanTheOwnEditIsDropped()
    {
        RemoteAnswersFixture fixture;
        QVERIFY(fixture.setUuid(30, QStringLiteral("W")));
        QObject *choice = fixture.shown(30);
        // The choice is made and saved through the view model, so the stored row gets the end time
        // of a real edit for the messages below to be compared with.
        call(choice, "setAnswerLiveData", {0});
        call(choice, "onSaveButtonClicked");
        const AnsweredComponentData own = *fixture.storage()->getAnsweredComponentByUuid(QStringLiteral("W"));
        QCOMPARE(own.listAnswer.size(), 1);
        QVERIFY(own.endTime > 0);
        // Picks an offered value that differs from the saved one: 1 if 3 was saved, otherwise 3.
        // With equal values an applied message would look the same as a dropped one.
        const int other = own.listAnswer.first().toInt() == 3 ? 1 : 3;

        // Edited on the far side before this side's edit, the frame arrives only now.
        fixture.receive(QStringLiteral("W"), other, 1000, own.endTime - 5);
        QCOMPARE(fixture.listAnswerOf(QStringLiteral("W")), own.listAnswer);

        // The stamps rise from 1000 to 2000, so they block neither message. Only the end time
        // differs: 5 before the own edit loses, 5 after it wins.
        fixture.receive(QStringLiteral("W"), other, 2000, own.endTime + 5);
        QCOMPARE(fixture.listAnswerOf(QStringLiteral("W")), QVector<QVariant>{other});
    }

    void entityValuesStoredLaterAreFound()
    {
        RemoteAnswersFixture fixture;
        QVERIFY(fixture.setUuid(40, QStringLiteral("V")));
        // With its value rows gone, choice 40 offers nothing and the first message is refused.
        // Once the row is saved again the same answer must pass, so a failed lookup may not be
        // remembered. The second message has a higher stamp so that it cannot be taken for a
        // resend.
        DatabaseFixture::exec(QStringLiteral("DELETE FROM entityvaluedata WHERE componentId = 40"));
        QSignalSpy notified(fixture.session.get(), &VKSInteractor::notificationSetAnswer);

        fixture.receive(QStringLiteral("V"), 3, 1000);
        QCOMPARE(notified.count(), 0);

        QVERIFY(ExecutionDao().saveEntityValues(
            {EntityValueData(3, 40, 40, 5, QStringLiteral("Электричество"), QString(), 1, false)}, true));
        fixture.receive(QStringLiteral("V"), 3, 2000);
        QCOMPARE(notified.count(), 1);
        QCOMPARE(notified.first().at(1).toString(), QStringLiteral("Электричество"));
    }

    // The first three rows each leave out one required field. The last one is complete but names a
    // uuid that no row has.
    void anAnswerThatCannotBeAppliedChangesNothing_data()
    {
        QTest::addColumn<QJsonObject>("action");
        QTest::newRow("no answer") << QJsonObject{{"uuid", "U"}, {"end_time", 5.0}};
        QTest::newRow("no end time") << QJsonObject{{"answer", 3}, {"uuid", "U"}};
        QTest::newRow("no uuid") << QJsonObject{{"answer", 3}, {"end_time", 5.0}};
        QTest::newRow("a uuid not stored") << QJsonObject{{"answer", 3}, {"uuid", "nobody"}, {"end_time", 5.0}};
    }

    void anAnswerThatCannotBeAppliedChangesNothing()
    {
        QFETCH(QJsonObject, action);
        RemoteAnswersFixture fixture;
        QVERIFY(fixture.setUuid(31, QStringLiteral("U")));
        const AnsweredComponentData before = *fixture.storage()->getAnsweredComponentByUuid(QStringLiteral("U"));
        QSignalSpy notified(fixture.session.get(), &VKSInteractor::notificationSetAnswer);
        QSignalSpy counted(fixture.session.get(), &VKSInteractor::setChainSize);
        MessageCatcher log;

        // Built by hand because receive() fills in every field. Each refusal must leave a log
        // entry, and row U, the notifications and the chain counts must stay as they were.
        const QJsonObject message{{"type", "execution-set-answer"}, {"action", action}, {"participant", QJsonObject()}};
        fixture.session->parser()->dispatch(QJsonDocument(message).toJson(QJsonDocument::Compact).toStdString());

        QVERIFY(log.contains(QStringLiteral("onExecutionSetAnswer")));
        const AnsweredComponentData after = *fixture.storage()->getAnsweredComponentByUuid(QStringLiteral("U"));
        QCOMPARE(after.listAnswer, before.listAnswer);
        QCOMPARE(after.endTime, before.endTime);
        QCOMPARE(notified.count(), 0);
        QCOMPARE(counted.count(), 0);
    }

    void aReceivedStateWritesItsSingleChoiceAnswers()
    {
        RemoteAnswersFixture fixture;
        QVERIFY(fixture.setUuid(30, QStringLiteral("W")));
        QSignalSpy sizes(fixture.session.get(), &VKSInteractor::setChainSize);
        // This tree is the answer of chain manager 50, so the answers of 30 and 31 lie nested
        // inside another component's answer and not at the top of the state.
        const QByteArray produced = R"({"question_chains":[{"id":1,"position":0,"execution_id":5,"name":"Осмотр","questions":[{"id":101,"question_components":[
            {"id":30,"type":"list","answer":[2],"uuid":"W2"},{"id":31,"type":"multiple_choice","answer":[1],"uuid":"M"}]}]}]})";
        const QJsonObject state{
            {"type", "change-execution-state"},
            {"state", QJsonObject{{"id", 5}, {"uuid", "s-5"},
                                  {"selected_chains", QJsonArray{QJsonObject{
                                      {"id", 1}, {"position", 0}, {"execution_id", 5}, {"name", "Осмотр"},
                                      {"questions", QJsonArray{QJsonObject{
                                          {"id", 101},
                                          {"question_components", QJsonArray{QJsonObject{
                                              {"id", 50}, {"type", "chain_manager"},
                                              {"answer", QJsonDocument::fromJson(produced).object()}}}}}}}}}}}}};

        fixture.session->parser()->dispatch(QJsonDocument(state).toJson(QJsonDocument::Compact).toStdString());

        // Choice 30 had the uuid W. After the state its value is found under W2, the uuid that the
        // state brought along.
        QCOMPARE(fixture.listAnswerOf(QStringLiteral("W2")), QVector<QVariant>{2});
        // Only the single choice, type "list", is written from a state. The multiple choice beside
        // it gets no row under its uuid M.
        QVERIFY(!fixture.storage()->getAnsweredComponentByUuid(QStringLiteral("M")));
        // The chains are counted once for the whole state, not once per answer in it.
        QCOMPARE(sizes.count(), 1);
    }

    void anAnswerFromTheConferenceShowsAndSendsWhatItRequires_data()
    {
        QTest::addColumn<bool>("asState");
        QTest::addColumn<bool>("screenBound");
        QTest::newRow("its answer, on screen") << false << true;
        QTest::newRow("its answer, no screen bound") << false << false;
        QTest::newRow("the answers of its state, on screen") << true << true;
    }

    // The peer sets choice 30 to 3, which reveals the required text 19. That must work when the
    // value comes as a single answer or inside a state, and also when no screen is bound, because
    // the body sent to the server depends on it.
    void anAnswerFromTheConferenceShowsAndSendsWhatItRequires()
    {
        QFETCH(bool, asState);
        QFETCH(bool, screenBound);
        RevealingFixture fixture;
        // Text 19 must be hidden at first, otherwise finding it on screen later would prove
        // nothing.
        QCOMPARE(fixture.shown(19), nullptr);
        if (!screenBound)
            fixture.session->setComponentsHooks({});
        QVERIFY(fixture.startConference());

        const QString uuid = fixture.peerChooses(3, asState);
        // The answer comes through the event loop and its row may not carry this uuid yet, so
        // value_or supplies an empty row while the macro keeps trying.
        TRY_COMPARE(fixture.storage()->getAnsweredComponentByUuid(uuid).value_or(AnsweredComponentData()).listAnswer,
                    QVector<QVariant>{3});
        // What the answer shows appears as after a choice made here.
        if (screenBound)
            QVERIFY(fixture.shown(19));

        // The required text it shows goes out, unanswered: the check list is not sent as complete.
        const QJsonObject body = fixture.send();
        QVERIFY(!body.isEmpty());
        QCOMPARE(RevealingFixture::componentIn(body, 30).value(QStringLiteral("answer")).toVariant().toInt(), 3);
        // An empty object would mean that 19 is missing from the body. The null check further down
        // is strict as well: in Qt a missing key reads as undefined, for which isNull() is false,
        // so the answer must be sent as an explicit null.
        const QJsonObject revealed = RevealingFixture::componentIn(body, 19);
        QVERIFY(!revealed.isEmpty());
        QVERIFY(revealed.value(QStringLiteral("required")).toBool());
        QVERIFY(revealed.value(QStringLiteral("answer")).isNull());
    }

    void aSourceTheConferenceChangesEmptiesTheListItFilters_data()
    {
        QTest::addColumn<bool>("asState");
        QTest::addColumn<bool>("withUuid");
        QTest::addColumn<bool>("screenBound");
        QTest::newRow("its answer") << false << true << true;
        QTest::newRow("its answer, no screen bound") << false << true << false;
        QTest::newRow("the answers of its state") << true << true << true;
        // Leaving out the uuid is tried only with a state, since a single answer without one is
        // not applied.
        QTest::newRow("the answers of its state, without uuids") << true << false << true;
        QTest::newRow("the answers of its state, without uuids, no screen bound") << true << false << false;
    }

    void aSourceTheConferenceChangesEmptiesTheListItFilters()
    {
        QFETCH(bool, asState);
        QFETCH(bool, withUuid);
        QFETCH(bool, screenBound);
        // The required list 33 offers what the value chosen in the single choice 30 names.
        RevealingFixture fixture([](ReserveData &reserve) {
            for (ComponentParamsData &params : reserve.componentParams) {
                if (params.componentId == 33)
                    params.collectionData->filters = {CollectionFilter(QStringLiteral("water"), QStringLiteral("eq"),
                                                                       QVariant(),
                                                                       CollectionValue(30, QStringLiteral("code")))};
            }
            for (ComponentData &component : reserve.components) {
                if (component.id == 33)
                    component.isRequired = true;
            }
        });
        // Start with both questions answered: value 1 in choice 30, and in list 33 the district
        // "d1" picked under it.
        AnsweredComponentData region = fixture.stored(30);
        region.listAnswer = {1};
        AnsweredComponentData district = fixture.stored(33);
        district.listAnswer = {QVariantMap{{"vask_id", "d1"}, {"name", "Район"}}};
        QVERIFY(fixture.storage()->saveAnsweredComponents({region, district}));
        // The answers were written straight to storage, so the graph is rebuilt before the chain
        // is shown. Only then does list 33 start as "Выполнено", which makes the later "К
        // выполнению" a real change.
        fixture.progressInteractor.rebuildTaskGraph(ProgressFixture::key(33));
        fixture.showChain(0);
        QVERIFY(fixture.shown(33));
        QCOMPARE(fixture.shown(33)->state(), QStringLiteral("Выполнено"));
        if (!screenBound)
            fixture.session->setComponentsHooks({});
        QVERIFY(fixture.startConference());

        const QString uuid = fixture.peerChooses(2, asState, withUuid);
        TRY_COMPARE(fixture.storage()->getAnsweredComponentByUuid(uuid).value_or(AnsweredComponentData()).listAnswer,
                    QVector<QVariant>{2});
        // The district chosen in the old region does not go out with the new one: it is asked again.
        QCOMPARE(fixture.stored(33).listAnswer, QVector<QVariant>());
        if (screenBound) {
            BaseComponentViewModel *shown = fixture.shown(33);
            QVERIFY(shown);
            QVERIFY(!shown->componentItem().answer || shown->componentItem().answer->isEmpty());
            QCOMPARE(shown->state(), QStringLiteral("К выполнению"));
        }

        const QJsonObject body = fixture.send();
        QVERIFY(!body.isEmpty());
        QCOMPARE(RevealingFixture::componentIn(body, 30).value(QStringLiteral("answer")).toVariant().toInt(), 2);
        const QJsonValue sentDistrict = RevealingFixture::componentIn(body, 33).value(QStringLiteral("answer"));
        // Null, a missing key and an empty array all count as unanswered. On failure the
        // component's JSON is printed to show what was sent instead.
        QVERIFY2(sentDistrict.isNull() || sentDistrict.isUndefined() || (sentDistrict.isArray() && sentDistrict.toArray().isEmpty()),
                 qPrintable(QJsonDocument(RevealingFixture::componentIn(body, 33)).toJson(QJsonDocument::Compact)));
    }

    void aChoiceClearedOnThePageGoesToThePeerAsCleared()
    {
        RevealingFixture fixture([](ReserveData &reserve) {
            for (ComponentData &component : reserve.components) {
                if (component.id == 30)
                    component.isRequired = true;
            }
        });
        QVERIFY(fixture.startConference());
        fixture.session->setInspectorAllowedToEnter(true);
        // The execution screen's use cases with the conference, as the composition root wires them.
        TaskProgressInteractor operations{&fixture.stateManager, fixture.storage(), fixture.settings(), &fixture.paths,
                                          &fixture.recording, fixture.client.repository.get(), &fixture.progress,
                                          fixture.attachments.get(), fixture.tasks.get(), &fixture.context,
                                          &fixture.trackManager, fixture.session.get()};
        // This is a copy of the factory's services, so pointing it at the local interactor leaves
        // the fixture's own view models unchanged. The interactor is declared before the view
        // model that uses it and so is destroyed after it.
        ComponentViewModelServices services = fixture.components.factory().services();
        services.taskProgressInteractor = &operations;
        QVERIFY(fixture.shown(30));
        const ComponentItem item = fixture.shown(30)->componentItem();
        const ComponentIdItem &key = item.key;
        // A second view model for the item on screen, wired to the conference. The unique_ptr
        // takes over the object that create() returns.
        std::unique_ptr<BaseComponentViewModel> choice(SingleChoiceViewModel::create(
            item, QuestionPath(VertexKey(key.executionId, 0), VertexKey(key.chainId, key.answeredPosition),
                               VertexKey(key.questionId, key.answeredPosition)),
            services));
        // Reads the peer's received messages anew on each call, so TRY_COMPARE can poll it until
        // the expected number has arrived.
        const auto answers = [&fixture] {
            QList<QJsonObject> actions;
            for (const QString &text : fixture.peer.received(QStringLiteral("execution-set-answer")))
                actions << QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("action")).toObject();
            return actions;
        };

        call(choice.get(), "setAnswerLiveData", {0});
        call(choice.get(), "onSaveButtonClicked");
        TRY_COMPARE(answers().size(), 1);
        QVERIFY(answers().first().value(QStringLiteral("answer")).isDouble());

        QVERIFY(call(choice.get(), "clearComponentItem").toBool());
        QCOMPARE(fixture.stored(30).listAnswer, QVector<QVariant>());
        TRY_COMPARE(answers().size(), 2);
        const QJsonObject cleared = answers().last();
        // The key has to be there with a null value. A message without "answer", or without the
        // end time checked below, would be refused by a receiver such as the one tested above.
        QVERIFY(cleared.contains(QStringLiteral("answer")));
        QVERIFY(cleared.value(QStringLiteral("answer")).isNull());
        QCOMPARE(cleared.value(QStringLiteral("uuid")).toString(), QStringLiteral("W"));
        QVERIFY(cleared.value(QStringLiteral("end_time")).toDouble() > 0);
    }

    // With execution 5 named by the state, one call reports a chain size of 1 with 0 checked.
    // After an empty state the same call must emit nothing, so the count of signals stays at 1,
    // and the last chain does not pass for checked.
    void chainCountsNeedTheConferencesExecution()
    {
        RemoteAnswersFixture fixture;
        QSignalSpy sizes(fixture.session.get(), &VKSInteractor::setChainSize);
        QSignalSpy checked(fixture.session.get(), &VKSInteractor::setCheckedChainSize);

        fixture.session->parser()->calculateChainSize();
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(sizes.first().first().toInt(), 1);
        QCOMPARE(checked.first().first().toInt(), 0);

        fixture.session->setExecutionState(ExecutionStateMessage());
        fixture.session->parser()->calculateChainSize();
        QCOMPARE(sizes.count(), 1);
        QVERIFY(!fixture.session->isLastChecked());
    }
};

// The class uses Q_OBJECT inside a source file, so the moc output has to be included after it;
// without that include its meta-object code would be missing at link time.
TELVARION_TEST(RemoteAnswersTest)
#include "RemoteAnswersTest.moc"
