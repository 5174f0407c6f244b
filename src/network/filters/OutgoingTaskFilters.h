#pragma once

#include "network/filters/IssueTypeOutgoingFilter.h"
#include "network/filters/OutgoingFilter.h"

#include <QList>
#include <QVariantMap>
#include <QVector>

#include <memory>
#include <vector>

/**
 * The filter set sent as the body of the task-list request. It owns its filters and is never
 * copied: its builder hands it on by reference and destroys it when the call returns.
 */
class OutgoingTaskFilters
{
public:
    using Filters = std::vector<std::unique_ptr<OutgoingFilter>>;

    OutgoingTaskFilters() = default;
    /** Takes over the filters (the given vector is left empty) and copies the other lists. */
    OutgoingTaskFilters(Filters &&filters, const QVector<IssueTypeOutgoingFilter> &issueTypeFilters,
                        const QList<int> &actualities);

    OutgoingTaskFilters(const OutgoingTaskFilters &) = delete;
    OutgoingTaskFilters &operator=(const OutgoingTaskFilters &) = delete;
    OutgoingTaskFilters(OutgoingTaskFilters &&) = default;
    OutgoingTaskFilters &operator=(OutgoingTaskFilters &&) = default;

    /** Every key is written, empty lists included. */
    QVariantMap toVariantMap() const;

    const Filters &filters() const { return m_filters; }
    QVector<IssueTypeOutgoingFilter> issueTypeFilters() const { return m_issueTypeFilters; }
    QList<int> actualities() const { return m_actualities; }

private:
    Filters m_filters;
    QVector<IssueTypeOutgoingFilter> m_issueTypeFilters;
    QList<int> m_actualities;
};
