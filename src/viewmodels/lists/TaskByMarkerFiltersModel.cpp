/*
 * A sorting and filtering proxy that shows either the tasks of one map marker or that marker's
 * activities, with m_sourceKind telling which. It builds no filters of its own: it takes the
 * filter objects, switches and clock of the main TasksFilterModel, and adds a separate search
 * text. updateSourceModel switches to tasks and applies sorting and filters; resetActivitiesModel
 * switches to activities, which pass unfiltered. Both clear the search text, so a new text has to
 * be set after the switch.
 */
#include "TaskByMarkerFiltersModel.h"

#include "viewmodels/lists/TaskRowFilter.h"
#include "viewmodels/lists/TasksFilterModel.h"
#include "viewmodels/lists/filters/BaseFilterViewModel.h"

#include <QDebug>

TaskByMarkerFiltersModel::TaskByMarkerFiltersModel(BaseTaskListModel *taskListByMarkerModel,
                                                   TasksFilterModel *tasksFilterModel,
                                                   ProgressTasksListInteractor *progressTasksListInteractor,
                                                   FiltersInteractor *filtersInteractor, GeoManager *geoManager,
                                                   QAbstractItemModel *activityListByMarkerModel, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_sourceModel(taskListByMarkerModel)
    , m_progressTasksListInteractor(progressTasksListInteractor)
    , m_filtersInteractor(filtersInteractor)
    , m_tasksFilterModel(tasksFilterModel)
    , m_geoManager(geoManager)
    , m_activityListModel(activityListByMarkerModel)
    , m_filterModels(tasksFilterModel->filterModels())
{
    qRegisterMetaType<BaseFilterViewModel *>();
    // A reset or layout change of the proxy is passed on as filtersAccepted, so listeners need
    // only that signal to learn that the rows changed. The layoutChanged emitted by setSortType
    // arrives there too.
    connect(this, &QAbstractItemModel::modelReset, this, &TaskByMarkerFiltersModel::filtersAccepted);
    connect(this, &QAbstractItemModel::layoutChanged, this, &TaskByMarkerFiltersModel::filtersAccepted);
    setSourceModel(taskListByMarkerModel);
    setDynamicSortFilter(true);
    resetFilterModels();
    resetFilterModels();
}

TaskByMarkerFiltersModel::~TaskByMarkerFiltersModel() = default;

// Copies the list of shared pointers, so filters which the main model has since dropped stay alive
// here until the next call.
void TaskByMarkerFiltersModel::resetFilterModels()
{
    // The main list's objects: whatever it built last is what this proxy filters by.
    m_filterModels = m_tasksFilterModel->filterModels();
}

void TaskByMarkerFiltersModel::initFilterModels()
{
    resetFilterModels();
    resetFilterModels();
}

BaseFilterViewModel *TaskByMarkerFiltersModel::getFilterModel(int pos)
{
    return BaseFilterViewModel::forQml(m_filterModels, pos);
}

void TaskByMarkerFiltersModel::acceptFilters()
{
    setSortType();
    invalidateFilter();
    emit filtersAccepted();
}

void TaskByMarkerFiltersModel::setTaskFilter(const QString &newTaskFilter)
{
    // Has to come before the text is stored, because updateSourceModel clears m_searchText. It
    // also brings the proxy back to tasks if the activities were shown.
    updateSourceModel(m_sourceModel, false);
    m_searchText = newTaskFilter;
    invalidateFilter();
    emit searchFilterChanged();
}

void TaskByMarkerFiltersModel::setSortType()
{
    // The main model may have rebuilt its filters since the last copy; sorting by the old objects
    // would use a selection the user no longer sees.
    resetFilterModels();
    const TasksFilterModel::SortChoice choice = TasksFilterModel::sortChoice(m_filterModels, showExecuted());
    setSortRole(choice.role);
    sort(0, choice.order);
    // Emitted only when a sort button is chosen, not for the default order by name.
    if (choice.chosen)
        emit layoutChanged();
}

QString TaskByMarkerFiltersModel::distanceLabel() const
{
    return tr("Удаленности");
}

void TaskByMarkerFiltersModel::resetActivitiesModel()
{
    if (!m_activityListModel) {
        qWarning() << "No marker activity list to show";
        return;
    }
    // Set before the source changes, so that filterAcceptsRow already lets the activity rows
    // through when the proxy asks about them.
    m_sourceKind = MarkerActivities;
    m_searchText.clear();
    resetFilterModels();
    // Resets the proxy; the activities keep their own order.
    setSourceModel(m_activityListModel);
    emit searchFiltersAccepted();
}

void TaskByMarkerFiltersModel::updateSourceModel(BaseTaskListModel *model, bool resetSorting)
{
    // The kind and m_sourceModel are both in place before setSourceModel, since filterAcceptsRow
    // reads them to look up the task of a row.
    m_sourceKind = MarkerTasks;
    m_searchText.clear();
    resetFilterModels();
    m_sourceModel = model;
    // Resets the proxy, even for the model it already shows.
    setSourceModel(model);
    if (resetSorting)
        setSortType();
    acceptFilters();
}

// Returns the main model's present list rather than the copy in m_filterModels, so the row tests
// follow a rebuild at once.
QList<QSharedPointer<BaseFilterViewModel>> TaskByMarkerFiltersModel::filterModels() const
{
    return m_tasksFilterModel->filterModels();
}

bool TaskByMarkerFiltersModel::showExecuted() const
{
    return m_tasksFilterModel->showExecuted();
}

bool TaskByMarkerFiltersModel::hideOverdue() const
{
    return m_tasksFilterModel->hideOverdue();
}

BaseTaskListModel::TaskListType TaskByMarkerFiltersModel::activeTaskType() const
{
    return m_sourceModel ? m_sourceModel->activeTaskType() : BaseTaskListModel::MyTasks;
}

QDateTime TaskByMarkerFiltersModel::currentTime() const
{
    return m_tasksFilterModel->currentTime();
}

bool TaskByMarkerFiltersModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_sourceKind != MarkerTasks)
        return true;
    // Only top-level rows stand for tasks; a row with a parent, or one without a task, is
    // rejected.
    const TaskItem *task = m_sourceModel && !sourceParent.isValid() ? m_sourceModel->taskAt(sourceRow) : nullptr;
    if (!task)
        return false;
    return TaskRowFilter(filterModels(), showExecuted(), hideOverdue(), m_searchText, currentTime())
        .accepts(*m_sourceModel, *task);
}

bool TaskByMarkerFiltersModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // The sort role set for the tasks remains while activities are shown, so the kind is tested
    // too; the pair comparison is meant for task rows only.
    if (m_sourceKind == MarkerTasks && sortRole() == BaseTaskListModel::CreationAndStartRole)
        return TasksFilterModel::creationAndStartLess(left, right);
    return QSortFilterProxyModel::lessThan(left, right);
}
