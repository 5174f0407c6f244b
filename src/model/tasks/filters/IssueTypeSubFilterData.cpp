/*
 * Parses the id and excluded values of one issue type filter; the set merges repeats, so [3, 3,
 * "x"] becomes {3, 0}.
 */
#include "IssueTypeSubFilterData.h"

#include "common/constants/FilterKeys.h"

#include <QJsonArray>
#include <QJsonValue>

IssueTypeSubFilterData IssueTypeSubFilterData::fromJson(const QJsonObject &json)
{
    IssueTypeSubFilterData filter;
    const QJsonArray excluded = json.value(FilterKeys::excludeValues).toArray();
    for (const QJsonValue &value : excluded)
        filter.excludeValues.insert(value.toInt(0));
    filter.id = json.value(FilterKeys::id).toInt(0);
    return filter;
}
