/*
 * Converts one address part between JSON and a variant map with shared keys, leaving the nested
 * codes to ServerAddressCodesData. Reading never fails: a missing or mistyped value becomes an
 * empty text or 0.
 */
#include "model/address/ServerAddressObjectData.h"

namespace {
const QString aoGuidKey = QStringLiteral("aoGuid");
const QString aoIdKey = QStringLiteral("aoId");
const QString aoLevelKey = QStringLiteral("aoLevel");
const QString offNameKey = QStringLiteral("offName");
const QString shortNameKey = QStringLiteral("shortName");
const QString codesKey = QStringLiteral("codes");
} // namespace

ServerAddressObjectData ServerAddressObjectData::fromJson(const QJsonObject &json)
{
    ServerAddressObjectData part;
    part.aoGuid = json.value(aoGuidKey).toString();
    // An id that is missing or not a number becomes 0, which makes isPresent() false.
    part.aoId = json.value(aoIdKey).toInt(0);
    // A level sent as a JSON number would be read as empty, since toString() does not convert
    // numbers.
    part.aoLevel = json.value(aoLevelKey).toString();
    part.offName = json.value(offNameKey).toString();
    part.shortName = json.value(shortNameKey).toString();
    // Without a codes object an empty one is read, giving five zeros.
    part.codes = ServerAddressCodesData::fromJson(json.value(codesKey).toObject());
    return part;
}

QVariantMap ServerAddressObjectData::toVariantMap() const
{
    return QVariantMap{
        {aoGuidKey, aoGuid},
        {aoIdKey, aoId},
        {aoLevelKey, aoLevel},
        {offNameKey, offName},
        {shortNameKey, shortName},
        {codesKey, codes.toVariantMap()},
    };
}
