/*
 * Feeds literal JSON to the readers of several small reply records and checks the resulting
 * fields, then checks how some of those records convert to their local counterparts. Input text
 * goes through one parsing helper into a record's fromJson, and the outcome is compared field by
 * field or against a whole expected record. Much of the input is deliberately mistyped or
 * incomplete, which pins down where a value is converted and where it falls back to a default. For
 * table-driven cases Qt Test runs the slot with the _data suffix first, then the matching slot
 * once per row.
 */
#include "TestRegistry.h"

#include "model/reply/ServerChainToChainData.h"
#include "model/reply/ServerEntityValueAttachmentsData.h"
#include "model/reply/ServerPrefilledComponentData.h"
#include "model/reply/ServerReadOnlyAnswerData.h"
#include "model/reply/ServerReserveAttachmentData.h"
#include "model/reply/ServerUpdatedFieldsData.h"

#include <QJsonDocument>
#include <QTest>

// QTest::addColumn and QFETCH carry values through QVariant, so a custom column type must be
// declared as a metatype, at global scope and before its first use in a table.
Q_DECLARE_METATYPE(ServerUpdatedFieldsData)

namespace {
// Malformed text gives a null document, whose object() is empty. A typo in a literal therefore
// raises no parse error here and looks like missing keys, so cases that expect defaults need
// literals that are valid JSON.
QJsonObject parseObject(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}
} // namespace

// The small records of an execution reply: chain links, prefilled values, read-only answers,
// reservation times and attachment references.
class ReplyValuesTest : public QObject
{
    Q_OBJECT

private slots:
    void chainLinkReadsItsKeys()
    {
        // The adjacent raw strings join into one JSON text. It carries near-miss keys with
        // different numbers: current_chain is 99 beside current_chain_id 10, and execution_id is
        // 55 beside executionId 77, so reading the wrong key changes a compared value.
        const ServerChainToChainData link = ServerChainToChainData::fromJson(parseObject(R"({)"
            R"("id": 4, "current_chain_id": 10, "next_chain_id": 11, "position": 2, "executionId": 77,)"
            R"("condition": {"operator": "!", "comparisons": []}, "conditionString": "abc",)"
            R"("current_chain": 99, "execution_id": 55})"));
        QCOMPARE(link.id, 4);
        QCOMPARE(link.currentChainId, 10);
        QCOMPARE(link.nextChainId, 11);
        QCOMPARE(link.position, 2);
        QCOMPARE(link.executionId, 77);
        QCOMPARE(link.conditionString, QStringLiteral("abc"));
        QCOMPARE(link.condition.value(QStringLiteral("operator")).toString(), QStringLiteral("!"));
    }

    // Each key is present but has an unusable type: a text id, an array as condition, a number as
    // text, and 2.5, which has no exact int value. The whole record must equal a
    // default-constructed one.
    void chainLinkFromNothingIsAllDefaults()
    {
        QCOMPARE(ServerChainToChainData::fromJson(parseObject(R"({"id": "4", "condition": [1],)"
            R"("conditionString": 5, "executionId": 2.5})")),
                 ServerChainToChainData());
    }

    void chainLinkFlattensTheConditionObject_data()
    {
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<QString>("conditionString");

        // QJsonObject keeps its keys sorted, so "comparisons" comes before "operator" although the
        // input has them the other way round. The "abc" sent as conditionString must not reach the
        // converted row, even though the link itself stores it.
        QTest::newRow("compact, keys sorted, own text ignored")
            << QByteArray(R"({"condition": {"operator": "!", "comparisons": [{"type": "value", "value": true}]},)"
                              R"("conditionString": "abc"})")
            << QStringLiteral(R"({"comparisons":[{"type":"value","value":true}],"operator":"!"})");
        // An absent condition is flattened as an empty object, so the expected text is "{}" and
        // not an empty string.
        QTest::newRow("no condition") << QByteArray(R"({"conditionString": "abc"})") << QStringLiteral("{}");
        QTest::newRow("condition not an object") << QByteArray(R"({"condition": "x"})") << QStringLiteral("{}");
        QTest::newRow("text keeps its letters")
            << QByteArray(R"({"condition": {"value": "Проверка: да/нет"}})")
            << QStringLiteral(R"({"value":"Проверка: да/нет"})");
    }

