/*
 * Feeds JSON text through fromJson() and toJson() and compares the outcome with the expected JSON,
 * so reading and writing are tested as a pair. The comparisons work on parsed objects, which makes
 * key order irrelevant but lets a missing or additional key fail. One slot goes the other way,
 * from a filled record to JSON and back. Together the rows fix which keys are written even when
 * empty, which are left out, and what becomes of members with the wrong type.
 */
#include "TestRegistry.h"

#include "model/content/entities/ServerComplexEntityValueData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
QJsonObject object(const QByteArray &json)
{
    // Parse errors are not reported here: malformed text gives an empty object, so a typo in a
    // row's input would silently test "{}" instead.
    return QJsonDocument::fromJson(json).object();
}
} // namespace

/** The complex value of an entity value: what its readers keep and what its writers leave out. */
class ComplexEntityValueTest : public QObject
{
    Q_OBJECT

private slots:
    void survivesWriteThenRead()
    {
        ServerComplexEntityObjectData kind(QStringLiteral("k1"), QStringLiteral("an"), QStringLiteral("c"),
                                           QStringLiteral("r1"), QStringLiteral("Kind"), boost::none);
        ServerComplexEntityObjectData withSubspecies = kind;
        // The second element is a default record, so the round trip also covers a list entry with
        // nothing filled in.
        withSubspecies.objectSubspecies = QList<ServerComplexEntityObjectSubspecies>{
            ServerComplexEntityObjectSubspecies(QStringLiteral("a"), QStringLiteral("r2"),
                                                QJsonArray{1, QJsonObject{{"level", "high"}}}, QStringLiteral("S")),
            ServerComplexEntityObjectSubspecies()};
        ServerComplexEntityObjectData emptySubspecies = kind;
        emptySubspecies.objectSubspecies = QList<ServerComplexEntityObjectSubspecies>();

        // The four parts carry different states of the subspecies list: absent, two elements,
        // present but empty, and a default record. The third argument is the one read back as
        // objectSubKind below.
        const ServerComplexEntityValueData value(
            QStringLiteral("guid-1"), QStringLiteral("Name"),
            ServerComplexEntityValueXsdData(kind, withSubspecies, emptySubspecies, ServerComplexEntityObjectData()),
            QVariantMap{{"list", QVariantList{1, "two", true}}, {"nested", QVariantMap{{"x", 2.5}}}},
            QStringLiteral("Header"), QStringLiteral("Short"), QStringLiteral("42"));

        const ServerComplexEntityValueData readBack = ServerComplexEntityValueData::fromJson(value.toJson());
        QCOMPARE(readBack, value);
        QCOMPARE(readBack.toJson(), value.toJson());
        // A present empty list stays present; an absent one stays absent.
        QVERIFY(readBack.xsdData->objectSubKind.objectSubspecies);
        // The check above leaves the slot when the list is absent, so this dereference is reached
        // only with a list present.
        QVERIFY(readBack.xsdData->objectSubKind.objectSubspecies->isEmpty());
        QVERIFY(!readBack.xsdData->objectKind.objectSubspecies);
    }

    void writtenKeys_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");

        // There is no objectSubspecies key here: a list that was absent on reading is left out on
        // writing, not written as null.
        const QByteArray emptyObject = R"({"_id":"","analogue":"","code":"","recordId":"","title":""})";
        const QByteArray base = R"("guid":"","name":"","header":"","shortHeader":"","specialTypeId":"")";

