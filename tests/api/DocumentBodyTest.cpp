/*
 * Checks the body for adding a document, above all that the coordinates and the fake_coordinates
 * flag appear together or not at all. What decides is whether a geometry was passed, not whether
 * it has any content.
 */
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/documents/ServerAddDocumentRequest.h"

#include <QTest>

// Lets the geometry serve as a column of the data table below.
Q_DECLARE_METATYPE(ServerGeometryData)

class DocumentBodyTest : public QObject
{
    Q_OBJECT

private slots:
    void coordinatesOnlyWithGeometry_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("hasGeometry");
        QTest::addColumn<ServerGeometryData>("geometry");
        QTest::addColumn<QByteArray>("expected");

        // Without a geometry both coordinate keys are missing, while "file" is written even when
        // the name is empty.
        QTest::newRow("comment edit") << QString() << false << ServerGeometryData()
                                      << QByteArray(R"({"description":"c","file":""})");
        QTest::newRow("point")
            << QStringLiteral("/tmp/a.jpg") << true
            << ServerGeometryData(QList<double>{37.6, 55.7}, QStringLiteral("Point"))
            << QByteArray(R"({"coordinates":{"coordinates":[37.6,55.7],"type":"Point"},"description":"c",)"
                          R"("fake_coordinates":false,"file":"/tmp/a.jpg"})");
        // A geometry that is passed but empty still writes both keys, with an empty list and an
        // empty type.
        QTest::newRow("empty geometry")
            << QString() << true << ServerGeometryData()
            << QByteArray(R"({"coordinates":{"coordinates":[],"type":""},"description":"c",)"
                          R"("fake_coordinates":false,"file":""})");
    }

    void coordinatesOnlyWithGeometry()
    {
        QFETCH(QString, file);
        QFETCH(bool, hasGeometry);
        QFETCH(ServerGeometryData, geometry);
        // The table carries a flag beside the geometry, because an empty geometry and no geometry
        // are different cases.
        const boost::optional<ServerGeometryData> coordinates =
            hasGeometry ? boost::make_optional(geometry) : boost::none;
        QTEST(bodyText(ServerAddDocumentRequest(QStringLiteral("c"), file, coordinates).toVariantMap()), "expected");
    }
};

TELVARION_TEST(DocumentBodyTest)
#include "DocumentBodyTest.moc"
