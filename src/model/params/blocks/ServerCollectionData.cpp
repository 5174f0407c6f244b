/*
 * Converts a collection's name, fields and filters between JSON and a struct, handing each filter
 * to CollectionFilter for its own part. Array order is kept in both directions.
 */
#include "ServerCollectionData.h"

namespace {
const QString FiltersKey = QStringLiteral("filters");
const QString FieldsKey = QStringLiteral("fields");
const QString NameKey = QStringLiteral("name");
}

ServerCollectionData::ServerCollectionData(const QList<CollectionFilter> &filters,
                                           const QStringList &fields, const QString &name)
    : filters(filters)
    , fields(fields)
    , name(name)
{
}

ServerCollectionData ServerCollectionData::fromJson(const QJsonObject &json)
{
    QStringList fields;
    const QJsonArray fieldArray = json.value(FieldsKey).toArray();
    // An entry that is not a text is added as an empty one: ["a", 5] gives "a" and "", so the
    // positions still match the server's array.
    for (const QJsonValue &field : fieldArray)
        fields.append(field.toString());

    return ServerCollectionData(collectionFiltersFromJson(json.value(FiltersKey).toArray()), fields,
                                json.value(NameKey).toString());
}

QJsonObject ServerCollectionData::toJson() const
{
    QJsonArray filterArray;
    for (const CollectionFilter &filter : filters)
        filterArray.append(filter.toJson());
    return QJsonObject{{NameKey, name},
                       {FieldsKey, QJsonArray::fromStringList(fields)},
                       {FiltersKey, filterArray}};
}

bool ServerCollectionData::operator==(const ServerCollectionData &other) const
{
    // The lists compare element by element, so the same filters or fields in another order make
    // the two collections unequal.
    return filters == other.filters && fields == other.fields && name == other.name;
}

QList<CollectionFilter> collectionFiltersFromJson(const QJsonArray &array)
{
    QList<CollectionFilter> filters;
    filters.reserve(array.size());
    // toObject() turns an element of another type into an empty object, so the result has as many
    // filters as the array has elements.
    for (const QJsonValue &element : array)
        filters.append(CollectionFilter::fromJson(element.toObject()));
    return filters;
}
