/*
 * Tests reading and writing of collection settings and their filters as JSON. Literal JSON text is
 * parsed into an object, passed to fromJson, and then either the fields are checked or toJson is
 * compared with the expected object. Together the cases fix which keys may be absent, how mistyped
 * elements are handled and that a full round trip loses nothing. Each test builds its own data, so
 * they are independent.
 */
#include "TestRegistry.h"

#include "model/params/blocks/ServerCollectionData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
QJsonObject parse(const QByteArray &text)
{
    // Text that is malformed or not an object gives an empty object without an error, so a typo in
    // a literal looks like missing keys.
    return QJsonDocument::fromJson(text).object();
}
}

class CollectionSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this table with the test of the same name without _data, and QFETCH looks up
    // the columns by name and exact type.
    void filterReadsCollectionValueOnlyFromAnObject_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("questionComponentId");
        QTest::addColumn<QString>("collectionField");

        QTest::newRow("missing") << QByteArray(R"({"field":"a"})") << false << 0 << QString();
        QTest::newRow("null") << QByteArray(R"({"collection_value":null})") << false << 0 << QString();
        QTest::newRow("number") << QByteArray(R"({"collection_value":5})") << false << 0 << QString();
        // An empty object still counts as present and gives the defaults 0 and empty text;
        // absence, null and a number leave the value unset.
        QTest::newRow("empty object") << QByteArray(R"({"collection_value":{}})") << true << 0 << QString();
        QTest::newRow("full") << QByteArray(R"({"collection_value":{"question_component_id":12,"collection_field":"code"}})")
                              << true << 12 << QStringLiteral("code");
    }

    void filterReadsCollectionValueOnlyFromAnObject()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, present);
        QFETCH(int, questionComponentId);
        QFETCH(QString, collectionField);

        const CollectionFilter filter = CollectionFilter::fromJson(parse(json));
        QCOMPARE(bool(filter.collectionValue), present);
        // The optional may be read only when it is set, so the last two columns play no part in
        // the rows marked false.
        if (present) {
            QCOMPARE(filter.collectionValue->questionComponentId, questionComponentId);
            QCOMPARE(filter.collectionValue->collectionField, collectionField);
        }
    }

    void filterKeepsValueAsSentAndWritesItBack()
    {
        const CollectionFilter filter = CollectionFilter::fromJson(
            parse(R"({"field":"region","operator":"in","value":[1,2]})"));
        QCOMPARE(filter.field, QStringLiteral("region"));
        QCOMPARE(filter.filterOperator, QStringLiteral("in"));
        QCOMPARE(filter.value.type(), QVariant::List);
        QCOMPARE(filter.value.toList().size(), 2);

        // An unset collection value leaves out its key altogether instead of writing null.
        // QJsonObject keeps keys sorted, so the expected list is alphabetical whatever the order
        // of insertion.
        const QJsonObject written = filter.toJson();
        QCOMPARE(written.value("value").toArray(), (QJsonArray{1, 2}));
        QVERIFY(!written.contains("collection_value"));
        QCOMPARE(written.keys(), (QStringList{"field", "operator", "value"}));
    }

    void filterWithoutValueHasAnInvalidVariant()
    {
        // An invalid variant marks a value that was not sent, which sets it apart from real values
        // such as 0 or empty text.
        QVERIFY(!CollectionFilter::fromJson(QJsonObject()).value.isValid());
    }

    void filterWritesCollectionValueAsNestedObject()
    {
        const CollectionFilter filter(QStringLiteral("code"), QStringLiteral("eq"), QVariant(),
                                      CollectionValue(12, QStringLiteral("code")));
        const QJsonObject nested = filter.toJson().value("collection_value").toObject();
        QCOMPARE(nested, (QJsonObject{{"question_component_id", 12}, {"collection_field", "code"}}));
    }

    void emptySettingsWriteAllThreeKeys()
    {
        const ServerCollectionData settings = ServerCollectionData::fromJson(QJsonObject());
        QCOMPARE(settings, ServerCollectionData());
        // Empty lists and an empty name are written out, not skipped, unlike a filter's unset
        // collection value.
        QCOMPARE(settings.toJson(), parse(R"({"fields":[],"filters":[],"name":""})"));
    }

    void readsFieldsAndFiltersElementByElement()
    {
        const ServerCollectionData settings = ServerCollectionData::fromJson(parse(
            R"({"name":"okved","fields":["code",5,"name"],
                "filters":[1,{"field":"region","operator":"eq","value":77}]})"));
        QCOMPARE(settings.name, QStringLiteral("okved"));
        // A mistyped element keeps its place: 5 becomes empty text and the list stays three long.
        // Likewise the filter 1 becomes a default filter at index 0, so the real one remains at
        // index 1.
        QCOMPARE(settings.fields, (QStringList{"code", QString(), "name"}));
        QCOMPARE(settings.filters.size(), 2);
        QCOMPARE(settings.filters.at(0), CollectionFilter());
        QCOMPARE(settings.filters.at(1).field, QStringLiteral("region"));
        QCOMPARE(settings.filters.at(1).value.toInt(), 77);
    }

    void settingsSurviveWriteThenRead()
    {
        // The filter values cover a number, a list and an object with a fraction, as each has to
        // pass through a QVariant and come back the same. The top-level keys are all given because
        // writing adds them anyway, and a missing one would break the comparison.
        const QJsonObject original = parse(
            R"({"name":"okved","fields":["code","title"],
                "filters":[{"field":"region","operator":"eq","value":77},
                           {"field":"parent","operator":"in","value":["a","b"],
                            "collection_value":{"question_component_id":12,"collection_field":"code"}},
                           {"field":"x","operator":"eq","value":{"k":1.5}}]})");
        const ServerCollectionData settings = ServerCollectionData::fromJson(original);
        const QJsonObject written = settings.toJson();
        QCOMPARE(written, original);
        // Reading the written form again also checks the settings' own equality, not just the
        // JSON.
        QCOMPARE(ServerCollectionData::fromJson(written), settings);
    }
};

TELVARION_TEST(CollectionSettingsTest)
#include "CollectionSettingsTest.moc"
