/*
 * Parses one issue type together with its nested filters; absent or wrongly typed fields fall back
 * to 0, an empty text or an empty list.
 */
#include "IssueTypeFilterData.h"

#include "common/constants/FilterKeys.h"

#include <QJsonArray>
#include <QJsonValue>

IssueTypeFilterData IssueTypeFilterData::fromJson(const QJsonObject &json)
{
    IssueTypeFilterData issueType;
    issueType.id = json.value(FilterKeys::id).toInt(0);
    issueType.name = json.value(FilterKeys::name).toString();
    issueType.position = json.value(FilterKeys::position).toInt(0);

    const QJsonArray filters = json.value(FilterKeys::filters).toArray();
    issueType.filters.reserve(filters.size());
    // An element that is not an object still adds an entry, with id 0 and no exclusions.
    for (const QJsonValue &filter : filters)
        issueType.filters.append(IssueTypeSubFilterData::fromJson(filter.toObject()));
    return issueType;
}
