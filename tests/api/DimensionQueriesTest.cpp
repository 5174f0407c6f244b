/*
 * Covers both directions of the dimension queries: the two maps a request is written as, and the
 * entry read from a reply. The request splits its content, with collection, page and search in one
 * map, and fields and filters in the other. An entry keeps the whole reply object in its raw map,
 * so it can be written out and read again later.
 */
#include "TestRegistry.h"

#include "api/dimensions/DimensionsRequest.h"
#include "api/dimensions/VaskDimensionData.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// The JSON manager's own encoding of a request map, compact for comparison.
QByteArray wire(const QVariantMap &map)
{
    return QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact);
}

QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class DimensionQueriesTest : public QObject
{
    Q_OBJECT

private slots:
    void requestWithoutFilters()
    {
        const DimensionsRequest request(QStringLiteral("regions"), QString(), 0,
                                        {QStringLiteral("code"), QStringLiteral("name")});
        // Page 0 and an empty search are written out, not left away, and the field names stay out
        // of this map.
        QCOMPARE(wire(request.toVariantMap()), QByteArray(R"({"collection_name":"regions","page":0,"search":""})"));
        QCOMPARE(wire(request.filtersToVariantMap()), QByteArray(R"({"fields":["code","name"],"filters":[]})"));
    }

    void filterValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("number") << QVariant(3) << QByteArray("3");
        QTest::newRow("list") << QVariant(QVariantList{QStringLiteral("a1"), QStringLiteral("b2")})
                              << QByteArray(R"(["a1","b2"])");
        // An invalid QVariant stays in the filter as a JSON null; the "value" key is not dropped.
        QTest::newRow("invalid") << QVariant() << QByteArray("null");
    }

    void filterValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QByteArray, expected);
        // An empty field list is still written, as "fields":[].
        DimensionsRequest request(QStringLiteral("c"), QStringLiteral("s"), 2, {});
        request.filters.append(DimensionFilter(QStringLiteral("status"), QStringLiteral("eq"), value));
        // A second filter with a fixed boolean shows that filters keep the order of appending and
        // that each value keeps its own JSON type.
        request.filters.append(DimensionFilter(QStringLiteral("_id"), QStringLiteral("in"), QVariant(true)));
        QCOMPARE(wire(request.filtersToVariantMap()),
                 R"({"fields":[],"filters":[{"field":"status","operator":"eq","value":)" + expected
                     + R"(},{"field":"_id","operator":"in","value":true}]})");
    }

    void entry()
    {
        const QJsonObject json = object(R"({"code":77,"name":"N","vask_id":"v1","extra":[1]})");
        const VaskDimensionData entry = VaskDimensionData::fromJson(json);
        // The numeric code 77 is not turned into text and reads as empty, yet raw still holds the
        // 77, as the comparison with the whole object below shows.
        QCOMPARE(entry.code, QString());
        QCOMPARE(entry.name, QStringLiteral("N"));
        QCOMPARE(entry.vaskId, QStringLiteral("v1"));
        QCOMPARE(entry.isChecked, false);
        QCOMPARE(QJsonObject::fromVariantMap(entry.raw), json);

        // A stored choice is read back from its raw map unchanged.
        VaskDimensionData picked = entry;
        // Setting the field does not touch raw, so the second reading starts from the same JSON as
        // the first and carries no trace of the choice.
        picked.isChecked = true;
        QCOMPARE(VaskDimensionData::fromJson(QJsonObject::fromVariantMap(picked.raw)), entry);
    }
};

TELVARION_TEST(DimensionQueriesTest)
#include "DimensionQueriesTest.moc"
