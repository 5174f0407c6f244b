/*
 * Reads a classifier object from the server's JSON and writes it back, leaving the nested
 * subspecies to their own type in both directions. Both ways use the same key constants, so a
 * renamed key changes reading and writing together.
 */
#include "model/content/entities/ServerComplexEntityObjectData.h"

#include <QJsonArray>

namespace {
const QLatin1String idKey("_id");
const QLatin1String analogueKey("analogue");
const QLatin1String codeKey("code");
const QLatin1String recordIdKey("recordId");
const QLatin1String titleKey("title");
const QLatin1String objectSubspeciesKey("objectSubspecies");
} // namespace

ServerComplexEntityObjectData ServerComplexEntityObjectData::fromJson(const QJsonObject &json)
{
    // Stays unset when the key is missing, null or no array. An empty array gives a present, empty
    // list, which toJson() writes back as [].
    boost::optional<QList<ServerComplexEntityObjectSubspecies>> subspecies;
    const QJsonValue subspeciesValue = json.value(objectSubspeciesKey);
    if (subspeciesValue.isArray())
        subspecies = ServerComplexEntityObjectSubspecies::listFromJson(subspeciesValue.toArray());
    // A text that is missing or of another JSON type reads as empty: a "code" sent as the number
    // 12 is lost, not converted.
    return ServerComplexEntityObjectData(json.value(idKey).toString(), json.value(analogueKey).toString(),
                                         json.value(codeKey).toString(), json.value(recordIdKey).toString(),
                                         json.value(titleKey).toString(), subspecies);
}

QJsonObject ServerComplexEntityObjectData::toJson() const
{
    // These five keys are written even when empty, so a text the server left out goes back as "".
    QJsonObject json{
        {idKey, id},
        {analogueKey, analogue},
        {codeKey, code},
        {recordIdKey, recordId},
        {titleKey, title},
    };
    // Tests whether the list is present, not whether it has elements; testing for elements would
    // drop an empty array the server sent.
    if (objectSubspecies) {
        QJsonArray array;
        for (const ServerComplexEntityObjectSubspecies &subspecies : *objectSubspecies)
            array.append(subspecies.toJson());
        json.insert(objectSubspeciesKey, array);
    }
    return json;
}
