/*
 * Splits one dimensions query in two: search and paging go into one map, filters and fields into
 * the other.
 */
#include "DimensionsRequest.h"

#include <QVariantList>

QVariantMap DimensionsRequest::toVariantMap() const
{
    return {{QStringLiteral("collection_name"), collectionName},
            {QStringLiteral("search"), search},
            {QStringLiteral("page"), page}};
}

QVariantMap DimensionsRequest::filtersToVariantMap() const
{
    QVariantList filterMaps;
    filterMaps.reserve(filters.size());
    for (const DimensionFilter &filter : filters)
        filterMaps.append(filter.toVariantMap());

    // Each name is wrapped in a variant of its own; with no fields the list stays empty but is
    // still sent.
    QVariantList fieldNames;
    fieldNames.reserve(fields.size());
    for (const QString &field : fields)
        fieldNames.append(field);

    return {{QStringLiteral("filters"), filterMaps}, {QStringLiteral("fields"), fieldNames}};
}
