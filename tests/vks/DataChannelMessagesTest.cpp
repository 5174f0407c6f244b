/*
 * Fixes how the data channel messages are written to JSON and read back. Writing is checked byte
 * for byte on the pretty text, with key order, omitted fields and number forms included. Reading
 * is checked by a round trip: a text goes through `ExecutionSetAnswer::fromJson`, the result is
 * written again, and both the error text and the surviving fields are compared. The remaining
 * slots cover a second envelope type and the exception thrown for a required key. Both tables feed
 * the slot that shares their name without `_data`.
 */
#include "TestRegistry.h"

#include "vks/messages/envelopes/ChangeControlAction.h"
#include "vks/messages/envelopes/ChangeExecution.h"
#include "vks/messages/envelopes/CompletedMessage.h"
#include "vks/messages/envelopes/ExecutionSetAnswer.h"
#include "vks/messages/envelopes/RequestEnterMessage.h"
#include "vks/messages/json/JsonReaders.h"

#include <QTest>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <limits>

using namespace DataChannelMessage;

namespace {

QByteArray bytes(const std::string &text)
{
    return QByteArray::fromStdString(text);
}

// Parses the text and writes it again without whitespace. Member order survives the trip, so two
// compact texts still differ when their keys are ordered differently, and 5.0 still differs from
// 5.
QByteArray compact(const std::string &text)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    parseJson(text).Accept(writer);
    return QByteArray(buffer.GetString(), int(buffer.GetSize()));
}

} // namespace

class DataChannelMessagesTest : public QObject
{
    Q_OBJECT

private slots:
    void writesPrettyTextInTableOrder_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("expected");

        // `type` is not assigned here, yet it is expected in the output: the envelope brings its
        // own type word. The unset participant leaves no key behind, not even a null.
        ExecutionSetAnswer answer;
        answer.action = Action();
        answer.action->title = "Да";
        answer.action->answer = 3;
        answer.action->uuid = "u1";
        answer.action->endTime = 1718000000;
        QTest::newRow("an answer without participant")
            << bytes(answer.toJson())
            << QByteArray("{\n    \"type\": \"execution-set-answer\",\n    \"action\": {\n        \"title\": \"Да\",\n"
                          "        \"answer\": 3,\n        \"uuid\": \"u1\",\n        \"end_time\": 1718000000\n    }\n}");

