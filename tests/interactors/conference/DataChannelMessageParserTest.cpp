/*
 * Checks how a conference's data channel messages are read, answered, kept pending and logged.
 * Incoming text is either handed straight to the parser's dispatch(), where the effects are
 * checked at once, or sent by a RawPeer in the same room, where they have to be awaited. Outgoing
 * messages are observed at three places: what the peer received, the parser's pending count and
 * the room's log. These differ on purpose, as a message may be logged without being sent to the
 * peer, or be replaced while pending and yet be logged.
 */
#include "ConferenceFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "model/content/answers/AnsweredComponentData.h"

#include <QJsonArray>
#include <QSignalSpy>

using namespace ConferenceFixture;

namespace {

// These texts separate the declared "type" from type words elsewhere: this one holds
// "request-enter" only as a person's name and must not be taken for a request.
const char *const NameHoldingAWord = "{\"type\": \"participant-info\", \"participant\": {\"fio\": \"request-enter\"}}";
const char *const RequestEnter = "{\"type\": \"request-enter\", \"from\": \"42\", \"participant\": {\"fio\": \"Анна\"}}";
// Here the declared type is one the parser does not act on, so the "allow-enter" in the note must
// not serve as a fallback.
const char *const UnknownTypeWithAWord = "{\"type\": \"join\", \"note\": \"allow-enter\"}";
const char *const StateChange = "{\"type\": \"change-execution-state\", \"state\": {\"id\": 5, \"uuid\": \"s-5\"}}";
const char *const ExecutionChange = "{\"type\": \"change-execution\", \"action\": {\"execution_uuid\": \"u-1\"}}";

ExecutionStateMessage stateOf(int id)
{
    return ExecutionStateMessage(QStringLiteral("change-execution-state"), ExecutionState(true, id, {}, QString()));
}

// The values fill what the peer later reads as "title", "answer", "uuid" and "end_time", in that
// order of the assignments; only the list varies between the rows.
AnsweredComponentData singleChoice(const QVector<QVariant> &values)
{
    AnsweredComponentData answer;
    answer.stringAnswer = QStringLiteral("Замечание");
    answer.listAnswer = values;
    answer.uuid = QStringLiteral("a-1");
    answer.endTime = 1797000000;
    return answer;
}

// Text that is not JSON gives an empty object, so a check on its members fails instead of
// crashing.
QJsonObject objectOf(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

// Tests that need another participant use startBeside or a joined RawPeer; the others run in an
// empty room, where nothing acknowledges a message, or without starting a conference at all.
class DataChannelMessageParserTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void dispatchesByTheDeclaredType_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("accesses");
        QTest::addColumn<int>("allows");
        QTest::addColumn<int>("denials");
        QTest::addColumn<int>("stateChanges");
        QTest::addColumn<int>("checkLists");

        QTest::newRow("a name holding a type word stays participant info") << NameHoldingAWord << 0 << 0 << 0 << 0 << 0;
        // An accepted entry request raises two signals: the access itself and one state change of
        // the session.
        QTest::newRow("request-enter") << RequestEnter << 1 << 0 << 0 << 1 << 0;
        // The bare word is not JSON and has no declared type, so it must not count as a refusal.
        QTest::newRow("plain text holding a type word is no message") << "deny-enter" << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("an unknown declared type holding a word does nothing") << UnknownTypeWithAWord << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("state change is not an execution change") << StateChange << 0 << 0 << 0 << 1 << 0;
        QTest::newRow("execution change") << ExecutionChange << 0 << 0 << 0 << 0 << 1;
        QTest::newRow("no type word") << "{\"type\": \"hello\"}" << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("completed-execution does nothing") << "{\"type\": \"completed-execution\"}" << 0 << 0 << 0 << 0 << 0;
    }

