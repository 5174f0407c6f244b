/*
 * Checks how meeting requests, death time types and acceptance results are read from server JSON.
 * The object helper parses a literal, a fromJson function turns it into a record, and the record
 * is compared with expected values. Most rows deal with absent, mistyped or out-of-range input,
 * which must give a fallback value. Dates arrive as ISO text and are compared as seconds since
 * 1970.
 */
#include "TestRegistry.h"

#include "model/tasks/DeathTimeType.h"
#include "model/tasks/ServerAcceptanceData.h"
#include "model/tasks/VksMeetingRequest.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTest>

namespace {

// Text that does not parse to an object gives an empty QJsonObject without an error, so a typing
// slip in a literal looks the same as absent keys.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class ServerTaskRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void meetingTimes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("meetingTime");

        // 10:00 at offset +03:00 is 07:00 UTC, so this row and the next must give the same second,
        // 1709276400.
        QTest::newRow("zone offset") << QByteArray(R"({"meeting_time":"2024-03-01T10:00:00+03:00"})")
                                     << qint64(1709276400);
        QTest::newRow("utc") << QByteArray(R"({"meeting_time":"2024-03-01T07:00:00Z"})")
                             << qint64(1709276400);
        QTest::newRow("absent") << QByteArray("{}") << qint64(0);
        QTest::newRow("empty") << QByteArray(R"({"meeting_time":""})") << qint64(0);
        QTest::newRow("null") << QByteArray(R"({"meeting_time":null})") << qint64(0);
        QTest::newRow("not a date") << QByteArray(R"({"meeting_time":"tomorrow"})") << qint64(0);
        // A number is not taken as seconds, even though this one equals the valid time above; only
        // text is read.
        QTest::newRow("number") << QByteArray(R"({"meeting_time":1709276400})") << qint64(0);
        // This moment is second -1. Times outside the unsigned 32-bit range, below or above, come
        // out as its largest value, 4294967295, and not as the 0 used for unreadable text.
        QTest::newRow("before 1970") << QByteArray(R"({"meeting_time":"1969-12-31T23:59:59Z"})")
                                     << qint64(4294967295LL);
        QTest::newRow("after 2106") << QByteArray(R"({"meeting_time":"2107-01-01T00:00:00Z"})")
                                    << qint64(4294967295LL);
    }

    void meetingTimes()
    {
        QFETCH(QByteArray, json);
        QTEST(VksMeetingRequest::fromJson(object(json)).meetingTime, "meetingTime");
    }

    void meetingTimeWithoutZoneIsLocal()
    {
        const VksMeetingRequest request =
            VksMeetingRequest::fromJson(object(R"({"created_at":"2024-03-01T10:00:00"})"));
        // Text without a zone is taken as local time. The expected value is computed in local time
        // too, so the test holds in whatever zone it runs.
        QCOMPARE(request.createdAt,
                 QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::LocalTime).toSecsSinceEpoch());
    }

    void meetingRequestMembers()
    {
        // The id 5.5 is not a whole number and reads as 0, like the absent times. One minute after
        // the start of 1970 gives updated_at 60.
        const VksMeetingRequest request = VksMeetingRequest::fromJson(object(R"({
            "actor_id": 3, "execution_id": 4, "id": 5.5, "status": "planned",
            "updated_at": "1970-01-01T00:01:00Z"})"));
        QCOMPARE(request, VksMeetingRequest(3, 0, 4, 0, 0, QStringLiteral("planned"), 60));
        QCOMPARE(VksMeetingRequest::fromJson(object("{}")), VksMeetingRequest());
    }

    void deathTimeType_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");

        // Only the exact texts are known: "datetime" is 2 and "1" is 1. The number 1 and the other
        // letter case give 0.
        QTest::newRow("datetime") << QJsonValue("datetime") << 2;
        QTest::newRow("1") << QJsonValue("1") << 1;
        QTest::newRow("other case") << QJsonValue("DateTime") << 0;
        QTest::newRow("number 1") << QJsonValue(1) << 0;
        QTest::newRow("missing") << QJsonValue() << 0;
    }

    void deathTimeType()
    {
        QFETCH(QJsonValue, value);
        QFETCH(int, expected);
        const DeathTimeType type = DeathTimeType::fromJson(value);
        QCOMPARE(type.value(), expected);
        // 0 is the single invalid value among these rows.
        QCOMPARE(type.isValid(), expected != 0);
        // The task cache writes the word and reads it back.
        QCOMPARE(DeathTimeType::fromVariant(type.toVariant()), type);
    }

    void acceptanceFiles()
    {
        const ServerAcceptanceData acceptance = ServerAcceptanceData::fromJson(object(R"({
            "acceptance_type": "moderation", "isAccepted": true, "accepted_count": 2,
            "rejected_count": 1, "moderated_at": 1700000000.9,
            "files": [
                {"url": "u", "name": "n", "srt_url": "s", "type": "video", "position": 2, "duration": 125},
                {"position": "2"},
                {"duration": null},
                5
            ]})"));
        QCOMPARE(acceptance.acceptanceType, QStringLiteral("moderation"));
        QVERIFY(acceptance.isAccepted);
        QCOMPARE(acceptance.acceptedCount, 2);
        QCOMPARE(acceptance.rejectedCount, 1);
        // The fraction is cut off, not rounded: 1700000000.9 would otherwise end in 1.
        QCOMPARE(acceptance.moderatedAt, qint64(1700000000));
        // The bare 5 in the array is not skipped. It keeps its place as a default entry, so four
        // elements give four files.
        QCOMPARE(acceptance.files.size(), 4);
        // The constructor takes the position before the type, unlike the order of the keys in the
        // JSON above.
        QCOMPARE(acceptance.files[0], ServerAcceptanceFileData(QStringLiteral("u"), QStringLiteral("n"),
                                                               QStringLiteral("s"), 2,
                                                               QStringLiteral("video"), 125));
        QCOMPARE(acceptance.files[1].position, 0);
        // The duration tells an absent key from a present one: without the key it is unset, while
        // a null gives 0, as the next file shows.
        QVERIFY(!acceptance.files[1].duration);
        QCOMPARE(acceptance.files[2].duration, boost::optional<int>(0));
        QCOMPARE(acceptance.files[3], ServerAcceptanceFileData());

        QCOMPARE(ServerAcceptanceData::fromJson(QJsonObject()), ServerAcceptanceData());
    }
};

TELVARION_TEST(ServerTaskRecordsTest)
#include "ServerTaskRecordsTest.moc"