    void chainLinkFlattensTheConditionObject()
    {
        QFETCH(QByteArray, link);
        QFETCH(QString, conditionString);

        // Rows supply only the condition part. The remaining keys are added here with the distinct
        // numbers 3, 1, 2, 5 and 9, so two swapped constructor arguments would fail the
        // comparison.
        QJsonObject json = parseObject(link);
        json.insert(QStringLiteral("id"), 3);
        json.insert(QStringLiteral("current_chain_id"), 1);
        json.insert(QStringLiteral("next_chain_id"), 2);
        json.insert(QStringLiteral("position"), 5);
        json.insert(QStringLiteral("executionId"), 9);
        const ChainToChainData row = ServerChainToChainData::fromJson(json).toChainToChainData();
        QCOMPARE(row, ChainToChainData(3, 1, 2, conditionString, 5, 9, QString()));
    }

    void prefilledValueBecomesText_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("isNull");

        QTest::newRow("whole number") << QByteArray("3") << QStringLiteral("3") << false;
        QTest::newRow("fraction") << QByteArray("2.5") << QStringLiteral("2.5") << false;
        // Default QString::number formatting of a double keeps six significant digits and would
        // give 1.23457e+06, so this row guards the number formatting.
        QTest::newRow("seven digits are kept exactly") << QByteArray("1234567") << QStringLiteral("1234567") << false;
        // Printing with 17 significant digits would give 0.10000000000000001; the shortest text
        // that reads back as the same double is expected.
        QTest::newRow("shortest exact fraction") << QByteArray("0.1") << QStringLiteral("0.1") << false;
        QTest::newRow("boolean") << QByteArray("true") << QStringLiteral("true") << false;
        QTest::newRow("text") << QByteArray(R"("Иванов")") << QStringLiteral("Иванов") << false;
        QTest::newRow("object as compact JSON")
            << QByteArray(R"({"b": 1, "a": [true]})") << QStringLiteral(R"({"a":[true],"b":1})") << false;
        QTest::newRow("null") << QByteArray("null") << QString() << true;
    }

    void prefilledValueBecomesText()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        QFETCH(bool, isNull);

        // The row's bytes are spliced in as raw JSON, so text rows must bring their own quotes.
        // The row "3" gives {"question_component_id": 8, "value": 3}.
        const ServerPrefilledComponentData prefilled =
            ServerPrefilledComponentData::fromJson(parseObject(R"({"question_component_id": 8, "value": )" + value + "}"));
        QCOMPARE(prefilled.questionComponentId, 8);
        QCOMPARE(prefilled.value, expected);
        // QString compares null and empty as equal, so this checks emptiness only and does not
        // tell a null string from an empty one.
        QCOMPARE(prefilled.value.isEmpty(), isNull || expected.isEmpty());
    }

    void prefilledWithoutValueIsEmpty()
    {
        QCOMPARE(ServerPrefilledComponentData::fromJson(QJsonObject()), ServerPrefilledComponentData());
        QVERIFY(ServerPrefilledComponentData::fromJson(QJsonObject()).value.isEmpty());
    }

    void readOnlyAnswerReadsItsKeys()
    {
        const ServerReadOnlyAnswerData answer = ServerReadOnlyAnswerData::fromJson(parseObject(R"({)"
            R"("uid": 3, "value": [1, "a"], "valueString": "1, a", "galleryAnswer": [3, "7", "x"],)"
            R"("question_component_id": 12, "execution_id": "e-15", "answer_status": "accepted"})"));
        QCOMPARE(answer.uid, 3);
        QCOMPARE(answer.value, QJsonValue(QJsonArray{1, QStringLiteral("a")}));
        QCOMPARE(answer.valueString, QStringLiteral("1, a"));
        // Gallery ids are converted element by element: 3 stays, "7" becomes 7, and "x" becomes 0
        // without being dropped. The extra parentheses stop the macro from splitting the braced
        // list at its commas.
        QCOMPARE(answer.galleryAnswer, (QList<int>{3, 7, 0}));
        QCOMPARE(answer.questionComponentId, 12);
        QCOMPARE(answer.executionId, QStringLiteral("e-15"));
        QCOMPARE(answer.answerStatus, QStringLiteral("accepted"));
    }

    // A numeric execution_id of 15 is not turned into "15" but leaves the text empty. A gallery
    // answer that is not an array gives an empty list, and an absent value stays undefined, which
    // is distinct from JSON null.
    void readOnlyAnswerTakesTheExecutionIdOnlyAsText()
    {
        const ServerReadOnlyAnswerData answer =
            ServerReadOnlyAnswerData::fromJson(parseObject(R"({"execution_id": 15, "galleryAnswer": "3"})"));
        QVERIFY(answer.executionId.isEmpty());
        QVERIFY(answer.galleryAnswer.isEmpty());
        QVERIFY(answer.value.isUndefined());
    }

    void readOnlyAnswerListKeepsEveryElement()
    {
        const QList<ServerReadOnlyAnswerData> answers =
            readOnlyAnswersFromJson(QJsonDocument::fromJson(R"([{"uid": 1}, 5, null])").array());
        QCOMPARE(answers.size(), 3);
        QCOMPARE(answers.at(0).uid, 1);
        // Elements that are not objects still take a place in the list, so positions match the
        // input array. The reference is read from an empty object because an absent value is
        // undefined, whereas a default QJsonValue is null and does not compare equal to it.
        QCOMPARE(answers.at(1), ServerReadOnlyAnswerData::fromJson(QJsonObject()));
        QCOMPARE(answers.at(2), ServerReadOnlyAnswerData::fromJson(QJsonObject()));
    }

    void conversionsCarryNoServerExecutionId()
    {
        const ServerPrefilledComponentData prefilled(8, QStringLiteral("42"));
        QCOMPARE(makePrefilledComponentData(prefilled), PrefilledComponentData(8, QStringLiteral("42"), QString(), 0));

        // The read-only answer's execution id text becomes the server execution id; its uid is dropped.
        const ServerReadOnlyAnswerData answer(3, QJsonValue(5), QStringLiteral("5"), {31}, 12, QStringLiteral("e-15"),
                                              QStringLiteral("accepted"));
        QCOMPARE(makeReadOnlyAnswerData(answer),
                 ReadOnlyAnswerData(QJsonValue(5), QStringLiteral("5"), {31}, 12, 0, QStringLiteral("e-15"),
                                    QStringLiteral("accepted")));
        // The number 15 is already lost when the answer is read, so after conversion it appears
        // neither in the text id nor in the numeric one, which stays 0.
        const ReadOnlyAnswerData fromNumberId =
            makeReadOnlyAnswerData(ServerReadOnlyAnswerData::fromJson(parseObject(R"({"execution_id": 15})")));
        QVERIFY(fromNumberId.sExecutionId.isEmpty());
        QCOMPARE(fromNumberId.executionId, 0);
    }

    void updatedFieldsTakeOnlyTheirJsonTypes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ServerUpdatedFieldsData>("expected");

        QTest::newRow("as sent")
            << QByteArray(R"({"actor_id": 12, "start_time": "2024-03-01T10:00:00", "reserve_time": "2024-03-01T12:00:00"})")
            << ServerUpdatedFieldsData(12, QStringLiteral("2024-03-01T10:00:00"), QStringLiteral("2024-03-01T12:00:00"));
        // Nothing is converted between types here: "12" does not become 12 and a numeric time does
        // not become text, so the result equals an empty record.
        QTest::newRow("actor as text, times as numbers")
            << QByteArray(R"({"actor_id": "12", "start_time": 1700000000, "reserve_time": null})")
            << ServerUpdatedFieldsData();
        QTest::newRow("empty") << QByteArray("{}") << ServerUpdatedFieldsData();
    }

    void updatedFieldsTakeOnlyTheirJsonTypes()
    {
        QFETCH(QByteArray, json);
        QFETCH(ServerUpdatedFieldsData, expected);
        QCOMPARE(ServerUpdatedFieldsData::fromJson(parseObject(json)), expected);
    }

    void attachmentReferencesReadTheirKeys()
    {
        QCOMPARE(ServerReserveAttachmentData::fromJson(parseObject(R"({"id": 31, "url": "/files/31.pdf"})")),
                 ServerReserveAttachmentData(31, QStringLiteral("/files/31.pdf")));
        // The id of a single attachment must be a JSON number; the text "31" falls back to the
        // default.
        QCOMPARE(ServerReserveAttachmentData::fromJson(parseObject(R"({"id": "31", "url": 5})")),
                 ServerReserveAttachmentData());

        // Unlike the single id above, list elements accept numeric text: "32" becomes 32, null
        // becomes 0 and keeps its place, and 33.0 counts as the whole number 33.
        QCOMPARE(ServerEntityValueAttachmentsData::fromJson(
                     parseObject(R"({"entity_value_id": 7, "attachment_ids": [31, "32", null, 33.0]})")),
                 ServerEntityValueAttachmentsData(7, {31, 32, 0, 33}));
        QCOMPARE(ServerEntityValueAttachmentsData::fromJson(parseObject(R"({"attachment_ids": {"a": 1}})")),
                 ServerEntityValueAttachmentsData());
    }
};

// Because the Q_OBJECT class is defined in a .cpp file, its generated .moc has to be included
// after the class definition, or the meta-object code that lets Qt Test find the slots would not
// be linked.
TELVARION_TEST(ReplyValuesTest)
#include "ReplyValuesTest.moc"