        // Fields are assigned in another order than they are expected: `name` is set first but
        // written last, after `execution_uuid` and `object`. The order comes from the message's
        // definition, not from the calls. 37 is stored as a double and must come out as 37.0,
        // because the reader refuses an integer where a double belongs.
        ChangeExecution change;
        change.action = ExecutionAction();
        change.action->name = "n";
        change.action->executionUuid = "e";
        change.action->object = Object();
        change.action->object->geometry = Geometry();
        change.action->object->geometry->coordinates = std::vector<double>{37, 55.5};
        change.action->object->title = "t";
        QTest::newRow("whole numbers of a geometry keep a decimal point")
            << bytes(change.toJson())
            << QByteArray(R"({
    "type": "change-execution",
    "action": {
        "execution_uuid": "e",
        "object": {
            "title": "t",
            "geometry": {
                "coordinates": [
                    37.0,
                    55.5
                ],
                "type": "Point"
            }
        },
        "name": "n"
    }
})");

        // A record without a type word of its own shrinks to a bare `{}` on one line, while the
        // envelope in the next row still writes its type.
        QTest::newRow("a record with every field empty") << bytes(Participant().toJson()) << QByteArray("{}");
        QTest::newRow("an envelope with only its type word")
            << bytes(CompletedMessage().toJson()) << QByteArray("{\n    \"type\": \"completed-execution\"\n}");

        Participant person;
        person.id = 7;
        person.fio = "A \"B\"\n";
        QTest::newRow("texts escaped")
            << bytes(person.toJson()) << QByteArray("{\n    \"id\": 7,\n    \"fio\": \"A \\\"B\\\"\\n\"\n}");

        // An optional list that is set but empty is a different state from an unset one: it writes
        // `[]`, where the unset list writes no key.
        Geometry empty;
        empty.coordinates = std::vector<double>();
        QTest::newRow("a set but empty list")
            << bytes(empty.toJson()) << QByteArray("{\n    \"coordinates\": [],\n    \"type\": \"Point\"\n}");

        // JSON has no form for NaN or infinity, so `speed` and `heading` must vanish while their
        // neighbours stay. The negative time stamp is an ordinary integer and is written without a
        // decimal point.
        PropertiesFloat fix;
        fix.accuracy = 5;
        fix.speed = std::nan("");
        fix.heading = std::numeric_limits<double>::infinity();
        fix.timestamp = -1;
        QTest::newRow("non-finite numbers left out, 5 as 5.0")
            << bytes(fix.toJson()) << QByteArray("{\n    \"accuracy\": 5.0,\n    \"timestamp\": -1\n}");

        // One NaN costs the whole `coordinates` key. Dropping just that element would leave
        // `[1.0]`, a shorter list in which later positions have shifted.
        Geometry holed;
        holed.coordinates = std::vector<double>{1.0, std::nan("")};
        QTest::newRow("coordinates with a hole left out")
            << bytes(holed.toJson()) << QByteArray("{\n    \"type\": \"Point\"\n}");

        // The participant is present but has no id or fio, so only `deviceInfo` appears in it. An
        // untouched `DeviceInfo` still writes all three of its keys, unlike the empty participant
        // record above.
        RequestEnterMessage request;
        request.from = "f";
        request.participant = Participant();
        request.participant->deviceInfo = DeviceInfo();
        QTest::newRow("default device state written, nested parts indented")
            << bytes(request.toJson())
            << QByteArray(R"({
    "type": "request-enter",
    "from": "f",
    "participant": {
        "deviceInfo": {
            "isJailBroken": false,
            "batteryState": "unknown",
            "isLocationEnabled": true
        }
    }
})");
    }

    void writesPrettyTextInTableOrder()
    {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, expected);
        QCOMPARE(written, expected);
    }

    // Each text is read as an answer message and written again, so one table shows what was kept.
    void readsAnswerMessagesStrictly_data()
    {
        QTest::addColumn<QByteArray>("text");
        // A prefix of the expected error, so that the JSON parser's own wording after "with
        // error:" is not pinned. An empty value means the text must be read without error.
        QTest::addColumn<QByteArray>("errorStart");
        QTest::addColumn<QByteArray>("kept");

        // What remains when nothing could be kept: the type word a new message starts with.
        const QByteArray onlyType = "{\"type\":\"execution-set-answer\"}";
        // `type` is the first key looked up, so a root that is not an object is reported under
        // that name.
        QTest::newRow("an array") << QByteArray("[]") << QByteArray("JsonTypeMismatch:type\r\nwith json:\r\n[]")
                                  << onlyType;
        // The error names `id`, the first key looked for inside the participant, and quotes the
        // value 5 it was sought in. Type and action were read before the failure and stay, so a
        // failed read can still yield a partly filled message.
        QTest::newRow("participant a number keeps the action")
            << QByteArray(R"({"type":"x","action":{"title":"Да","answer":3},"participant":5})")
            << QByteArray("JsonTypeMismatch:id\r\nwith json:\r\n5")
            << QByteArray(R"({"type":"x","action":{"title":"Да","answer":3}})");
        QTest::newRow("not JSON") << QByteArray("x") << QByteArray("raw:x\r\nwith error:\r\n") << onlyType;
        QTest::newRow("empty text") << QByteArray("") << QByteArray("raw:\r\nwith error:\r\n") << onlyType;
        // The whole input must be one JSON value; the first object is not accepted on its own when
        // more text follows.
        QTest::newRow("a second value after the first")
            << QByteArray("{} {}") << QByteArray("raw:{} {}\r\nwith error:\r\n") << onlyType;
        QTest::newRow("a trailing comma") << QByteArray(R"({"type":"a",})") << QByteArray("raw:") << onlyType;
        // The outer object is one level and the 64 arrays make 65. The text is well-formed JSON,
        // so it is the depth that gets it refused, and the refusal is reported like a syntax
        // error.
        QTest::newRow("nested 65 deep")
            << QByteArray(R"({"participant":)") + QByteArray(64, '[') + QByteArray(64, ']') + "}"
            << QByteArray("raw:") << onlyType;
        // Null counts as absent and is no error: `type` keeps its default, while `action` and the
        // participant's `id` stay unset and are not written back.
        QTest::newRow("nulls leave fields as they were")
            << QByteArray(R"({"type":null,"action":null,"participant":{"id":null,"fio":"f"}})") << QByteArray()
            << QByteArray(R"({"type":"execution-set-answer","participant":{"fio":"f"}})");
        QTest::newRow("unknown keys ignored")
            << QByteArray(R"({"other":[1,{}],"action":{"uuid":"u","x":1}})") << QByteArray()
            << QByteArray(R"({"type":"execution-set-answer","action":{"uuid":"u"}})");
        // The check goes by how the number is written, not by its value: 5.0 is whole but is still
        // refused for an integer field.
        QTest::newRow("integer field given 5.0") << QByteArray(R"({"action":{"answer":5.0}})")
                                                 << QByteArray("JsonTypeMismatch:answer\r\nwith json:\r\n5.0") << onlyType;
        // This is 2^63, one more than a signed 64-bit integer can hold. It has to be refused
        // rather than wrap round to a negative time.
        QTest::newRow("integer beyond 64 bits")
            << QByteArray(R"({"action":{"end_time":9223372036854775808}})") << QByteArray("JsonTypeMismatch:end_time")
            << onlyType;
        QTest::newRow("lowest 64-bit integer")
            << QByteArray(R"({"action":{"end_time":-9223372036854775808}})") << QByteArray()
            << QByteArray(R"({"type":"execution-set-answer","action":{"end_time":-9223372036854775808}})");
        // The participant's `id` of 1 was fine, but the bad `type` deep in its geometry discards
        // the participant as a whole. A nested part is stored only once all of it has been read.
        QTest::newRow("a part not read whole is not stored")
            << QByteArray(R"({"participant":{"id":1,"location":{"type":"Feature","geometry":{"type":1}}}})")
            << QByteArray("JsonTypeMismatch:type\r\nwith json:\r\n1")
            << onlyType;
        QTest::newRow("boolean given 1")
            << QByteArray(R"({"participant":{"deviceInfo":{"isJailBroken":1}}})")
            << QByteArray("JsonTypeMismatch:isJailBroken\r\nwith json:\r\n1") << onlyType;
        // Strict in the other direction too: an integer literal does not widen to a double. Our
        // own output still reads back, since whole doubles are written as 5.0.
        QTest::newRow("double given 5")
            << QByteArray(R"({"participant":{"location":{"properties":{"accuracy":5}}}})")
            << QByteArray("JsonTypeMismatch:accuracy\r\nwith json:\r\n5") << onlyType;
        // An exponent is enough to make a number a double, so 5e0 is accepted, and it is written
        // back as 5.0. The location had no `type` in the input and gains its default, "Feature".
        QTest::newRow("doubles given 5.0 and 5e0, integer time stamp")
            << QByteArray(R"({"participant":{"location":{"properties":{"accuracy":5.0,"speed":5e0,"timestamp":9}}}})")
            << QByteArray()
            << QByteArray(R"({"type":"execution-set-answer","participant":{"location":{"type":"Feature",)"
                          R"("properties":{"accuracy":5.0,"speed":5.0,"timestamp":9}}}})");
        // Being present is enough for a part to receive its defaults: the empty geometry becomes a
        // "Point", and a device state with only `batteryState` keeps the defaults of its other two
        // keys.
        QTest::newRow("defaults of parts read without their keys")
            << QByteArray(R"({"participant":{"location":{"geometry":{}},"deviceInfo":{"batteryState":"low"}}})")
            << QByteArray()
            << QByteArray(R"({"type":"execution-set-answer","participant":{"location":{"type":"Feature",)"
                          R"("geometry":{"type":"Point"}},"deviceInfo":{"isJailBroken":false,)"
                          R"("batteryState":"low","isLocationEnabled":true}}})");
        QTest::newRow("empty coordinates stay set")
            << QByteArray(R"({"participant":{"location":{"geometry":{"coordinates":[],"type":"Point"}}}})")
            << QByteArray()
            << QByteArray(R"({"type":"execution-set-answer","participant":{"location":{"type":"Feature",)"
                          R"("geometry":{"coordinates":[],"type":"Point"}}}})");
        QTest::newRow("null coordinates stay empty")
            << QByteArray(R"({"participant":{"location":{"geometry":{"coordinates":null}}}})") << QByteArray()
            << QByteArray(R"({"type":"execution-set-answer","participant":{"location":{"type":"Feature",)"
                          R"("geometry":{"type":"Point"}}}})");
        QTest::newRow("coordinates a text")
            << QByteArray(R"({"participant":{"location":{"geometry":{"coordinates":"x"}}}})")
            << QByteArray("JsonTypeMismatch:coordinates\r\nwith json:\r\n\"x\"") << onlyType;
        // The error carries the list's key but quotes only the offending element, 55. The valid
        // 37.5 before it is not kept.
        QTest::newRow("a coordinate that is an integer")
            << QByteArray(R"({"participant":{"location":{"geometry":{"coordinates":[37.5,55]}}}})")
            << QByteArray("JsonTypeMismatch:coordinates\r\nwith json:\r\n55") << onlyType;
    }

    // A message comes back even for unreadable text, so failure shows in `error` and not in a null
    // result.
    void readsAnswerMessagesStrictly()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, errorStart);
        QFETCH(QByteArray, kept);

        std::string error;
        const auto message = ExecutionSetAnswer::fromJson(text.toStdString(), error);
        QVERIFY(message);
        QVERIFY2(bytes(error).startsWith(errorStart), error.c_str());
        // Needed beside the prefix check: every text starts with an empty prefix, so without this
        // line an unexpected error in a row that expects none would pass.
        QCOMPARE(error.empty(), errorStart.isEmpty());
        // Compare through the compact form, so the table stays readable.
        QCOMPARE(compact(message->toJson()), compact(kept.toStdString()));
    }

    // Reads the other envelope through the same path, which also ties the JSON key `vask_id` to
    // the field `vaskId`.
    void readsControlActions()
    {
        std::string error;
        auto message = ChangeControlAction::fromJson(
            R"({"type":"change-control-action","action":{"name":"n","vask_id":"v","code":"c"},"participant":{"id":2}})",
            error);
        QVERIFY2(error.empty(), error.c_str());
        QCOMPARE(message->action->vaskId.value(), std::string("v"));
        QCOMPARE(message->action->code.value(), std::string("c"));
        QCOMPARE(message->participant->id.value(), std::int64_t(2));

        // The variable still holds the message read above, so the checks below also show that a
        // failed read returns a fresh one, with the default type and none of the earlier action or
        // participant.
        message = ChangeControlAction::fromJson("x", error);
        QVERIFY(bytes(error).startsWith("raw:x\r\nwith error:\r\n"));
        QCOMPARE(message->type.value(), std::string("change-control-action"));
        QVERIFY(!message->action && !message->participant);

        // An action whose value is not an object names its first key.
        error.clear();
        ChangeControlAction::fromJson(R"({"action":[]})", error);
        QVERIFY(bytes(error).startsWith("JsonTypeMismatch:name\r\n"));
    }

    // A required key behaves unlike the optional ones above: its absence throws. The message
    // quotes the document pretty-printed, although the input was on one line.
    void requiredMembersReportMissingKeys()
    {
        const JsonDocument document = parseJson("{\"a\": 1}");
        std::vector<double> coordinates{1.0};
        try {
            readMember(document, "coordinates", coordinates);
            QFAIL("no exception");
        } catch (const JsonMissingKey &failure) {
            QCOMPARE(QByteArray(failure.what()), QByteArray("JsonMissingKey:coordinates\r\nwith json:\r\n{\n    \"a\": 1\n}"));
        }
        // The earlier single element must still be there: a failed read leaves its target
        // untouched.
        QCOMPARE(coordinates.size(), std::size_t(1));
    }
};

TELVARION_TEST(DataChannelMessagesTest)
#include "DataChannelMessagesTest.moc"
