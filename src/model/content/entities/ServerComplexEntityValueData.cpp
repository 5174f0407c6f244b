/*
 * Reads a structured classifier value from JSON and writes it back. The nested "xsdData" is passed
 * on to its own type and may be absent, "data" is carried as a variant of whatever type arrived,
 * and the other fields are plain texts that read as empty when missing.
 */
#include "model/content/entities/ServerComplexEntityValueData.h"

namespace {
const QLatin1String guidKey("guid");
const QLatin1String nameKey("name");
const QLatin1String xsdDataKey("xsdData");
const QLatin1String dataKey("data");
const QLatin1String headerKey("header");
const QLatin1String shortHeaderKey("shortHeader");
const QLatin1String specialTypeIdKey("specialTypeId");
} // namespace

ServerComplexEntityValueData ServerComplexEntityValueData::fromJson(const QJsonObject &json)
{
    // Set only for a JSON object. Even {} counts as one and gives a present xsdData whose four
    // parts are empty.
    boost::optional<ServerComplexEntityValueXsdData> xsdData;
    const QJsonValue xsdValue = json.value(xsdDataKey);
    if (xsdValue.isObject())
        xsdData = ServerComplexEntityValueXsdData::fromJson(xsdValue.toObject());
    // A missing key and null both read as the invalid variant (toVariant would make null a nullptr).
    const QJsonValue dataValue = json.value(dataKey);
    // Keeps a single form for "no data", so values read from a missing key and from null compare
    // equal.
    const QVariant data = dataValue.isNull() || dataValue.isUndefined() ? QVariant() : dataValue.toVariant();
    return ServerComplexEntityValueData(json.value(guidKey).toString(), json.value(nameKey).toString(), xsdData,
                                        data, json.value(headerKey).toString(),
                                        json.value(shortHeaderKey).toString(),
                                        json.value(specialTypeIdKey).toString());
}

QJsonObject ServerComplexEntityValueData::toJson() const
{
    // An invalid variant becomes JSON null, so "data" is present in the result even if the server
    // left it out.
    QJsonObject json{
        {guidKey, guid},
        {nameKey, name},
        {dataKey, QJsonValue::fromVariant(data)},
        {headerKey, header},
        {shortHeaderKey, shortHeader},
        {specialTypeIdKey, specialTypeId},
    };
    // Without this test an absent part would be dereferenced; leaving the key out also makes
    // fromJson() read it as absent again.
    if (xsdData)
        json.insert(xsdDataKey, xsdData->toJson());
    return json;
}
