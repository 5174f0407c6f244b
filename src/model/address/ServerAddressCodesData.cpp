/*
 * Reads five integer codes from JSON and writes them to a map under the same keys. Zero stands for
 * "no code" in both directions: a missing code is read as 0, and a 0 is not written.
 */
#include "model/address/ServerAddressCodesData.h"

namespace {
const QString areaCodeKey = QStringLiteral("areaCode");
const QString cityCodeKey = QStringLiteral("cityCode");
const QString placeCodeKey = QStringLiteral("placeCode");
const QString planCodeKey = QStringLiteral("planCode");
const QString streetCodeKey = QStringLiteral("streetCode");

// For areaCode 77 and cityCode 0 the map gets areaCode alone; with all codes 0 it stays empty.
void insertUnlessZero(QVariantMap &map, const QString &key, int value)
{
    if (value != 0)
        map.insert(key, value);
}
} // namespace

ServerAddressCodesData ServerAddressCodesData::fromJson(const QJsonObject &json)
{
    ServerAddressCodesData codes;
    // The fallback 0 also covers a value of another type: the text "77" is read as 0, not 77.
    codes.areaCode = json.value(areaCodeKey).toInt(0);
    codes.cityCode = json.value(cityCodeKey).toInt(0);
    codes.placeCode = json.value(placeCodeKey).toInt(0);
    codes.planCode = json.value(planCodeKey).toInt(0);
    codes.streetCode = json.value(streetCodeKey).toInt(0);
    return codes;
}

QVariantMap ServerAddressCodesData::toVariantMap() const
{
    QVariantMap map;
    insertUnlessZero(map, areaCodeKey, areaCode);
    insertUnlessZero(map, cityCodeKey, cityCode);
    insertUnlessZero(map, placeCodeKey, placeCode);
    insertUnlessZero(map, planCodeKey, planCode);
    insertUnlessZero(map, streetCodeKey, streetCode);
    return map;
}
