/*
 * Compares the compact JSON of the position values in an answer with literal text: a single
 * position with its status, a point, a polygon and a track. Keys come out in sorted order,
 * whatever the order of the constructor's arguments. Speeds are held in single precision and
 * widened when written, which shows in the digits of the expected text.
 */
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/answers/ServerGeoData.h"
#include "api/answers/ServerGeoPointValue.h"
#include "api/answers/ServerPolygonValue.h"
#include "api/answers/ServerTrackValue.h"

#include <QTest>

/** The position values of the answers body, as they go out on the wire. */
class GeoAnswerValuesTest : public QObject
{
    Q_OBJECT

private slots:
    void writesTheAnswerPosition_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<float>("speed");
        QTest::addColumn<QByteArray>("expected");

        // Status 2 is written as a word in lower case, and 1.5 has an exact binary form, so it
        // prints short.
        QTest::newRow("invalid, in lower case") << 2 << 1.5f
            << QByteArray(R"({"accuracy":10,"geo_value":[55.751244,37.618423],"speed":1.5,"status":"invalid","timeline":1700000000})");
        QTest::newRow("fake") << 3 << 0.0f
            << QByteArray(R"({"accuracy":10,"geo_value":[55.751244,37.618423],"speed":0,"status":"fake","timeline":1700000000})");
        // Status 0 leaves the "status" key out altogether. 12.3f has no exact binary form, so the
        // widened value prints as 12.300000190734863; rounding it for display would break this
        // row.
        QTest::newRow("no status, single-precision speed widened") << 0 << 12.3f
            << QByteArray(R"({"accuracy":10,"geo_value":[55.751244,37.618423],"speed":12.300000190734863,"timeline":1700000000})");
        // A number without a known status, here 9, is treated like 0: the key is missing and no
        // error is raised.
        QTest::newRow("status outside the table") << 9 << 0.1f
            << QByteArray(R"({"accuracy":10,"geo_value":[55.751244,37.618423],"speed":0.10000000149011612,"timeline":1700000000})");
    }

    void writesTheAnswerPosition()
    {
        QFETCH(int, status);
        QFETCH(float, speed);
        QFETCH(QByteArray, expected);

        const ServerGeoData geo(AnswerGeoData({55.751244, 37.618423}, 1700000000, 10, speed, GeoStatus(status)));
        QCOMPARE(bodyText(geo.toVariantMap()), expected);
    }

    void writesAnswerValues()
    {
        QCOMPARE(bodyText(ServerGeoPointValue({55.75, 37.62}).toVariantMap()), QByteArray(R"({"location":[55.75,37.62]})"));
        // Without coordinates the key remains, with an empty list.
        QCOMPARE(bodyText(ServerGeoPointValue().toVariantMap()), QByteArray(R"({"location":[]})"));
        // The second time, 4102444800, lies above 2147483647, the largest signed 32-bit value, so
        // the times need a wider type on the whole way to the text.
        QCOMPARE(bodyText(ServerPolygonValue({{55.1, 37.1}, {55.2, 37.2}}, {1700000000, 4102444800}).toVariantMap()),
                 QByteArray(R"({"location":[[55.1,37.1],[55.2,37.2]],"timeline":[1700000000,4102444800]})"));
        // The arguments are positions, speeds, accuracies and times: {0.1f, 10} must land in
        // "speed" and {3.5f, 4} in "accuracy". Swapping the two lists would compile and fail only
        // here.
        QCOMPARE(bodyText(ServerTrackValue({{55.1, 37.1}, {55.2, 37.2}}, {0.1f, 10}, {3.5f, 4}, {1700000000, 1700000005})
                              .toVariantMap()),
                 QByteArray(R"({"accuracy":[3.5,4],"location":[[55.1,37.1],[55.2,37.2]],)"
                            R"("speed":[0.10000000149011612,10],"timeline":[1700000000,1700000005]})"));
        QCOMPARE(bodyText(ServerTrackValue().toVariantMap()),
                 QByteArray(R"({"accuracy":[],"location":[],"speed":[],"timeline":[]})"));
    }
};

TELVARION_TEST(GeoAnswerValuesTest)
#include "GeoAnswerValuesTest.moc"
