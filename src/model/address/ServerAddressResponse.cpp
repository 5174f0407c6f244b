/*
 * Reads addresses from JSON into records and writes them back as variant maps, driven by one table
 * that ties a key to a text member and a part member. A reply goes through listFromJson and
 * listFromJsonArray to fromJson, which fills texts and parts in a single pass and keeps the source
 * JSON beside them. Writing and both comparisons walk the same table, so a new row takes effect in
 * all of them at once.
 */
#include "model/address/ServerAddressResponse.h"

#include <QJsonDocument>

#include <utility>
#include <vector>

namespace {

const QString partsKey = QStringLiteral("parts");
// A reply that was a top-level array sits under this key of an object, which is where listFromJson
// looks for it.
const QString replyArrayKey = QStringLiteral("magic_array_key");

// The same ten names serve the address texts and the parts, so one table maps both.
using TextMember = QString ServerAddressResponse::*;
using PartMember = ServerAddressObjectData ServerAddressResponse::Parts::*;

// One row of the table: the member pointers name no record yet and are applied to one with .* or
// ->*.
struct AddressField
{
    QString key;
    TextMember text;
    PartMember part;
};

const std::vector<AddressField> &addressFields()
{
    // Built on the first call and shared afterwards. An address text or part without a row here is
    // neither filled by fromJson nor written nor compared on its own.
    static const std::vector<AddressField> fields = {
        {QStringLiteral("apartment"), &ServerAddressResponse::apartment, &ServerAddressResponse::Parts::apartment},
        {QStringLiteral("autonomous_okrug"), &ServerAddressResponse::autonomousOkrug,
         &ServerAddressResponse::Parts::autonomousOkrug},
        {QStringLiteral("building"), &ServerAddressResponse::building, &ServerAddressResponse::Parts::building},
        {QStringLiteral("city"), &ServerAddressResponse::city, &ServerAddressResponse::Parts::city},
        {QStringLiteral("district"), &ServerAddressResponse::district, &ServerAddressResponse::Parts::district},
        {QStringLiteral("full_address"), &ServerAddressResponse::fullAddress,
         &ServerAddressResponse::Parts::fullAddress},
        {QStringLiteral("locality"), &ServerAddressResponse::locality, &ServerAddressResponse::Parts::locality},
        {QStringLiteral("region"), &ServerAddressResponse::region, &ServerAddressResponse::Parts::region},
        {QStringLiteral("street"), &ServerAddressResponse::street, &ServerAddressResponse::Parts::street},
        {QStringLiteral("unrecognized_part"), &ServerAddressResponse::unrecognizedPart,
         &ServerAddressResponse::Parts::unrecognizedPart},
    };
    return fields;
}

} // namespace

bool ServerAddressResponse::Parts::operator==(const Parts &other) const
{
    for (const AddressField &field : addressFields()) {
        if (this->*field.part != other.*field.part)
            return false;
    }
    return true;
}

ServerAddressResponse ServerAddressResponse::fromJson(const QJsonObject &json)
{
    ServerAddressResponse address;
    // QJsonObject keeps its keys sorted, so the same members sent in another order give the same
    // text.
    address.sourceJson = QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
    const QJsonObject parts = json.value(partsKey).toObject();
    for (const AddressField &field : addressFields()) {
        // A missing key or a value that is not a string gives an empty text, so the two cases
        // cannot be told apart afterwards except through sourceJson.
        address.*field.text = json.value(field.key).toString();
        address.parts.*field.part = ServerAddressObjectData::fromJson(parts.value(field.key).toObject());
    }
    return address;
}

QVector<ServerAddressResponse> ServerAddressResponse::listFromJsonArray(const QJsonArray &array)
{
    QVector<ServerAddressResponse> addresses;
    addresses.reserve(array.size());
    for (const QJsonValue &element : array)
        addresses.append(fromJson(element.toObject()));
    return addresses;
}

QVector<ServerAddressResponse> ServerAddressResponse::listFromJson(const QJsonObject &reply)
{
    // Without the key, or with something other than an array under it, the result is an empty
    // list.
    return listFromJsonArray(reply.value(replyArrayKey).toArray());
}

QVariantMap ServerAddressResponse::toVariantMap() const
{
    QVariantMap map;
    QVariantMap partsMap;
    for (const AddressField &field : addressFields()) {
        const QString &text = this->*field.text;
        map.insert(field.key, text.isEmpty() ? QVariant() : QVariant(text));
        const ServerAddressObjectData &part = parts.*field.part;
        if (part.isPresent())
            partsMap.insert(field.key, part.toVariantMap());
    }
    // Written even when no part is present: a record with only city set to "Omsk" gives that text,
    // nine null texts and an empty "parts" map.
    map.insert(partsKey, partsMap);
    return map;
}

bool ServerAddressResponse::operator==(const ServerAddressResponse &other) const
{
    for (const AddressField &field : addressFields()) {
        if (this->*field.text != other.*field.text)
            return false;
    }
    // Comparing the sources too makes records differ when only a key outside the table has another
    // value.
    return parts == other.parts && sourceJson == other.sourceJson;
}