    void dispatchesByTheDeclaredType()
    {
        QFETCH(QString, text);
        QFETCH(int, accesses);
        QFETCH(int, allows);
        QFETCH(int, denials);
        QFETCH(int, stateChanges);
        QFETCH(int, checkLists);
        Environment environment;
        Side inspector(environment, ConferenceFixture::inspector());
        DataChannelMessageParser *parser = inspector.session->parser();
        // The session gets a state before the message arrives, with the same id 5 that StateChange
        // carries.
        inspector.session->setExecutionState(stateOf(5));
        // The parser's signal has a non-const QString reference among its parameters, which
        // QSignalSpy cannot record, so the emissions are counted by hand.
        int accessed = 0;
        connect(parser, &DataChannelMessageParser::accessSession, this,
                [&accessed](const QString &, QString &) { ++accessed; });
        QSignalSpy allowed(parser, &DataChannelMessageParser::allowEnter);
        QSignalSpy denied(parser, &DataChannelMessageParser::denyEnter);
        QSignalSpy states(inspector.session.get(), &VKSInteractor::changeExecutionState);
        QSignalSpy lists(inspector.session.get(), &VKSInteractor::changeControlCheckList);

        parser->dispatch(text.toStdString());
        // Nothing is awaited before the counts, so dispatch() has to raise its signals before it
        // returns.
        QCOMPARE(accessed, accesses);
        QCOMPARE(allowed.count(), allows);
        QCOMPARE(denied.count(), denials);
        QCOMPARE(states.count(), stateChanges);
        QCOMPARE(lists.count(), checkLists);
    }

    void receivedStateReplacesTheConferenceState()
    {
        Environment environment;
        Side inspector(environment, ConferenceFixture::inspector());
        inspector.session->setExecutionState(stateOf(5));
        inspector.session->parser()->dispatch(StateChange);
        // The id is 5 before and after, so only the uuid "s-5", which the message alone supplies,
        // proves that the state was replaced.
        QCOMPARE(inspector.session->executionState()->state.id, 5);
        QCOMPARE(inspector.session->executionState()->state.uuid, QStringLiteral("s-5"));
        // A state message tells nothing about the person on the other side, so the name must stay
        // unset and not become an empty string.
        QVERIFY(inspector.session->parser()->remoteParticipant().fio == std::nullopt);
    }

    void completedExecutionMarksItsTasksAndIsLoggedOnly()
    {
        Environment environment;
        QList<int> marked;
        VksTaskProgressHooks hooks;
        // Collects the ids so that the comparison below also catches a second marking: {77, 77}
        // would fail as much as a wrong id.
        hooks.markTasksExecuted = [&marked](int id) {
            marked << id;
            return true;
        };
        Side control(environment, controlPerson(), hooks);
        RawPeer peer;
        QSignalSpy completing(control.session.get(), &VKSInteractor::completingExecution);
        QVERIFY(startBeside(control, peer));
        control.session->setExecutionState(stateOf(77));

        // The incoming word is "complete-execution", while the record it causes is
        // "completed-execution". The tasks are marked under the id of the conference's state, 77,
        // as the completing message carries no id.
        peer.send(QStringLiteral("{\"type\": \"change-execution-state\", \"state\": {\"id\": 77}}"));
        peer.send(QStringLiteral("{\"type\": \"complete-execution\"}"));
        TRY_COMPARE(completing.count(), 1);
        QCOMPARE(marked, QList<int>{77});
        TRY_COMPARE(environment.logBodiesOfType(QStringLiteral("completed-execution")).size(), 1);
        // The log shows that the record was written; the wait gives a copy wrongly sent over the
        // channel time to reach the peer.
        QTest::qWait(100);
        QVERIFY(peer.received(QStringLiteral("completed-execution")).isEmpty());
    }

