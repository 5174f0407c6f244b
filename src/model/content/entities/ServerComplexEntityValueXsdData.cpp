/*
 * Reads and writes the four classifier objects of a complex value, passing each one to
 * ServerComplexEntityObjectData under its own key.
 */
#include "model/content/entities/ServerComplexEntityValueXsdData.h"

namespace {
const QLatin1String objectKindKey("objectKind");
const QLatin1String objectRiskCategoryKey("objectRiskCategory");
const QLatin1String objectSubKindKey("objectSubKind");
const QLatin1String objectTypeKey("objectType");
} // namespace

ServerComplexEntityValueXsdData ServerComplexEntityValueXsdData::fromJson(const QJsonObject &json)
{
    // A key that is missing or holds no object is read as an empty object, so that part gets empty
    // texts and no subspecies list.
    const auto object = [&json](QLatin1String key) {
        return ServerComplexEntityObjectData::fromJson(json.value(key).toObject());
    };
    return ServerComplexEntityValueXsdData(object(objectKindKey), object(objectRiskCategoryKey),
                                           object(objectSubKindKey), object(objectTypeKey));
}

QJsonObject ServerComplexEntityValueXsdData::toJson() const
{
    // All four parts are written regardless: a missing "objectType" comes back as an object with
    // five empty texts, not as a missing key.
    return QJsonObject{
        {objectKindKey, objectKind.toJson()},
        {objectRiskCategoryKey, objectRiskCategory.toJson()},
        {objectSubKindKey, objectSubKind.toJson()},
        {objectTypeKey, objectType.toJson()},
    };
}
