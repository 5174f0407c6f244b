/*
 * Decides whether one task passes the task filter page, using the values that the given list model
 * shows for it. The search text is tested first, then the kind and overdue switches, then the
 * filters that are set: a task must pass all of these, but within one choice filter a single
 * matching element is enough. The object holds its own copy of the switches, the text and the
 * moment taken as now, so one instance judges all tasks against the same time.
 */
#include "TaskRowFilter.h"

#include "common/constants/TaskKinds.h"
#include "viewmodels/lists/BaseTaskListModel.h"
#include "viewmodels/lists/TasksFilterModel.h"
#include "viewmodels/lists/filters/SingleChoiceFilterViewModel.h"
#include "viewmodels/lists/filters/SliderFilterViewModel.h"

#include <QDebug>

namespace {
const QString kPeriodDateFormat = QStringLiteral("dd.MM.yyyy");
constexpr float kOverdueHours = 48;
} // namespace

TaskRowFilter::TaskRowFilter(const QList<QSharedPointer<BaseFilterViewModel>> &filters, bool showExecuted,
                             bool hideOverdue, const QString &searchText, const QDateTime &now)
    : m_filters(filters), m_showExecuted(showExecuted), m_hideOverdue(hideOverdue), m_searchText(searchText), m_now(now)
{
}

bool TaskRowFilter::accepts(const BaseTaskListModel &model, const TaskItem &task) const
{
    return matchesSearch(model, task) && matchesFilters(model, task);
}

