/*
 * Assembles the request body from three lists: the filters, the issue-type entries and the
 * actuality codes.
 */
#include "OutgoingTaskFilters.h"

#include "common/constants/FilterKeys.h"

#include <QVariantList>

#include <utility>

namespace {
const QString actualitiesKey = QStringLiteral("actualities");
} // namespace

OutgoingTaskFilters::OutgoingTaskFilters(Filters &&filters,
                                         const QVector<IssueTypeOutgoingFilter> &issueTypeFilters,
                                         const QList<int> &actualities)
    : m_filters(std::move(filters)), m_issueTypeFilters(issueTypeFilters),
      m_actualities(actualities)
{
    // Leaves the caller's vector empty by an explicit step, as the header promises.
    filters.clear();
}

QVariantMap OutgoingTaskFilters::toVariantMap() const
{
    QVariantList filterMaps;
    // The call goes through the base pointer to the override, so list and distance filters write
    // their own keys here. A null pointer is skipped and leaves no gap in the list.
    for (const std::unique_ptr<OutgoingFilter> &filter : m_filters) {
        if (filter)
            filterMaps.append(filter->toVariantMap());
    }
    QVariantList issueTypeMaps;
    for (const IssueTypeOutgoingFilter &entry : m_issueTypeFilters)
        issueTypeMaps.append(entry.toVariantMap());
    QVariantList actualities;
    for (int code : m_actualities)
        actualities.append(code);

    QVariantMap map;
    map.insert(FilterKeys::filters, filterMaps);
    map.insert(FilterKeys::issueTypeFilters, issueTypeMaps);
    map.insert(actualitiesKey, actualities);
    return map;
}
