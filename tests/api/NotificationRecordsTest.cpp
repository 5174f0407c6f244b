/*
 * Checks the decoding of notification records from two sources, history replies and push messages,
 * then their conversion to display items and the paging block. History JSON must hold real
 * numbers, while push JSON carries its numbers as text, so the same value can be good in one
 * source and ignored in the other. Both decoders fill NotificationData, and notificationDataToItem
 * turns that into the item. Mistyped input does not fail; it leaves a default, and the defaults
 * differ between fields.
 */
#include "TestRegistry.h"

#include "api/notifications/NotificationData.h"
#include "api/notifications/PagingResponse.h"

#include <QJsonDocument>
#include <QTest>

Q_DECLARE_METATYPE(PagingResponse)

namespace {

// A text that does not parse gives a null document, whose object is empty. A typo in a test's JSON
// therefore behaves like {} and shows up as defaults, not as a parse error.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class NotificationRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void historyEntryDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("actorId");

        // The two ids have different defaults, -1 for id and 0 for actorId, so they cannot share
        // one fallback.
        QTest::newRow("empty") << QByteArray("{}") << -1 << 0;
        QTest::newRow("fractions are mistyped") << QByteArray(R"({"id":3.5,"actor_id":3.5})") << -1 << 0;
        QTest::newRow("texts are not numbers") << QByteArray(R"({"id":"42","actor_id":"7"})") << -1 << 0;
        // 4294967296 is 2^32, whose low 32 bits are zero. Cutting it down to int would give id 0,
        // so the expected -1 shows that the range is checked first.
        QTest::newRow("beyond int") << QByteArray(R"({"id":4294967296,"actor_id":-4294967296})") << -1 << 0;
    }

    void historyEntryDefaults()
    {
        QFETCH(QByteArray, json);
        const NotificationData data = NotificationData::fromJson(object(json));
        QTEST(data.id, "id");
        QTEST(data.actorId, "actorId");
        // No row supplies these keys, so the defaults must hold whatever happens to the two ids.
        QCOMPARE(data.stageId, 0);
        QCOMPARE(data.executionId, -1);
        QCOMPARE(data.activityTypeId, -1);
        QCOMPARE(data.updatedAt, qint64(0));
        QCOMPARE(data.isNew, false);
        QVERIFY(data.title.isEmpty());
        QVERIFY(data.coord.isEmpty());
        QVERIFY(data.dimensions.isEmpty());
    }

    void historyEntryFillsEveryMember()
    {
        // The numbers differ from key to key, so two swapped members would break the comparison.
        // In coord the text "37.6" is read as a number and null becomes 0.0; elements are
        // converted in place and not dropped, which keeps positions stable.
        const NotificationData data = NotificationData::fromJson(object(R"({
            "id":11,"stage_id":12,"execution_id":13,"name":"n","title":"t","body":"b",
            "updated_at":1700000000,"actor_id":14,"notification_group_name":"event_remember",
            "appeal_id":"a15","activity_type":"kind","notice_key":"k16","submission_id":"s17",
            "activity_type_id":18,"coord":[55.75,"37.6",null],"is_new":true,
            "dimensions":[
                {"id":1,"entity_id":2,"entity_name":"Тип мероприятия","type":"string",
                 "entity_value_id":3,"entity_value_name":"ПМ","value_attribute_id":4},
                {"id":5,"entity_name":"ВКС","entity_value_name":"да"},
                "not an object"
            ]})"));

        // The second entry lacks several keys and gets 0 or empty text for them. The third stands
        // for "not an object": it becomes a default item, so the list keeps its length.
        const QList<DimensionItem> dimensions = {
            DimensionItem(1, 2, QStringLiteral("Тип мероприятия"), QStringLiteral("string"), 3,
                          QStringLiteral("ПМ"), 4),
            DimensionItem(5, 0, QStringLiteral("ВКС"), QString(), 0, QStringLiteral("да"), 0),
            DimensionItem(),
        };
        const NotificationItem expected(
            11, 12, 13, QStringLiteral("n"), QStringLiteral("t"), QStringLiteral("b"), 1700000000,
            14, QStringLiteral("event_remember"), QStringLiteral("a15"), QStringLiteral("kind"),
            QStringLiteral("k16"), QStringLiteral("s17"), 18, {55.75, 37.6, 0.0}, dimensions, true,
            2, false, false, true, true);
        QCOMPARE(notificationDataToItem(data), expected);
    }

    void laterConferenceDimensionDecides()
    {
        // Both entries have the same entity_name with opposite answers. The flag follows the last
        // one, so a search that stopped at the first match would give another result.
        const NotificationData data = NotificationData::fromJson(object(R"({"dimensions":[
            {"entity_name":"ВКС","entity_value_name":"ДА"},
            {"entity_name":"ВКС","entity_value_name":"нет"}]})"));
        QCOMPARE(notificationDataToItem(data).isVks, false);
    }

    void pushData_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("executionId");

        // The coord array is present on purpose: pushData() expects coord to be empty even for
        // this row.
        QTest::newRow("texts") << QByteArray(R"({"id":"7","execution_id":"5","coord":[1,2]})") << 7 << 5;
        // A push without execution_id uses its own id instead, here 17 for both.
        QTest::newRow("no execution takes the id") << QByteArray(R"({"id":"17"})") << 17 << 17;
        QTest::newRow("execution -1 takes the id") << QByteArray(R"({"id":"17","execution_id":"-1"})") << 17 << 17;
        // The fallback depends on the value being missing or -1. The text "x" is present but
        // unreadable, so it gives 0 and the id is not used.
        QTest::newRow("execution not a number") << QByteArray(R"({"id":"17","execution_id":"x"})") << 17 << 0;
        // JSON numbers are not read from a push. The id falls to -1, and the missing execution
        // then takes that same -1.
        QTest::newRow("numbers count as missing") << QByteArray(R"({"id":42,"execution_id":5})") << -1 << -1;
        // "4a" is present but unreadable, so the id is 0, and the execution copies that 0.
        QTest::newRow("id not a number") << QByteArray(R"({"id":"4a"})") << 0 << 0;
    }

    void pushData()
    {
        QFETCH(QByteArray, json);
        const NotificationData data = NotificationData::fromPushJson(object(json));
        QTEST(data.id, "id");
        QTEST(data.executionId, "executionId");
        QCOMPARE(data.stageId, 0);
        QCOMPARE(data.activityTypeId, -1);
        QVERIFY(data.coord.isEmpty());
        QVERIFY(data.dimensions.isEmpty());
        // A push counts as new without any key saying so, whereas a history entry without is_new
        // does not.
        QCOMPARE(data.isNew, true);
    }

    void pushTextsAreRead()
    {
        // All the numeric values here are quoted, as the push decoder requires. The group name
        // create_vcs is what the item's isCreateVcs flag is checked against at the end.
        const NotificationData data = NotificationData::fromPushJson(object(R"({
            "stage_id":"3","actor_id":"4","activity_type_id":"9","title":"t","appeal_id":"a",
            "notification_group_name":"create_vcs","dimensions":[{"entity_name":"ВКС"}]})"));
        QCOMPARE(data.stageId, 3);
        QCOMPARE(data.actorId, 4);
        QCOMPARE(data.activityTypeId, 9);
        QCOMPARE(data.title, QStringLiteral("t"));
        QCOMPARE(data.appealId, QStringLiteral("a"));
        QVERIFY(notificationDataToItem(data).isCreateVcs);
    }

    // A time the server cannot mean must never reach an undefined conversion.
    void updatedAt_data()
    {
        // This column chooses the decoder, so one table covers both sources and their opposite
        // typing rules.
        QTest::addColumn<bool>("push");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("expected");

        // The fraction is cut off, not rounded: 1700000000.7 gives 1700000000, and 12.9 in the
        // push row gives 12.
        QTest::newRow("rest fraction") << false << QByteArray(R"({"updated_at":1700000000.7})") << qint64(1700000000);
        QTest::newRow("rest negative") << false << QByteArray(R"({"updated_at":-5})") << qint64(0);
        QTest::newRow("rest small negative fraction") << false << QByteArray(R"({"updated_at":-0.5})") << qint64(0);
        // 1e30 is far above the qint64 maximum, and casting such a double to an integer is
        // undefined in C++. The range must be tested while the value is still a double.
        QTest::newRow("rest beyond 2^63") << false << QByteArray(R"({"updated_at":1e30})") << qint64(0);
        QTest::newRow("rest text") << false << QByteArray(R"({"updated_at":"12"})") << qint64(0);
        QTest::newRow("push fraction") << true << QByteArray(R"({"updated_at":"12.9"})") << qint64(12);
        QTest::newRow("push negative") << true << QByteArray(R"({"updated_at":"-5"})") << qint64(0);
        QTest::newRow("push inf") << true << QByteArray(R"({"updated_at":"inf"})") << qint64(0);
        QTest::newRow("push nan") << true << QByteArray(R"({"updated_at":"nan"})") << qint64(0);
        // This is 2^63, one more than the largest qint64, so the upper bound has to be exclusive.
        QTest::newRow("push 2^63") << true << QByteArray(R"({"updated_at":"9223372036854775808"})") << qint64(0);
        QTest::newRow("push not a number") << true << QByteArray(R"({"updated_at":"soon"})") << qint64(0);
        QTest::newRow("push number") << true << QByteArray(R"({"updated_at":12})") << qint64(0);
    }

    void updatedAt()
    {
        QFETCH(bool, push);
        QFETCH(QByteArray, json);
        const NotificationData data = push ? NotificationData::fromPushJson(object(json))
                                           : NotificationData::fromJson(object(json));
        QTEST(data.updatedAt, "expected");
        // The conversion to an item must pass the cleaned time on unchanged.
        QTEST(notificationDataToItem(data).updatedAt, "expected");
    }

    void paging_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<PagingResponse>("expected");

        QTest::newRow("numbers") << QByteArray(R"({"total_elements":41,"total_pages":3,"page":0})")
                                 << PagingResponse(41, 3, 0);
        QTest::newRow("text page") << QByteArray(R"({"page":"1"})") << PagingResponse(0, 0, 0);
        // Each key is judged alone: 2.5 is no whole number and leaves total_pages at 0, while page
        // keeps its 1.
        QTest::newRow("fraction") << QByteArray(R"({"total_pages":2.5,"page":1})") << PagingResponse(0, 0, 1);
    }

    void paging()
    {
        QFETCH(QByteArray, json);
        QTEST(PagingResponse::fromJson(object(json)), "expected");
    }
};

TELVARION_TEST(NotificationRecordsTest)
#include "NotificationRecordsTest.moc"
