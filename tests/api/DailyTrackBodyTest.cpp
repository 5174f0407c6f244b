/*
 * Checks the body that carries a day's track: a "locations" member holding a feature collection
 * with one point feature for each location given. Most checks compare the compact text, and the
 * one on order and repeats goes through the parsed objects instead.
 */
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/track/DailyTrackGeoJsonRequest.h"

#include <QJsonArray>
#include <QTest>

class DailyTrackBodyTest : public QObject
{
    Q_OBJECT

private slots:
    void noPointsGiveEmptyCollection()
    {
        QCOMPARE(bodyText(DailyTrackGeoJsonRequest({}).toVariantMap()),
                 QByteArray(R"({"locations":{"features":[],"type":"FeatureCollection"}})"));
    }

    void pointIsWrittenLatitudeFirst()
    {
        // Latitude 55.75 and longitude 37.62 keep the constructor's order. The leading 4 and 2 do
        // not reach the body.
        const DailyTrackGeoJsonRequest request({LocationData(4, 2, 55.75, 37.62, 600, 1.5f, 10.0f)});
        QCOMPARE(bodyText(request.toVariantMap()),
                 QByteArray(R"({"locations":{"features":[{"geometry":{"coordinates":[55.75,37.62],"type":"Point"},)"
                            R"("properties":{"accuracy":10,"mocked":false,"speed":1.5,"timestamp":600},)"
                            R"("type":"Feature"}],"type":"FeatureCollection"}})"));
    }

    void southWestKeepsSigns()
    {
        // Looking for the pair as text catches both a lost minus sign and a swap of the two
        // values.
        const DailyTrackGeoJsonRequest request({LocationData(1, 1, -33.9, -70.6, 0, 0.0f, 0.0f)});
        QVERIFY(bodyText(request.toVariantMap()).contains(R"("coordinates":[-33.9,-70.6])"));
    }

    void everyPointBecomesOneFeatureInOrder()
    {
        // The same location is passed twice and must give two equal features: nothing is merged,
        // so three locations make three features, with the distinct one last.
        const LocationData same(1, 1, 10.0, 20.0, 100, 0.0f, 1.0f);
        const LocationData other(2, 9, 30.0, 40.0, 200, 0.0f, 1.0f);
        const QJsonObject body =
            QJsonObject::fromVariantMap(DailyTrackGeoJsonRequest({same, same, other}).toVariantMap());
        const QJsonArray features = body.value("locations").toObject().value("features").toArray();
        QCOMPARE(features.size(), 3);
        QCOMPARE(features.at(0), features.at(1));
        QCOMPARE(features.at(2).toObject().value("geometry").toObject().value("coordinates"),
                 QJsonValue(QJsonArray{30.0, 40.0}));
    }
};

TELVARION_TEST(DailyTrackBodyTest)
#include "DailyTrackBodyTest.moc"