// An empty text matches everything; otherwise one of the task's search texts has to contain it,
// regardless of case.
bool TaskRowFilter::matchesSearch(const BaseTaskListModel &model, const TaskItem &task) const
{
    if (m_searchText.isEmpty())
        return true;
    for (const QString &text : model.searchTexts(task)) {
        if (text.contains(m_searchText, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool TaskRowFilter::matchesFilters(const BaseTaskListModel &model, const TaskItem &task) const
{
    // The two kind tests split the list: executed tasks appear only with the switch on, while my
    // and in-progress tasks appear only with it off. Other kinds pass both.
    if (task.type == TaskListKinds::executed && !m_showExecuted)
        return false;
    if (m_showExecuted && (task.type == TaskListKinds::my || task.type == TaskListKinds::inProgress))
        return false;
    // The plan time matters only for open work; executed tasks are never judged overdue.
    if (!m_showExecuted && !matchesOverdue(task.planTime))
        return false;
    for (const auto &filter : m_filters) {
        if (filter->isSet() && !matchesFilter(*filter, model, task))
            return false;
    }
    return true;
}

bool TaskRowFilter::matchesOverdue(qint64 planTime) const
{
    // Without a plan time a task cannot be overdue, so it passes when overdue tasks are hidden and
    // fails when only they are wanted.
    if (planTime <= 0)
        return m_hideOverdue;
    const float hours = float(m_now.toSecsSinceEpoch() - planTime) / 3600;
    // Overdue begins after more than 48 hours: a plan time 49 hours back counts, one exactly 48
    // hours back does not.
    const bool overdue = hours > kOverdueHours;
    // The switch selects one side or the other: on, overdue tasks are dropped; off, only overdue
    // tasks remain.
    return m_hideOverdue ? !overdue : overdue;
}

bool TaskRowFilter::matchesFilter(const BaseFilterViewModel &filter, const BaseTaskListModel &model,
                                  const TaskItem &task) const
{
    const auto *selectable = qobject_cast<const SelectableFilterViewModel *>(&filter);
    switch (filter.filterId()) {
    case TasksFilterModel::PriorityId:
    case TasksFilterModel::StageId:
    case TasksFilterModel::StateId: {
        if (!selectable)
            return true;
        const int role = filter.filterId() == TasksFilterModel::PriorityId ? BaseTaskListModel::PriorityRole
            : filter.filterId() == TasksFilterModel::StateId               ? BaseTaskListModel::StatusRole
                                                                           : BaseTaskListModel::NameRole;
        const QVariant value = model.taskData(task, role);
        for (int element : selectable->selectedIndexes()) {
            // Priorities are compared by the number stored with the element, while stages and
            // states are compared by the text shown. Changing a title or its translation on one
            // side only would stop those filters from matching.
            const bool matches = filter.filterId() == TasksFilterModel::PriorityId
                ? value.toInt() == selectable->dataElement(element).toInt()
                : value.toString() == selectable->titleElement(element);
            if (matches)
                return true;
        }
        return false;
    }
    case TasksFilterModel::DistanceId: {
        const auto *slider = qobject_cast<const SliderFilterViewModel *>(&filter);
        const int distance = model.taskData(task, BaseTaskListModel::DistanceNumericRole).toInt();
        // A distance of 0 fails. toInt also gives 0 for a value that is not a number, so rows
        // without a usable distance are left out once this filter is set.
        return !slider || (distance != 0 && distance <= slider->currentValue());
    }
    case TasksFilterModel::ExecBeforeId:
    case TasksFilterModel::PlannedId:
    case TasksFilterModel::CompletedAtId: {
        if (!selectable)
            return true;
        const int role = filter.filterId() == TasksFilterModel::ExecBeforeId ? BaseTaskListModel::PlanTimeVksRole
            : filter.filterId() == TasksFilterModel::PlannedId               ? BaseTaskListModel::PlannedStartRole
                                                                             : BaseTaskListModel::CompletedAtRole;
        const qint64 seconds = model.taskData(task, role).toLongLong();
        for (int element : selectable->selectedIndexes()) {
            if (matchesDateElement(filter, element, seconds))
                return true;
        }
        return false;
    }
    // The sorting buttons sit in the same filter list and end up here: a chosen sort order must
    // not hide rows.
    default:
        return true;
    }
}

bool TaskRowFilter::matchesDateElement(const BaseFilterViewModel &filter, int element, qint64 seconds) const
{
    if (seconds <= 0)
        return false;
    const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds);
    // Counts calendar days, not spans of 24 hours: from 23:00 today to 01:00 tomorrow is 1, and an
    // earlier hour of today is 0.
    const qint64 daysAhead = m_now.date().daysTo(time.date());
    const int filterId = filter.filterId();
    // Packs filter and element into one number so that a single switch covers both; this stays
    // unambiguous while a filter has at most ten elements. The element numbers follow the order of
    // the titles in TasksFilterModel::resetFilterModels, so the two must change together.
    switch (filterId * 10 + element) {
    case TasksFilterModel::ExecBeforeId * 10 + 0:
    case TasksFilterModel::PlannedId * 10 + 0:
        return daysAhead == 0;
    case TasksFilterModel::ExecBeforeId * 10 + 1:
    case TasksFilterModel::PlannedId * 10 + 1:
        // Today and the next six days, seven in total; the longer choice below starts at day 7, so
        // the two do not overlap.
        return daysAhead >= 0 && daysAhead <= 6;
    case TasksFilterModel::ExecBeforeId * 10 + 2:
        return daysAhead >= 7;
    case TasksFilterModel::ExecBeforeId * 10 + 3:
    case TasksFilterModel::PlannedId * 10 + 2:
        return daysAhead < 0;
    case TasksFilterModel::CompletedAtId * 10 + 0:
        return daysAhead == 0;
    case TasksFilterModel::CompletedAtId * 10 + 1:
        // Completion lies in the past, so the sign is turned: a task completed three days ago has
        // daysAhead -3 and passes as 3. A completion date after today fails.
        return -daysAhead >= 0 && -daysAhead <= 6;
    case TasksFilterModel::CompletedAtId * 10 + 2:
        return -daysAhead >= 0 && -daysAhead <= 30;
    case TasksFilterModel::CompletedAtId * 10 + 3: {
        const auto *single = qobject_cast<const SingleChoiceFilterViewModel *>(&filter);
        if (!single)
            return false;
        // Both dates are required: an empty or differently formatted text gives an invalid QDate,
        // and the task is then rejected.
        const QDate from = QDate::fromString(single->fromDate(), kPeriodDateFormat);
        const QDate to = QDate::fromString(single->toDate(), kPeriodDateFormat);
        if (!from.isValid() || !to.isValid())
            return false;
        // The whole of the to-date counts: up to the midnight after it.
        return time >= from.startOfDay() && time < to.addDays(1).startOfDay();
    }
    default:
        qCritical() << "Become invalid filter value:" << filter.title();
        return false;
    }
}
