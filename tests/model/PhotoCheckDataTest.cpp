/*
 * Checks how a photo location check is read from JSON, judged and written back. The reading tests
 * feed JSON of the wrong type or range to fromJson and expect fallback values instead of failures.
 * The judging test builds checks directly and asks isInvalid and isSuspect. The remaining tests
 * write single checks and lists as JSON text or maps, read the JSON back and compare by equality.
 */
#include "TestRegistry.h"

#include "model/content/answers/PhotoCheckData.h"

#include <QJsonDocument>
#include <QTest>

// Needed for PhotoCheckData as a column type, and for the QList<PhotoCheckData> column of the list
// test.
Q_DECLARE_METATYPE(PhotoCheckData)

/** The photo location check: how its numbers are read and when a check is invalid or suspect. */
class PhotoCheckDataTest : public QObject
{
    Q_OBJECT

private slots:
    void readsNumbers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("imageId");
        QTest::addColumn<qint64>("updatedAt");
        QTest::addColumn<int>("factDistance");

        // Keys absent from the JSON read as 0, which is why each row states three numbers even
        // when its text holds one key.
        QTest::newRow("plain numbers") << QByteArray(R"({"image_id":7,"updated_at":1700000000,"fact_distance":3})")
                                       << 7 << qint64(1700000000) << 3;
        // The time is read leniently: decimal text is parsed, a fraction is rounded (12.6 gives
        // 13) and true counts as 1. The other two numbers are not converted this way.
        QTest::newRow("time as decimal text") << QByteArray(R"({"updated_at":"12"})") << 0 << qint64(12) << 0;
        QTest::newRow("time as fraction rounds") << QByteArray(R"({"updated_at":12.6})") << 0 << qint64(13) << 0;
        QTest::newRow("time as word") << QByteArray(R"({"updated_at":"twelve"})") << 0 << qint64(0) << 0;
        QTest::newRow("time as true") << QByteArray(R"({"updated_at":true})") << 0 << qint64(1) << 0;
        // A value too large for 64 bits falls back to 0 and is not clamped to the largest number.
        QTest::newRow("time beyond 64 bits") << QByteArray(R"({"updated_at":1e30})") << 0 << qint64(0) << 0;
        // 4102444800000 is far above the 32-bit limit of 2147483647, so the time must stay 64 bits
        // wide along the whole path.
        QTest::newRow("time keeps 64 bits") << QByteArray(R"({"updated_at":4102444800000})") << 0
                                            << qint64(4102444800000) << 0;
        // The image id must be a whole JSON number that fits an int. 12.5 is neither rounded nor
        // cut but gives 0, and so does the text "12".
        QTest::newRow("image id as fraction") << QByteArray(R"({"image_id":12.5})") << 0 << qint64(0) << 0;
        QTest::newRow("image id as text") << QByteArray(R"({"image_id":"12"})") << 0 << qint64(0) << 0;
        QTest::newRow("image id beyond 32 bits") << QByteArray(R"({"image_id":4294967296})") << 0 << qint64(0) << 0;
        QTest::newRow("distance as text") << QByteArray(R"({"fact_distance":"3"})") << 0 << qint64(0) << 0;
        // JSON has a single number type, so 3.0 is the whole number 3 and is accepted.
        QTest::newRow("whole fraction distance") << QByteArray(R"({"fact_distance":3.0})") << 0 << qint64(0) << 3;
    }

    void readsNumbers()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, imageId);
        QFETCH(qint64, updatedAt);
        QFETCH(int, factDistance);

        const PhotoCheckData check = PhotoCheckData::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(check.imageId, imageId);
        QCOMPARE(check.updatedAt, updatedAt);
        QCOMPARE(check.factDistance, factDistance);
    }

    void tests_data()
    {
        QTest::addColumn<PhotoCheckData>("check");
        QTest::addColumn<bool>("invalid");
        QTest::addColumn<bool>("suspect");

        const QString type = QStringLiteral("LocationCheck");
        // The last two arguments are the measured and the allowed distance. Suspicion starts
        // strictly above the limit: 100 of 100 passes, 101 of 100 does not.
        QTest::newRow("measured equals allowed") << PhotoCheckData(1, 1, type, 100, 100) << false << false;
        QTest::newRow("one more than allowed") << PhotoCheckData(1, 1, type, 101, 100) << false << true;
        QTest::newRow("within the limit") << PhotoCheckData(1, 1, type, 0, 100) << false << false;
        // An invalid check is not reported as suspect as well, although 500 lies above the allowed
        // 0. The two results exclude each other in all these rows.
        QTest::newRow("allowed 0") << PhotoCheckData(1, 1, type, 500, 0) << true << false;
        QTest::newRow("allowed negative") << PhotoCheckData(1, 1, type, 500, -1) << true << false;
        // 500 against 100 would be suspect with a valid time. With time 0 the check is invalid
        // instead, so isSuspect has to take validity into account.
        QTest::newRow("time 0") << PhotoCheckData(1, 0, type, 500, 100) << true << false;
        QTest::newRow("time negative") << PhotoCheckData(1, -5, type, 500, 100) << true << false;
        QTest::newRow("no photo") << PhotoCheckData(0, 1, type, 500, 100) << true << false;
        // A measured distance of 0 is valid, as shown above; only a negative one makes the check
        // invalid.
        QTest::newRow("negative measured") << PhotoCheckData(1, 1, type, -1, 100) << true << false;
        QTest::newRow("default") << PhotoCheckData() << true << false;
    }

    void tests()
    {
        QFETCH(PhotoCheckData, check);
        QFETCH(bool, invalid);
        QFETCH(bool, suspect);
        QCOMPARE(check.isInvalid(), invalid);
        QCOMPARE(check.isSuspect(), suspect);
    }

    void writesEveryKey()
    {
        // A default check still writes all five keys, with zeros and an empty text, so a reader
        // finds each key present.
        const QJsonObject json = PhotoCheckData().toJson();
        QCOMPARE(json, QJsonObject({{"image_id", 0}, {"updated_at", 0}, {"type", ""},
                                    {"fact_distance", 0}, {"target_distance", 0}}));

        // The odd milliseconds at the end reveal any loss of precision. The number is below 2 to
        // the power of 53, so a JSON double can hold it exactly.
        const PhotoCheckData check(5, 4102444800123, QStringLiteral("LocationCheck"), 120, 100);
        QCOMPARE(PhotoCheckData::fromJson(check.toJson()), check);
        QCOMPARE(PhotoCheckData::fromJsonString(check.toJsonString()), check);
        const QVariantMap map = check.toVariantMap();
        QCOMPARE(map.value("updated_at").toLongLong(), qint64(4102444800123));
        // QVariantMap keeps its keys sorted, so the expected list is alphabetical and not in the
        // order of the members.
        QCOMPARE(map.keys(), QStringList({"fact_distance", "image_id", "target_distance", "type", "updated_at"}));
    }

    void readsListText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<PhotoCheckData>>("expected");

        // The bare number is left out without a placeholder, while the object is kept with
        // defaults for its absent keys.
        QTest::newRow("non-objects skipped") << QStringLiteral(R"([1, {"image_id":5}])")
                                             << QList<PhotoCheckData>{PhotoCheckData(5, 0, QString(), 0, 0)};
        QTest::newRow("order kept") << QStringLiteral(R"([{"image_id":2},null,{"image_id":1}])")
                                    << QList<PhotoCheckData>{PhotoCheckData(2, 0, QString(), 0, 0),
                                                             PhotoCheckData(1, 0, QString(), 0, 0)};
        // Only an array at the top is a list; a lone object is not wrapped into a list of one.
        QTest::newRow("object at the top") << QStringLiteral(R"({"image_id":5})") << QList<PhotoCheckData>();
        QTest::newRow("empty text") << QString() << QList<PhotoCheckData>();
        // The closing bracket is missing. The parse fails as a whole, so even the complete first
        // object is not returned.
        QTest::newRow("broken JSON") << QStringLiteral(R"([{"image_id":5})") << QList<PhotoCheckData>();
    }

    void readsListText()
    {
        QFETCH(QString, text);
        QFETCH(QList<PhotoCheckData>, expected);
        QCOMPARE(PhotoCheckData::listFromJsonString(text), expected);
    }

    void storedListReadsBack()
    {
        const QList<PhotoCheckData> checks{PhotoCheckData(1, 10, QStringLiteral("LocationCheck"), 5, 10),
                                           PhotoCheckData(2, 20, QStringLiteral("LocationCheck"), 50, 10)};
        const QString text = PhotoCheckData::listToJsonString(checks);
        QVERIFY(text.contains(QLatin1Char('\n'))); // stored indented
        QCOMPARE(PhotoCheckData::listFromJsonString(text), checks);
    }

    void oneObjectTextOnly()
    {
        // The single-object reader does not unwrap an array: it returns a default check, just as
        // for text that is not JSON.
        QCOMPARE(PhotoCheckData::fromJsonString(QStringLiteral(R"([{"image_id":5}])")), PhotoCheckData());
        QCOMPARE(PhotoCheckData::fromJsonString(QStringLiteral("not json")), PhotoCheckData());
    }
};

TELVARION_TEST(PhotoCheckDataTest)
#include "PhotoCheckDataTest.moc"
