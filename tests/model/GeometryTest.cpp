/*
 * Covers reading and writing GeoJSON geometries, the search distance for a map zoom, and the two
 * ways to build a stored signer. Geometry is looked at from both sides: points turned into
 * coordinates, where the order of the numbers changes, and whole shapes written back, where it
 * must not.
 */
#include "TestRegistry.h"

#include "model/common/MapSearchDistance.h"
#include "model/common/ServerGeometryData.h"
#include "model/tasks/documents/DocumentSignerDbItem.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>

class GeometryTest : public QObject
{
    Q_OBJECT

private:
    // Invalid text yields an empty object, so a typo here shows as a failed comparison later.
    static QJsonObject object(const char *json) { return QJsonDocument::fromJson(json).object(); }

private slots:
    // The JSON holds longitude first while the columns hold latitude first: [37.6173, 55.7558] is
    // expected as latitude 55.7558 and longitude 37.6173. In rows that are not points the two
    // numbers are fillers and are not compared.
    void pointIsReadLongitudeFirst_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("isPoint");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");

        QTest::newRow("point") << QByteArray(R"({"type":"Point","coordinates":[37.6173,55.7558]})") << true << 55.7558 << 37.6173;
        QTest::newRow("altitude ignored") << QByteArray(R"({"type":"Point","coordinates":[37.6,55.7,140.0]})") << true << 55.7 << 37.6;
        QTest::newRow("numbers as texts") << QByteArray(R"({"type":"Point","coordinates":["37.6","55.7"]})") << true << 55.7 << 37.6;
        // Unreadable texts do not spoil the point: it stays valid and lies at 0, 0.
        QTest::newRow("words count as zero") << QByteArray(R"({"type":"Point","coordinates":["a","b"]})") << true << 0.0 << 0.0;
        QTest::newRow("non-finite texts count as zero")
            << QByteArray(R"({"type":"Point","coordinates":["-inf","nan"]})") << true << 0.0 << 0.0;
        // 1e999 is beyond the range of a double. That one number falls to 0 while its partner is
        // kept, giving latitude 55.7 and longitude 0.
        QTest::newRow("overflowing text counts as zero")
            << QByteArray(R"({"type":"Point","coordinates":["1e999","55.7"]})") << true << 55.7 << 0.0;
        // A point needs at least two numbers; with fewer there is no coordinate at all, rather
        // than one padded with 0.
        QTest::newRow("one number") << QByteArray(R"({"type":"Point","coordinates":[37.6]})") << false << 0.0 << 0.0;
        QTest::newRow("empty") << QByteArray(R"({"type":"Point","coordinates":[]})") << false << 0.0 << 0.0;
        // The type is compared with its capital letter.
        QTest::newRow("lower-case type") << QByteArray(R"({"type":"point","coordinates":[37.6,55.7]})") << false << 0.0 << 0.0;
        QTest::newRow("polygon") << QByteArray(R"({"type":"Polygon","coordinates":[37.6,55.7]})") << false << 0.0 << 0.0;
        QTest::newRow("no type") << QByteArray(R"({"coordinates":[37.6,55.7]})") << false << 0.0 << 0.0;
        QTest::newRow("coordinates an object") << QByteArray(R"({"type":"Point","coordinates":{"a":1}})") << false << 0.0 << 0.0;
        QTest::newRow("coordinates a number") << QByteArray(R"({"type":"Point","coordinates":5})") << false << 0.0 << 0.0;
    }

    void pointIsReadLongitudeFirst()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, isPoint);
        QFETCH(double, latitude);
        QFETCH(double, longitude);

        const ServerGeometryData geometry = ServerGeometryData::fromJson(QJsonDocument::fromJson(json).object());
        if (!isPoint) {
            // Both forms must report "no point" in their own way. The early return matters because
            // the filler pair 0, 0 would be a valid coordinate.
            QVERIFY(!geometry.toCoordinate().isValid());
            QVERIFY(geometry.toCoordinateList().isEmpty());
            return;
        }
        QCOMPARE(geometry.toCoordinate(), QGeoCoordinate(latitude, longitude));
        QCOMPARE(geometry.toCoordinateList(), (QList<double>{latitude, longitude}));
    }

    // The shapes nest their numbers from one level deep for a point to four for a multi polygon,
    // so the reader cannot assume a fixed depth.
    void survivesReadThenWrite_data()
    {
        QTest::addColumn<QByteArray>("json");

        // The altitude 140 is ignored when a coordinate is made, but must not get lost on the way
        // back.
        QTest::newRow("point with altitude") << QByteArray(R"({"coordinates":[37.6,55.7,140],"type":"Point"})");
        QTest::newRow("multi point") << QByteArray(R"({"coordinates":[[37.6,55.7],[37.7,55.8]],"type":"MultiPoint"})");
        QTest::newRow("line string") << QByteArray(R"({"coordinates":[[37.6,55.7],[37.7,55.8]],"type":"LineString"})");
        QTest::newRow("multi line string")
            << QByteArray(R"({"coordinates":[[[37.6,55.7],[37.7,55.8]],[[1,2],[3,4]]],"type":"MultiLineString"})");
        QTest::newRow("polygon") << QByteArray(R"({"coordinates":[[[1,2],[3,4],[5,6],[1,2]]],"type":"Polygon"})");
        QTest::newRow("multi polygon") << QByteArray(R"({"coordinates":[[[[1,2],[3,4],[1,2]]]],"type":"MultiPolygon"})");
        // Empty values are written out too; neither key is left off.
        QTest::newRow("default") << QByteArray(R"({"coordinates":[],"type":""})");
    }

    void survivesReadThenWrite()
    {
        QFETCH(QByteArray, json);
        const QJsonObject original = QJsonDocument::fromJson(json).object();
        const QVariantMap written = ServerGeometryData::fromJson(original).toVariantMap();
        // Compared as JSON objects, so the order of the keys plays no part.
        QCOMPARE(QJsonObject::fromVariantMap(written), original);
    }

    // Only the two known keys are kept; an additional bbox does not survive a read and write.
    void otherKeysAreDropped()
    {
        const QVariantMap written =
            ServerGeometryData::fromJson(object(R"({"type":"Point","coordinates":[1,2],"bbox":[0,0,1,1]})")).toVariantMap();
        // QVariantMap returns its keys sorted, hence the alphabetical list.
        QCOMPARE(written.keys(), (QStringList{"coordinates", "type"}));
    }

    // The constructor stores the numbers as given and swaps nothing, so the caller answers for
    // putting longitude first.
    void builtFromNumbersKeepsTheirOrder()
    {
        const ServerGeometryData point(QList<double>{37.61, 55.75}, QStringLiteral("Point"));
        QCOMPARE(QJsonObject::fromVariantMap(point.toVariantMap()), object(R"({"coordinates":[37.61,55.75],"type":"Point"})"));

        const ServerGeometryData line(QVariantList{QVariantList{37.6, 55.7}, QVariantList{37.7, 55.8}}, QStringLiteral("LineString"));
        QCOMPARE(QJsonObject::fromVariantMap(line.toVariantMap()),
                 object(R"({"coordinates":[[37.6,55.7],[37.7,55.8]],"type":"LineString"})"));
    }

    // The distance is 80000000 divided by 2 to the power of the zoom, and at most 50000. Zoom 11
    // gives 80000000 / 2048 = 39062.5, while zoom 10 would give 78125 and is cut to 50000.
    void searchDistanceFollowsZoom_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("distance");

        QTest::newRow("0") << 0.0 << 50000.0;
        QTest::newRow("10") << 10.0 << 50000.0;
        // The uncapped result would be about 55243, so the limit still applies here; it stops
        // doing so between 10.5 and 11.
        QTest::newRow("10.5 capped") << 10.5 << 50000.0;
        QTest::newRow("11") << 11.0 << 39062.5;
        // Fractions of a zoom step count and are not rounded: the result is about 27621, between
        // those for 11 and 12.
        QTest::newRow("11.5") << 11.5 << 80000000.0 / std::pow(2.0, 11.5);
        QTest::newRow("12") << 12.0 << 19531.25;
        QTest::newRow("20") << 20.0 << 80000000.0 / 1048576.0;
        QTest::newRow("negative") << -3.0 << 50000.0;
    }

    void searchDistanceFollowsZoom()
    {
        QFETCH(double, zoom);
        QFETCH(double, distance);
        QCOMPARE(searchDistanceForZoom(zoom), distance);
    }

    // A stored signer belongs either to an execution or to an appeal, and each constructor must
    // leave the other owner's fields unset: an empty appeal id in one case, -1 and an empty text
    // in the other.
    void signersOfExecutionsAndAppeals()
    {
        const DocumentSignerDbItem ofExecution(1, 2, 3, "Name", "sign", 4, 5, 77, "s77", "snils", true);
        QCOMPARE(ofExecution.executionId, 77);
        QCOMPARE(ofExecution.sExecutionId, QStringLiteral("s77"));
        QVERIFY(ofExecution.appealId.isEmpty());

        const DocumentSignerDbItem ofAppeal(1, 2, 3, "Name", "sign", 4, 5, QStringLiteral("appeal-1"), "snils", false);
        QCOMPARE(ofAppeal.executionId, -1);
        QVERIFY(ofAppeal.sExecutionId.isEmpty());
        QCOMPARE(ofAppeal.appealId, QStringLiteral("appeal-1"));
    }
};

TELVARION_TEST(GeometryTest)
#include "GeometryTest.moc"
