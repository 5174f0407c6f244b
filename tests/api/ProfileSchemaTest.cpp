/*
 * Checks how a JSON reply that describes profile fields turns into a ProfileSchema, going through
 * replyObject, ProfileSchemaResponse::fromJson and toProfileSchema. The expected results demand
 * exact JSON types: a value of the wrong type counts as absent and is not converted. A list
 * element that is not an object still takes its place, as a default field.
 */
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/account/ProfileSchemaResponse.h"

#include <QTest>

// Lets QVariant carry the type, which addColumn, newRow and QTEST need; the macro has to stand at
// global scope before its first use.
Q_DECLARE_METATYPE(ProfileSchemaField)

class ProfileSchemaTest : public QObject
{
    Q_OBJECT

private slots:
    void fieldKeepsTheServerTypes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ProfileSchemaField>("expected");

        QTest::newRow("full") << QByteArray(R"({"name":"snils","type":"string","title":"SNILS","default":"-",)"
                                            R"("required":true,"readOnly":"true"})")
                              << ProfileSchemaField(QStringLiteral("snils"), QStringLiteral("string"),
                                                    QStringLiteral("SNILS"), QStringLiteral("-"), true,
                                                    QStringLiteral("true"));
        // In this row and the next two, a single key has the wrong type, and the field must equal
        // a default-constructed one.
        QTest::newRow("read-only as flag") << QByteArray(R"({"readOnly":true})") << ProfileSchemaField();
        QTest::newRow("required as text") << QByteArray(R"({"required":"true"})") << ProfileSchemaField();
        QTest::newRow("default as number") << QByteArray(R"({"default":5})") << ProfileSchemaField();
    }

    void fieldKeepsTheServerTypes()
    {
        QFETCH(QByteArray, json);
        const ProfileSchema schema =
            toProfileSchema(ProfileSchemaResponse::fromJson(replyObject(R"({"fields":[)" + json + "]}")));
        // A failed QCOMPARE leaves the slot, so first() is not reached with an empty list.
        QCOMPARE(schema.fields.size(), 1);
        QTEST(schema.fields.first(), "expected");
    }

    void everyElementKeepsItsPlace()
    {
        // The stray 5 becomes a default field at index 1, which keeps "b" at index 2.
        const ProfileSchema schema = toProfileSchema(
            ProfileSchemaResponse::fromJson(replyObject(R"({"fields":[{"name":"a"},5,{"name":"b"}]})")));
        QCOMPARE(schema.fields,
                 (QList<ProfileSchemaField>{ProfileSchemaField(QStringLiteral("a"), {}, {}, {}, false, {}),
                                            ProfileSchemaField(),
                                            ProfileSchemaField(QStringLiteral("b"), {}, {}, {}, false, {})}));
    }

    void noFieldsGiveEmptySchema()
    {
        QCOMPARE(toProfileSchema(ProfileSchemaResponse::fromJson(replyObject(R"({"fields":[]})"))), ProfileSchema());
        QCOMPARE(toProfileSchema(ProfileSchemaResponse::fromJson(replyObject(R"({"fields":{}})"))), ProfileSchema());
        QCOMPARE(toProfileSchema(ProfileSchemaResponse::fromJson(QJsonObject())), ProfileSchema());
    }
};

TELVARION_TEST(ProfileSchemaTest)
#include "ProfileSchemaTest.moc"