        // The two nested members differ when absent: "data" is still written, as null, while
        // "xsdData" disappears. A null, a string and a missing key all count as absent for
        // "xsdData".
        QTest::newRow("xsdData null") << QByteArray(R"({"xsdData":null})") << "{" + base + R"(,"data":null})";
        QTest::newRow("xsdData a string") << QByteArray(R"({"xsdData":"x"})") << "{" + base + R"(,"data":null})";
        QTest::newRow("xsdData missing") << QByteArray("{}") << "{" + base + R"(,"data":null})";
        // An empty object is not the same as an absent one: it creates the nested record, and its
        // four parts are then written out with empty texts.
        QTest::newRow("xsdData empty object")
            << QByteArray(R"({"xsdData":{}})")
            << "{" + base + R"(,"data":null,"xsdData":{"objectKind":)" + emptyObject + R"(,"objectRiskCategory":)"
                   + emptyObject + R"(,"objectSubKind":)" + emptyObject + R"(,"objectType":)" + emptyObject + "}}";
        QTest::newRow("data object kept") << QByteArray(R"({"data":{"a":[1,"b"]}})")
                                          << "{" + base + R"(,"data":{"a":[1,"b"]}})";
        QTest::newRow("data array kept") << QByteArray(R"({"data":[{"a":1},null]})")
                                         << "{" + base + R"(,"data":[{"a":1},null]})";
        // Numbers are not turned into text: 17 reads as an empty guid, not as "17".
        QTest::newRow("guid as number") << QByteArray(R"({"guid":17,"specialTypeId":5})")
                                        << "{" + base + R"(,"data":null})";
        QTest::newRow("unknown keys dropped") << QByteArray(R"({"extra":1,"name":"n"})")
                                              << QByteArray(R"({"guid":"","name":"n","header":"","shortHeader":"",)"
                                                            R"("specialTypeId":"","data":null})");
    }

    void writtenKeys()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        QCOMPARE(ServerComplexEntityValueData::fromJson(object(input)).toJson(), object(written));
    }

    void subspecies_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");

        const QByteArray fields = R"("_id":"","analogue":"","code":"","recordId":"","title":"")";
        QTest::newRow("empty array stays") << QByteArray(R"({"objectSubspecies":[]})")
                                           << "{" + fields + R"(,"objectSubspecies":[]})";
        QTest::newRow("null is absent") << QByteArray(R"({"objectSubspecies":null})") << "{" + fields + "}";
        QTest::newRow("string is absent") << QByteArray(R"({"objectSubspecies":"x"})") << "{" + fields + "}";
        // The 3 is not an object, yet it keeps its place as an empty record, so two elements in
        // give two elements out. Inside riskCategory the elements pass through unchanged,
        // including the bare 2.
        QTest::newRow("non-object element kept empty")
            << QByteArray(R"({"objectSubspecies":[3,{"title":"T","riskCategory":[{"a":1},2]}]})")
            << "{" + fields
                   + R"(,"objectSubspecies":[{"analogue":"","recordId":"","riskCategory":[],"title":""},)"
                     R"({"analogue":"","recordId":"","riskCategory":[{"a":1},2],"title":"T"}]})";
        // Unlike objectSubspecies, which is dropped when it holds a string, riskCategory is
        // written in each element and falls back to an empty array.
        QTest::newRow("riskCategory string becomes empty array")
            << QByteArray(R"({"objectSubspecies":[{"riskCategory":"high"}]})")
            << "{" + fields
                   + R"(,"objectSubspecies":[{"analogue":"","recordId":"","riskCategory":[],"title":""}]})";
    }

    void subspecies()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        QCOMPARE(ServerComplexEntityObjectData::fromJson(object(input)).toJson(), object(written));
    }

    void conditionPathsSeeTheNesting()
    {
        const QJsonObject json = ServerComplexEntityValueData::fromJson(
                                     object(R"({"xsdData":{"objectKind":{"title":"Warehouse"}}})"))
                                     .toJson();
        // Looking up a missing key gives an undefined value whose toObject() is empty, so a break
        // at any level of this path ends in an empty text and a failed comparison, not a crash.
        QCOMPARE(json.value("xsdData").toObject().value("objectKind").toObject().value("title").toString(),
                 QStringLiteral("Warehouse"));
    }
};

TELVARION_TEST(ComplexEntityValueTest)
#include "ComplexEntityValueTest.moc"
