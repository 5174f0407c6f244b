/*
 * Checks how entities and their values are read from JSON, above all which JSON type each member
 * accepts and what a wrong one turns into. The first tests read a whole entity with its value
 * list; the later ones read single values, where the id keeps the type it was sent with and the
 * value member is either a text or a complex object. Tables hold raw JSON fragments that the tests
 * paste into an object before parsing. No state is shared between tests.
 */
#include "TestRegistry.h"

#include "model/reply/ServerEntityData.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Malformed text gives an empty object without an error. Two tests join JSON from fragments, and a
// bad fragment would look there like a missing key.
QJsonObject parseObject(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}
} // namespace

// Entities and their values as the execution reply sends them.
class EntityReplyTest : public QObject
{
    Q_OBJECT

private slots:
    void entityReadsItsValues()
    {
        const ServerEntityData entity = ServerEntityData::fromJson(parseObject(
            R"({"id": 8, "entity_name": "Виды нарушений", "executionId": 900, "entity_values": [)"
            R"({"uid": 1, "id": 17, "name": "Первое", "entityId": 8, "entityName": "Виды нарушений", "position": 2,)"
            R"( "isChecked": true, "executionId": 900, "code": "V1", "value": "v-1"}, 4]})"));
        QCOMPARE(entity.id, 8);
        QCOMPARE(entity.entityName, QStringLiteral("Виды нарушений"));
        QCOMPARE(entity.executionId, 900);
        QCOMPARE(entity.values.size(), 2);

        const ServerEntityValueData &value = entity.values.at(0);
        QCOMPARE(value.uid, 1);
        QCOMPARE(value.id, QVariant(17));
        QCOMPARE(value.name, QStringLiteral("Первое"));
        QCOMPARE(value.entityId, 8);
        QCOMPARE(value.entityName, QStringLiteral("Виды нарушений"));
        QCOMPARE(value.position, 2);
        QVERIFY(value.isChecked);
        QCOMPARE(value.executionId, 900);
        QCOMPARE(value.code, QStringLiteral("V1"));
        QCOMPARE(value.value, QStringLiteral("v-1"));
        QVERIFY(!value.complexValue);

        // A number in the list still yields a value, every member at its default.
        const ServerEntityValueData &fromNumber = entity.values.at(1);
        QCOMPARE(fromNumber.uid, 0);
        QVERIFY(fromNumber.name.isEmpty());
        QVERIFY(!fromNumber.complexValue);
    }

    void entityWithoutValuesHasNone()
    {
        QVERIFY(ServerEntityData::fromJson(parseObject(R"({"id": 1})")).values.isEmpty());
        // An object in place of the array is not taken as a single value; the list stays empty.
        QVERIFY(ServerEntityData::fromJson(parseObject(R"({"entity_values": {"id": 1}})")).values.isEmpty());
    }

    void valueIdKeepsItsJsonType_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("whole number as int") << QByteArray("17") << QVariant(17);
        QTest::newRow("text stays text") << QByteArray(R"("17")") << QVariant(QStringLiteral("17"));
        // A number that is not whole gives 0, not 2, just as QJsonValue::toInt falls back to its
        // default instead of rounding.
        QTest::newRow("fraction gives int 0") << QByteArray("2.5") << QVariant(0);
        QTest::newRow("boolean as variant") << QByteArray("true") << QVariant(true);
    }

    void valueIdKeepsItsJsonType()
    {
        QFETCH(QByteArray, id);
        QFETCH(QVariant, expected);
        // The fragment goes in unquoted, so a text id has to bring its own quotes, as the "17" row
        // does.
        const QVariant read = ServerEntityValueData::fromJson(parseObject(R"({"id": )" + id + "}")).id;
        // QVariant comparison may convert between types, so int 17 could equal the text "17".
        // Comparing the type first keeps the two apart.
        QCOMPARE(read.userType(), expected.userType());
        QCOMPARE(read, expected);
    }

    void valueIdMissingIsInvalid()
    {
        // A missing id stays an invalid QVariant, which differs from the int 0 that a fraction
        // gives.
        QVERIFY(!ServerEntityValueData::fromJson(QJsonObject()).id.isValid());
    }

    // An object fills complexValue and leaves the text empty; a text does the reverse. Numbers,
    // arrays and null fill neither, so 5 does not become "5" here, unlike the entries of a
    // component's code.
    void complexValueOnlyForAnObject_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("complex");

        QTest::newRow("object") << QByteArray(R"({"guid": "g-1", "name": "Объект"})") << QString() << true;
        QTest::newRow("text") << QByteArray(R"("plain")") << QStringLiteral("plain") << false;
        QTest::newRow("empty text") << QByteArray(R"("")") << QString() << false;
        QTest::newRow("number") << QByteArray("5") << QString() << false;
        QTest::newRow("array") << QByteArray("[1]") << QString() << false;
        QTest::newRow("null") << QByteArray("null") << QString() << false;
    }

    void complexValueOnlyForAnObject()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        QFETCH(bool, complex);

        const ServerEntityValueData read = ServerEntityValueData::fromJson(parseObject(R"({"value": )" + value + "}"));
        QCOMPARE(read.value, text);
        QCOMPARE(bool(read.complexValue), complex);
        // complexValue may be dereferenced only when set, which the comparison above has just
        // established for these rows.
        if (complex) {
            const QJsonObject object = parseObject(value);
            QCOMPARE(*read.complexValue, ServerComplexEntityValueData::fromJson(object));
            QCOMPARE(read.complexValue->guid, QStringLiteral("g-1"));
        }
    }

    // Snake_case names are ignored by the value reader. Each value sent here differs from its
    // default, so a reader that accepted such a key would fail.
    void valueKeysAreCamelCase()
    {
        const ServerEntityValueData value = ServerEntityValueData::fromJson(
            parseObject(R"({"entity_id": 8, "entity_name": "E", "is_checked": true, "execution_id": 9})"));
        QCOMPARE(value.entityId, 0);
        QVERIFY(value.entityName.isEmpty());
        QVERIFY(!value.isChecked);
        QCOMPARE(value.executionId, 0);
    }
};

TELVARION_TEST(EntityReplyTest)
#include "EntityReplyTest.moc"
