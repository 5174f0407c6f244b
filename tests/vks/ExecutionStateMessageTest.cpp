/*
 * Covers the execution state message, which travels as a QVariantMap and is read back from a
 * QJsonObject. The two directions are not symmetrical: the participant is written as JSON text
 * inside a string, and reading does not restore it. The slots check the exact written form, the
 * embedded participant, the defaults taken for bad input, and the question chain list that has its
 * own pair of conversion functions.
 */
#include "TestRegistry.h"

#include "vks/messages/state/ExecutionStateMessage.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Derives distinct values from the id so that mixed-up fields or chains show in a comparison:
// `chain(2, 1)` passes 2, 102, 1, 5, an empty list, "chain 2" and "u2".
ServerSelectedChainData chain(int id, int position)
{
    return ServerSelectedChainData(id, 100 + id, position, 5, {}, QStringLiteral("chain %1").arg(id),
                                   QStringLiteral("u%1").arg(id));
}

} // namespace

class ExecutionStateMessageTest : public QObject
{
    Q_OBJECT

private slots:
    // The chains are given with id 2 before id 1, so sorting them by id on the way would be
    // noticed. Keys, unlike list entries, do come out sorted, because QVariantMap orders them;
    // that puts `participant` before `state` and `type`.
    void writesSortedCompactTextWithParticipantAsString()
    {
        const ExecutionStateMessage message(QStringLiteral("change-execution-state"),
                                            ExecutionState(true, 5, {chain(2, 1), chain(1, 2)}, QString()));
        const QVariantMap map = message.toVariantMap();
        QCOMPARE(map.value(QStringLiteral("participant")), QVariant(QStringLiteral("{}")));

        const QByteArray text = QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact);
        QVERIFY2(text.startsWith(R"({"participant":"{}","state":{"executionInitialized":true,"id":5,)"
                                 R"("isValid":true,"selected_chains":[{)"),
                 text.constData());
        QVERIFY(text.endsWith(R"(],"uuid":""},"type":"change-execution-state"})"));

        // Read back from its own text: the participant is not read, the chains keep their order.
        const ExecutionStateMessage read = ExecutionStateMessage::fromJson(QJsonDocument::fromJson(text).object());
        QCOMPARE(read.type, message.type);
        QCOMPARE(read.state.executionInitialized, true);
        QCOMPARE(read.state.id, 5);
        QCOMPARE(read.state.uuid, QString());
        QCOMPARE(read.state.selectedChains, message.state.selectedChains);
    }

    // The string holds the same indented text the participant's own `toJson` gives, line breaks
    // included. A receiver has to parse that string a second time to reach the fields.
    void participantTextIsEmbedded()
    {
        ExecutionStateMessage message(QStringLiteral("change-execution-state"), ExecutionState());
        message.participant.id = 3;
        message.participant.fio = "Пётр";
        QCOMPARE(message.toVariantMap().value(QStringLiteral("participant")).toString(),
                 QStringLiteral("{\n    \"id\": 3,\n    \"fio\": \"Пётр\"\n}"));
    }

    // Values of the wrong type are not converted: the text "5" gives id 0, "yes" gives false, and
    // an object in place of the chain list gives an empty list. The participant is given as a real
    // object here and is ignored all the same.
    void readsMissingOrMistypedKeysAsDefaults()
    {
        const auto json = QJsonDocument::fromJson(
                              R"({"type":"t","participant":{"id":1},"state":{"executionInitialized":"yes",)"
                              R"("id":"5","uuid":7,"selected_chains":{}}})")
                              .object();
        const ExecutionStateMessage read = ExecutionStateMessage::fromJson(json);
        QCOMPARE(read.type, QStringLiteral("t"));
        QCOMPARE(read.state.executionInitialized, false);
        QCOMPARE(read.state.id, 0);
        QVERIFY(read.state.uuid.isEmpty());
        QVERIFY(read.state.selectedChains.isEmpty());
        QVERIFY(!read.participant.id);

        // Without a `state` key the same defaults apply as for a state full of mistyped values.
        const ExecutionStateMessage withoutState = ExecutionStateMessage::fromJson(QJsonObject());
        QCOMPARE(withoutState.state.executionInitialized, false);
        QCOMPARE(withoutState.state.id, 0);
    }

    // The list is wrapped in a map with the single key `question_chains`; comparing `map.keys()`
    // fixes that name, which a round trip alone would not.
    void questionChainsRoundTrip()
    {
        const QVector<ServerSelectedChainData> chains{chain(3, 1), chain(4, 2)};
        const QVariantMap map = questionChainsToVariantMap(chains);
        QCOMPARE(map.keys(), QStringList{QStringLiteral("question_chains")});
        QCOMPARE(questionChainsFromJson(QJsonObject::fromVariantMap(map)), chains);
    }
};

TELVARION_TEST(ExecutionStateMessageTest)
#include "ExecutionStateMessageTest.moc"
