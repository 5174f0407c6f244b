/*
 * Follows a position sample into a track point and on into a GeoJSON feature, then checks the
 * helpers that pick points and ids from a list.
 */
#include "TestRegistry.h"

#include "model/common/GeoJsonFeature.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class LocationFeatureTest : public QObject
{
    Q_OBJECT

private slots:
    // Milliseconds are cut to whole seconds, not rounded: 1500999 becomes 1500. The sample gives
    // accuracy before speed and the point takes speed first, so 4.5 and 1.25 change places. The
    // new point has id -1, unlike the default 0.
    void pointFromASample()
    {
        const GeoStamp stamp(QDateTime::fromMSecsSinceEpoch(1500999, Qt::UTC), 55.75, 37.61, 4.5, 1.25);
        const LocationData point = LocationData::fromGeoStamp(3, stamp);
        QCOMPARE(point, LocationData(-1, 3, 55.75, 37.61, 1500, 1.25f, 4.5f));
        QCOMPARE(LocationData().id, 0);
    }

    // The latitude 55.75 is written first, the reverse of what ServerGeometryData::toCoordinate
    // expects, so this output must not be read back through it. The point's own id and track are
    // not part of the feature.
    void featureOfAPointIsLatitudeFirst()
    {
        const GeoJsonFeature feature = GeoJsonFeature::fromLocation(LocationData(8, 3, 55.75, 37.61, 1500, 1.5f, 4.5f));
        const QJsonObject json = QJsonObject::fromVariantMap(feature.toVariantMap());
        const QJsonObject expected = QJsonDocument::fromJson(R"({
            "geometry": {"coordinates": [55.75, 37.61], "type": "Point"},
            "type": "Feature",
            "properties": {"accuracy": 4.5, "mocked": false, "speed": 1.5, "timestamp": 1500}
        })").object();
        QCOMPARE(json, expected);
    }

    // The key must be present with an empty object, neither null nor left out.
    void featureWithoutPropertiesWritesAnEmptyObject()
    {
        GeoJsonFeature feature;
        feature.geometry = ServerGeometryData(QList<double>{37.61, 55.75}, QStringLiteral("Point"));
        const QJsonObject json = QJsonObject::fromVariantMap(feature.toVariantMap());
        QVERIFY(json.value(QStringLiteral("properties")).isObject());
        QVERIFY(json.value(QStringLiteral("properties")).toObject().isEmpty());
    }

    // Both helpers keep the order of the input: track 10 owns the first and third point, giving
    // ids 1 and 3. An empty list or an unknown track gives an empty result.
    void listsOfPoints()
    {
        const QList<LocationData> points{LocationData(1, 10, 0, 0, 0, 0, 0), LocationData(2, 11, 0, 0, 0, 0, 0),
                                         LocationData(3, 10, 0, 0, 0, 0, 0)};
        QCOMPARE(pointIds(points), (QList<int>{1, 2, 3}));
        QCOMPARE(pointIds({}), QList<int>());
        QCOMPARE(pointIds(pointsOfTrack(points, 10)), (QList<int>{1, 3}));
        QVERIFY(pointsOfTrack(points, 12).isEmpty());
    }
};

TELVARION_TEST(LocationFeatureTest)
#include "LocationFeatureTest.moc"
