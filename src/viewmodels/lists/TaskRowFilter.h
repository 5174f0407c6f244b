#pragma once

#include <QDateTime>
#include <QList>
#include <QSharedPointer>
#include <QString>

class BaseFilterViewModel;
class BaseTaskListModel;
struct TaskItem;

/**
 * The search, kind, overdue and filter tests of the task filter page, asked of one task with the
 * values its list shows. The task proxies and the map markers test alike with it.
 */
class TaskRowFilter
{
public:
    TaskRowFilter(const QList<QSharedPointer<BaseFilterViewModel>> &filters, bool showExecuted, bool hideOverdue,
                  const QString &searchText, const QDateTime &now);

    /** The task as the list `model` shows it matches the search text and every set filter. */
    bool accepts(const BaseTaskListModel &model, const TaskItem &task) const;

    bool matchesSearch(const BaseTaskListModel &model, const TaskItem &task) const;
    bool matchesFilters(const BaseTaskListModel &model, const TaskItem &task) const;

private:
    bool matchesOverdue(qint64 planTime) const;
    bool matchesFilter(const BaseFilterViewModel &filter, const BaseTaskListModel &model, const TaskItem &task) const;
    bool matchesDateElement(const BaseFilterViewModel &filter, int element, qint64 seconds) const;

    QList<QSharedPointer<BaseFilterViewModel>> m_filters;
    bool m_showExecuted;
    bool m_hideOverdue;
    QString m_searchText;
    QDateTime m_now;
};
