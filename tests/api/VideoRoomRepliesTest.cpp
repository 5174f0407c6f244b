/*
 * Checks how two video room replies, the one for a created room and the one describing a room, are
 * decoded from JSON. Each pair of slots works as a table: the _data slot lists bodies with the
 * expected value, and the slot of the same name decodes a body and compares whole objects. The
 * rows cover full replies, empty ones and values of the wrong type, which leave defaults behind
 * without being converted.
 */
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/activities/rooms/ServerCreateRoomVaskVKSData.h"
#include "api/activities/rooms/ServerGetRoomVaskVKSData.h"

#include <QTest>

// A type used in a test data column travels inside a QVariant, so it has to be declared as a
// metatype, at global scope and ahead of the addColumn and QFETCH calls that name it.
Q_DECLARE_METATYPE(ServerCreateRoomVaskVKSData)
Q_DECLARE_METATYPE(ServerGetRoomVaskVKSData)

namespace {

// The adjacent raw literals join into one JSON body. The values lie at different depths: the
// connection type directly in media_info, the room, schedule and settings one step further down in
// media_connection_data.
const char fullRoomReply[] =
    R"({"allowed_channels":[{"type":"video","permissions":["send","receive"],"start_state":"on"}],)"
    R"("media_info":{"media_connection_type":"webrtc","media_connection_data":{)"
    R"("room":{"id":"r1","pin":"1234","name":"Комната","uid":"u-1"},)"
    R"("schedule":{"start_time":"2024-05-01T10:00:00Z"},)"
    R"("settings":{"media_server_url":"wss://media"}}}})";

} // namespace

class VideoRoomRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    void createdRoom_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ServerCreateRoomVaskVKSData>("expected");

        QTest::newRow("empty") << QByteArray("{}") << ServerCreateRoomVaskVKSData();
        QTest::newRow("full") << QByteArray(R"({"activity_type_id":3,"appeal_id":"A-1","name":"Комната","pin":"0042",)"
                                            R"("room_id":"r9","start_time":"2024-05-01T10:00:00Z",)"
                                            R"("created_at":"c","updated_at":"u"})")
                              << ServerCreateRoomVaskVKSData(3, QStringLiteral("A-1"), QStringLiteral("Комната"),
                                                             QStringLiteral("0042"), QStringLiteral("r9"),
                                                             QStringLiteral("2024-05-01T10:00:00Z"),
                                                             QStringLiteral("c"), QStringLiteral("u"));
        // Neither value is converted: "3" does not become the number 3, nor 42 the text "42", so
        // the result equals a default object.
        QTest::newRow("type id as text, pin as number")
            << QByteArray(R"({"activity_type_id":"3","pin":42})") << ServerCreateRoomVaskVKSData();
        // 3.5 is neither rounded nor cut to 3; the field keeps its default.
        QTest::newRow("type id with a fraction") << QByteArray(R"({"activity_type_id":3.5})")
                                                 << ServerCreateRoomVaskVKSData();
    }

    void createdRoom()
    {
        QFETCH(QByteArray, json);
        QFETCH(ServerCreateRoomVaskVKSData, expected);
        QCOMPARE(ServerCreateRoomVaskVKSData::fromJson(replyObject(json)), expected);
    }

    void roomInfo_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ServerGetRoomVaskVKSData>("expected");

        QTest::newRow("empty") << QByteArray("{}") << ServerGetRoomVaskVKSData();
        // The nested reply is flattened into one media info value, in the order room id, pin,
        // name, uid, start time, connection type and server address.
        QTest::newRow("full")
            << QByteArray(fullRoomReply)
            << ServerGetRoomVaskVKSData(
                   {VksChannelData(QStringLiteral("video"), {QStringLiteral("send"), QStringLiteral("receive")},
                                   QStringLiteral("on"))},
                   VksMediaInfoData(QStringLiteral("r1"), QStringLiteral("1234"), QStringLiteral("Комната"),
                                    QStringLiteral("u-1"), QStringLiteral("2024-05-01T10:00:00Z"),
                                    QStringLiteral("webrtc"), QStringLiteral("wss://media")));
        // The entry 5 becomes a default channel and is not skipped, so the list has two channels
        // and "audio" keeps its second place.
        QTest::newRow("a channel that is no object still counts")
            << QByteArray(R"({"allowed_channels":[5,{"type":"audio"}]})")
            << ServerGetRoomVaskVKSData({VksChannelData(), VksChannelData(QStringLiteral("audio"), {}, QString())}, {});
        // The number 1 turns into a null string in the middle, so "b" stays the third permission
        // and does not move up to second.
        QTest::newRow("permissions keep their length")
            << QByteArray(R"({"allowed_channels":[{"permissions":["a",1,"b"]}]})")
            << ServerGetRoomVaskVKSData({VksChannelData(QString(), {QStringLiteral("a"), QString(), QStringLiteral("b")},
                                                        QString())},
                                        {});
        // Two values are ignored here: the room id 17, because it is no text, and "sip", because
        // the connection type is looked up beside media_connection_data and not inside it.
        QTest::newRow("room id as a number, connection type only in media info")
            << QByteArray(R"({"media_info":{"media_connection_data":{"room":{"id":17},"media_connection_type":"sip"}}})")
            << ServerGetRoomVaskVKSData();
        // An array stands where an object is expected, so nothing below that step can be reached
        // and all fields stay at their defaults.
        QTest::newRow("a step that is no object") << QByteArray(R"({"media_info":{"media_connection_data":[1]}})")
                                                  << ServerGetRoomVaskVKSData();
    }

    void roomInfo()
    {
        QFETCH(QByteArray, json);
        QFETCH(ServerGetRoomVaskVKSData, expected);
        QCOMPARE(ServerGetRoomVaskVKSData::fromJson(replyObject(json)), expected);
    }
};

// The class is declared in a source file, so its moc code is included right below, after the class
// definition it depends on.
TELVARION_TEST(VideoRoomRepliesTest)
#include "VideoRoomRepliesTest.moc"
