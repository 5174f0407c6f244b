/*
 * Converts address settings between JSON and a plain struct; absent keys read as an empty list,
 * false and an empty text, and toJson writes all three keys back.
 */
#include "AddressParams.h"

#include <QJsonArray>

namespace {
const QString EnabledFieldsKey = QStringLiteral("enabled_fields");
const QString SearchByComponentsKey = QStringLiteral("search_by_components");
const QString FillTypeKey = QStringLiteral("fill_type");
}

AddressParams AddressParams::fromJson(const QJsonObject &json)
{
    QStringList fields;
    // toArray() gives an empty array when the value is missing or of another type, so the loop
    // then adds nothing.
    const QJsonArray array = json.value(EnabledFieldsKey).toArray();
    for (const QJsonValue &field : array)
        fields.append(field.toString());
    return AddressParams(fields, json.value(SearchByComponentsKey).toBool(),
                         json.value(FillTypeKey).toString());
}

QJsonObject AddressParams::toJson() const
{
    return QJsonObject{{EnabledFieldsKey, QJsonArray::fromStringList(enabledFields)},
                       {SearchByComponentsKey, searchByComponents},
                       {FillTypeKey, fillType}};
}
