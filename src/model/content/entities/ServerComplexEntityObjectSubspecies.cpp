/*
 * Reads subspecies from JSON, singly or as a list, and writes them back one at a time. Nothing is
 * rejected: what is missing or of the wrong type becomes an empty field.
 */
#include "model/content/entities/ServerComplexEntityObjectSubspecies.h"

namespace {
const QLatin1String analogueKey("analogue");
const QLatin1String recordIdKey("recordId");
const QLatin1String riskCategoryKey("riskCategory");
const QLatin1String titleKey("title");
} // namespace

ServerComplexEntityObjectSubspecies ServerComplexEntityObjectSubspecies::fromJson(const QJsonObject &json)
{
    // A "riskCategory" that is missing or no array becomes an empty array, and toJson() then
    // writes it as [].
    return ServerComplexEntityObjectSubspecies(json.value(analogueKey).toString(),
                                               json.value(recordIdKey).toString(),
                                               json.value(riskCategoryKey).toArray(),
                                               json.value(titleKey).toString());
}

QList<ServerComplexEntityObjectSubspecies> ServerComplexEntityObjectSubspecies::listFromJson(const QJsonArray &array)
{
    // Order and count follow the array: [{"title": "A"}, 5] gives two entries, the second with all
    // fields empty.
    QList<ServerComplexEntityObjectSubspecies> list;
    list.reserve(array.size());
    for (const QJsonValue &element : array)
        list.append(fromJson(element.toObject()));
    return list;
}

QJsonObject ServerComplexEntityObjectSubspecies::toJson() const
{
    // All four keys are written each time, so unlike the optional parts of the enclosing types, an
    // absent field cannot be told from an empty one afterwards.
    return QJsonObject{
        {analogueKey, analogue},
        {recordIdKey, recordId},
        {riskCategoryKey, riskCategory},
        {titleKey, title},
    };
}