    // The second row guards against an endless exchange: if the plain "leave" were answered too,
    // two sides would go on answering each other.
    void answersALeaveOnceAndNeverItsOwnAnswer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("answers");
        QTest::newRow("a leave message") << "{\"type\": \"leave\"}" << 1;
        QTest::newRow("the plain answer to a leave") << "leave" << 0;
    }

    void answersALeaveOnceAndNeverItsOwnAnswer()
    {
        QFETCH(QString, text);
        QFETCH(int, answers);
        Environment environment;
        Side control(environment, controlPerson());
        RawPeer peer;
        QVERIFY(startBeside(control, peer));
        // Lets the messages caused by the start arrive before the list is cleared, so that only
        // reactions to the text under test are counted.
        QTest::qWait(50);
        peer.texts.clear();

        peer.send(text);
        const auto leaves = [&peer] {
            int count = 0;
            // The answer is the bare word followed by the channel's stamp, not a JSON message, so
            // it is recognised by its beginning.
            for (const QString &received : qAsConst(peer.texts))
                count += received.startsWith(QLatin1String("leave,\"t\":")) ? 1 : 0;
            return count;
        };
        if (answers > 0)
            TRY_COMPARE(leaves(), answers);
        // The first wait ends as soon as the expected number is reached; this one catches a
        // surplus answer, or any answer at all in the row that expects none.
        QTest::qWait(150);
        QCOMPARE(leaves(), answers);
        QVERIFY(environment.logBodiesOfType(QStringLiteral("leave")).isEmpty());
    }

    void reopenedChannelSendsEachPositionOnce()
    {
        Environment environment;
        Side control(environment, controlPerson());
        RawPeer peer;
        QVERIFY(startBeside(control, peer));
        // The channel is opened three times in all. If each opening added another connection for
        // positions without dropping the former, one position would reach the peer three times.
        for (int reopened = 1; reopened <= 2; ++reopened) {
            control.session->stopVKSForRestart();
            TRY_COMPARE(control.restarted, reopened);
        }
        QTest::qWait(50);
        peer.texts.clear();

        QSignalSpy positions(control.geo.get(), &GeoManager::positionChanged);
        control.fix(55.75, 37.62);
        QVERIFY(positions.count() > 0);
        // One fix may raise several position signals, so the expected number is taken from the spy
        // instead of being fixed at one.
        TRY_COMPARE(peer.received(QStringLiteral("participant-info")).size(), positions.count());
        QTest::qWait(150);
        QCOMPARE(peer.received(QStringLiteral("participant-info")).size(), positions.count());
    }

    void sendsNothingOutsideAConference()
    {
        Environment environment;
        Side inspector(environment, ConferenceFixture::inspector());
        // The same two sends are tried before the start and after the stop; in both cases they
        // must leave nothing pending and nothing in the log.
        const auto sendBoth = [&inspector] {
            inspector.session->sendChangeExecutionState(stateOf(1));
            inspector.session->sendChangeExecution(QStringLiteral("cl-1"), ServerCheckListObjectData(), QString());
        };

        sendBoth();
        QCOMPARE(inspector.session->parser()->pendingCount(), 0);

        inspector.startNumeric();
        TRY_COMPARE(inspector.connected, 1);
        // Nobody acknowledges in an empty room: what is sent stays pending, the older state replaced.
        inspector.session->sendChangeExecutionState(stateOf(1));
        // State 2 takes the place of state 1 among the pending messages, so one remains, but both
        // were sent and both are logged: pending 1, log 2.
        inspector.session->sendChangeExecutionState(stateOf(2));
        QCOMPARE(inspector.session->parser()->pendingCount(), 1);
        TRY_COMPARE(environment.logBodiesOfType(QStringLiteral("change-execution-state")).size(), 2);

        inspector.session->stopVKS();
        QCOMPARE(inspector.session->parser()->pendingCount(), 0);
        sendBoth();
        QCOMPARE(inspector.session->parser()->pendingCount(), 0);
        // The leave is awaited first because it comes from the stop; a state logged by the second
        // sendBoth() would follow it and raise the count from 2 to 3.
        TRY_COMPARE(environment.logBodiesOfType(QStringLiteral("leave")).size(), 1);
        QTest::qWait(100);
        QCOMPARE(environment.logBodiesOfType(QStringLiteral("change-execution-state")).size(), 2);
        QVERIFY(environment.logBodiesOfType(QStringLiteral("change-execution")).isEmpty());
    }

    void anEntryAnswerReplacesTheOnePending()
    {
        Environment environment;
        Side inspector(environment, ConferenceFixture::inspector());
        inspector.startNumeric();
        TRY_COMPARE(inspector.connected, 1);
        // Nobody acknowledges in an empty room: a resent refusal must not follow the admission that replaced it.
        inspector.session->parser()->sendDenyEnter();
        inspector.session->parser()->sendAllowEnter();
        // Refusal and admission share one pending place in both directions: refuse then admit
        // leaves 1, and refusing again still leaves 1, not 2 or 3.
        QCOMPARE(inspector.session->parser()->pendingCount(), 1);
        inspector.session->parser()->sendDenyEnter();
        QCOMPARE(inspector.session->parser()->pendingCount(), 1);
        inspector.session->stopVKS();
    }

    void sendsTheFirstChosenValueOrTheClear_data()
    {
        QTest::addColumn<QVector<QVariant>>("values");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QJsonValue>("answer");
        // Nothing chosen is a cleared answer: the peer clears it too.
        QTest::newRow("no value") << QVector<QVariant>() << 1 << QJsonValue(QJsonValue::Null);
        // With nothing sent there is no message to compare, so the answer column is only a filler
        // in this row.
        QTest::newRow("not a number") << QVector<QVariant>{QStringLiteral("x")} << 0 << QJsonValue();
        QTest::newRow("the first of two") << QVector<QVariant>{5, 6} << 1 << QJsonValue(5);
    }

    void sendsTheFirstChosenValueOrTheClear()
    {
        QFETCH(QVector<QVariant>, values);
        QFETCH(int, sent);
        QFETCH(QJsonValue, answer);
        Environment environment;
        Side control(environment, controlPerson());
        RawPeer peer;
        QVERIFY(startBeside(control, peer));

        control.session->sendExecutionSetAnswer(singleChoice(values));
        if (sent > 0)
            TRY_COMPARE(peer.received(QStringLiteral("execution-set-answer")).size(), sent);
        QTest::qWait(100);
        const QStringList answers = peer.received(QStringLiteral("execution-set-answer"));
        QCOMPARE(answers.size(), sent);
        if (sent > 0) {
            const QJsonObject action = objectOf(answers.first()).value(QLatin1String("action")).toObject();
            // A cleared answer must be present as null. A missing member would be something else
            // to the reader, and this check tells the two apart.
            QVERIFY(action.contains(QLatin1String("answer")));
            QCOMPARE(action.value(QLatin1String("answer")), answer);
            QCOMPARE(action.value(QLatin1String("title")).toString(), QStringLiteral("Замечание"));
            QCOMPARE(action.value(QLatin1String("uuid")).toString(), QStringLiteral("a-1"));
            QCOMPARE(action.value(QLatin1String("end_time")).toDouble(), 1797000000.0);
            // The text keeps the members in their order, the cleared value in its place.
            const QString text = answers.first();
            // Compared in the raw text because QJsonObject in Qt 5 keeps its keys sorted, so the
            // parsed action cannot show the order in which they were sent.
            QVERIFY(text.indexOf(QLatin1String("\"title\"")) < text.indexOf(QLatin1String("\"answer\"")));
            QVERIFY(text.indexOf(QLatin1String("\"answer\"")) < text.indexOf(QLatin1String("\"uuid\"")));
        }
    }

    void givesNoLocationWhileThePositionIsNotActual()
    {
        Environment environment;
        const GeoStamp yesterday(QDateTime::currentDateTime().addDays(-1), 55.70, 37.50, 10, 0);
        Side control(environment, controlPerson(), {}, fastOptions(), yesterday);
        RawPeer peer;
        // The peer joins before the control person starts, so it is there to receive the entry
        // request.
        QVERIFY(peer.join());
        // The stale latitude is known and readable, so the location missing from the request below
        // is due to the age of the position and not to absent coordinates.
        QCOMPARE(control.geo->latitude(), 55.70);
        QVERIFY(!control.geo->isActual());

        control.startText();
        TRY_COMPARE(peer.received(QStringLiteral("request-enter")).size(), 1);
        const QJsonObject early = objectOf(peer.received(QStringLiteral("request-enter")).first());
        QVERIFY(!early.value(QLatin1String("participant")).toObject().contains(QLatin1String("location")));

        // A fresh fix makes the position usable, and the participant info that follows has to
        // carry it.
        control.fix(55.75, 37.62);
        TRY_VERIFY(!peer.received(QStringLiteral("participant-info")).isEmpty());
        const QJsonObject location = objectOf(peer.received(QStringLiteral("participant-info")).last())
                                         .value(QLatin1String("participant")).toObject()
                                         .value(QLatin1String("location")).toObject();
        const QJsonArray coordinates =
            location.value(QLatin1String("geometry")).toObject().value(QLatin1String("coordinates")).toArray();
        // The coordinates are in GeoJSON order, longitude first: fix(55.75, 37.62) takes latitude
        // first and comes out as [37.62, 55.75].
        QCOMPARE(coordinates, QJsonArray({37.62, 55.75}));
    }
};

TELVARION_TEST(DataChannelMessageParserTest)

#include "DataChannelMessageParserTest.moc"
