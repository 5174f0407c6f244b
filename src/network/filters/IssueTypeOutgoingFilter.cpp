/*
 * Turns one issue-type entry into a request map, with the maps of its filters as a list under the
 * filters key.
 */
#include "IssueTypeOutgoingFilter.h"

#include "common/constants/FilterKeys.h"

#include <QVariantList>

QVariantMap IssueTypeOutgoingFilter::toVariantMap() const
{
    QVariantList filterMaps;
    for (const OutgoingFilter &filter : filters)
        filterMaps.append(filter.toVariantMap());
    QVariantMap map;
    map.insert(FilterKeys::filters, filterMaps);
    map.insert(FilterKeys::id, id);
    map.insert(FilterKeys::name, name);
    return map;
}
