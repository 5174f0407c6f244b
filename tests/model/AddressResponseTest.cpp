/*
 * Checks how replies of the address search become address records and how a record becomes the map
 * that is sent. The helpers turn literal JSON into an object and a map into compact bytes, so both
 * directions can be compared with text. Reading is lenient, as a value of the wrong type becomes
 * an empty one, while writing tells empty from filled: empty texts go out as null and parts
 * without an id are left out.
 */
#include "TestRegistry.h"

#include "model/address/ServerAddressResponse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Malformed text gives an empty object and no error, so a slip in a literal shows up as missing
// fields.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// As the REST client sends a map.
QByteArray wire(const QVariantMap &map)
{
    return QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact);
}

} // namespace

/** Parsed addresses of the address search: reading, reading back from the kept JSON, and the map sent. */
class AddressResponseTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTheReplyArray()
    {
        // The second element is a number, not an object. It still takes its place in the list, as
        // an address whose source is "{}".
        const QVector<ServerAddressResponse> addresses =
            ServerAddressResponse::listFromJson(object(R"({"magic_array_key": [{"city": "", "x": 1}, 3]})"));
        QCOMPARE(addresses.size(), 2);
        QCOMPARE(addresses.at(1).sourceJson, QStringLiteral("{}"));
        // The kept source is compact and retains keys the record does not know, such as x.
        QCOMPARE(addresses.at(0).sourceJson, QStringLiteral(R"({"city":"","x":1})"));

        const ServerAddressResponse again = ServerAddressResponse::fromJson(object(addresses.at(0).sourceJson.toUtf8()));
        QCOMPARE(again, addresses.at(0));

        const QVariantMap map = addresses.at(0).toVariantMap();
        QVERIFY(map.contains(QStringLiteral("city")));
        // The key is present but its QVariant is invalid, which JSON writes as null.
        QVERIFY(!map.value(QStringLiteral("city")).isValid());
        QCOMPARE(map.value(QStringLiteral("parts")).toMap(), QVariantMap());

        QVERIFY(ServerAddressResponse::listFromJson(QJsonObject()).isEmpty());
    }

    void readsTextsAndParts()
    {
        // Mixes right and wrong types: the number 5 as a street gives an empty text, the text "5"
        // as an id gives 0, and 1.5 gives 0 too, as it is not a whole number.
        const ServerAddressResponse address = ServerAddressResponse::fromJson(object(R"({
            "full_address": "г. Москва, ул. Тверская, д. 1", "city": "Москва", "street": 5,
            "parts": {"city": {"aoGuid": "g-1", "aoId": 77, "aoLevel": 4, "offName": "Москва",
                               "codes": {"cityCode": 12, "areaCode": "3"}},
                      "street": {"aoId": "5"}, "region": {"aoId": 1.5}}})"));
        QCOMPARE(address.fullAddress, QStringLiteral("г. Москва, ул. Тверская, д. 1"));
        QCOMPARE(address.city, QStringLiteral("Москва"));
        QVERIFY(address.street.isEmpty());
        QCOMPARE(address.parts.city.aoGuid, QStringLiteral("g-1"));
        QCOMPARE(address.parts.city.aoId, 77);
        QVERIFY(address.parts.city.aoLevel.isEmpty());
        QCOMPARE(address.parts.city.codes.cityCode, 12);
        QCOMPARE(address.parts.city.codes.areaCode, 0);
        QCOMPARE(address.parts.street.aoId, 0);
        QCOMPARE(address.parts.region.aoId, 0);
    }

    void writesPresentPartsOnly()
    {
        ServerAddressResponse address;
        address.city = QStringLiteral("Москва");
        address.parts.city.aoId = 5;
        address.parts.street.offName = QStringLiteral("Тверская"); // no id: not present
        // Only city appears under parts, because its aoId is 5. Within it empty texts stay "" and
        // codes is {}, unlike the top-level texts, which become null.
        QCOMPARE(wire(address.toVariantMap()),
                 QByteArray(R"({"apartment":null,"autonomous_okrug":null,"building":null,"city":"Москва",)"
                            R"("district":null,"full_address":null,"locality":null,)"
                            R"("parts":{"city":{"aoGuid":"","aoId":5,"aoLevel":"","codes":{},"offName":"","shortName":""}},)"
                            R"("region":null,"street":null,"unrecognized_part":null})"));

        ServerAddressCodesData codes;
        // Only the code that was set is written; the codes left at zero get no key.
        codes.planCode = 4;
        QCOMPARE(codes.toVariantMap(), (QVariantMap{{QStringLiteral("planCode"), 4}}));
    }
};

TELVARION_TEST(AddressResponseTest)
#include "AddressResponseTest.moc"
