/*
 * Turns the JSON of entity values into records and compares them. The list reader passes its
 * elements one by one to the single-value reader, which has to settle two fields whose JSON type
 * varies: the id and the value. The other fields fall back to 0, false or an empty text when
 * absent or of another type.
 */
#include "ServerEntityValueData.h"

ServerEntityValueData::ServerEntityValueData(int uid, const QVariant &id, const QString &name, int entityId,
                                             const QString &entityName, int position, bool isChecked,
                                             int executionId, const QString &code, const QString &value,
                                             const boost::optional<ServerComplexEntityValueData> &complexValue)
    : uid(uid)
    , id(id)
    , name(name)
    , entityId(entityId)
    , entityName(entityName)
    , position(position)
    , isChecked(isChecked)
    , executionId(executionId)
    , code(code)
    , value(value)
    , complexValue(complexValue)
{
}

ServerEntityValueData ServerEntityValueData::fromJson(const QJsonObject &json)
{
    const QJsonValue idValue = json.value(QLatin1String("id"));
    // A fractional number is no id: it reads as 0, while a text id is kept as text.
    const QVariant id = idValue.isDouble() ? QVariant(idValue.toInt(0)) : idValue.toVariant();

    // The same key carries two shapes. Text "A" gives value "A" and no complex value; an object
    // gives an empty value and a filled complexValue, because toString() yields an empty text for
    // anything but a string.
    const QJsonValue valueValue = json.value(QLatin1String("value"));
    const QString value = valueValue.toString();
    boost::optional<ServerComplexEntityValueData> complexValue;
    if (value.isEmpty() && valueValue.isObject())
        complexValue = ServerComplexEntityValueData::fromJson(valueValue.toObject());

    return ServerEntityValueData(json.value(QLatin1String("uid")).toInt(0), id,
                                 json.value(QLatin1String("name")).toString(),
                                 json.value(QLatin1String("entityId")).toInt(0),
                                 json.value(QLatin1String("entityName")).toString(),
                                 json.value(QLatin1String("position")).toInt(0),
                                 json.value(QLatin1String("isChecked")).toBool(false),
                                 json.value(QLatin1String("executionId")).toInt(0),
                                 json.value(QLatin1String("code")).toString(), value, complexValue);
}

// Keeps order and length: an element that is no object is read as an empty object and still takes
// a place in the list.
QList<ServerEntityValueData> entityValuesFromJson(const QJsonArray &array)
{
    QList<ServerEntityValueData> values;
    values.reserve(array.size());
    for (const QJsonValue &element : array)
        values.append(ServerEntityValueData::fromJson(element.toObject()));
    return values;
}

// An unset complexValue equals another unset one but differs from a set one, even if that holds
// only defaults.
bool ServerEntityValueData::operator==(const ServerEntityValueData &other) const
{
    return uid == other.uid && id == other.id && name == other.name && entityId == other.entityId && entityName == other.entityName && position == other.position && isChecked == other.isChecked && executionId == other.executionId && code == other.code && value == other.value && complexValue == other.complexValue;
}
