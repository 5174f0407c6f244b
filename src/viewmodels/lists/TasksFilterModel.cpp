/*
 * The proxy that sorts and filters the main task list, and the owner of the filter objects shown
 * on the filter page. resetFilterModels builds unselected filters to suit the executed switch and
 * the list type, restoreFilters fills them from FiltersInteractor, and acceptFilters applies the
 * selection and saves it. Rows are judged by TaskRowFilter and ordered by the role from
 * sortChoice, both of which the marker proxy shares. Changing a switch stores it but neither
 * rebuilds the filters nor tests the rows again, so those calls have to follow.
 */
#include "TasksFilterModel.h"

#include "interactors/filters/FiltersInteractor.h"
#include "viewmodels/lists/BaseTaskListModel.h"
#include "viewmodels/lists/TaskRowFilter.h"
#include "viewmodels/lists/filters/MultiChoiceFilterViewModel.h"
#include "viewmodels/lists/filters/SingleChoiceButtonsFilterViewModel.h"
#include "viewmodels/lists/filters/SingleChoiceFilterViewModel.h"
#include "viewmodels/lists/filters/SliderFilterViewModel.h"

#include <QDebug>

namespace {
// Turns selected positions into the numbers stored with the elements, the form in which filters
// marked byData are saved.
QList<int> selectedData(const SelectableFilterViewModel &filter)
{
    QList<int> values;
    for (int index : filter.selectedIndexes())
        values.append(filter.dataElement(index).toInt());
    return values;
}

void logInvalidFilter(const BaseFilterViewModel &filter)
{
    qCritical() << "Become invalid type with filter:" << filter.title();
}

/** Where a choice filter's selection is kept: its selected indexes, or the `data` of its selected elements. */
struct StoredList
{
    // True keeps the elements' own numbers, which stay right if the elements are reordered; false
    // keeps positions, which depend on the order of the titles.
    bool byData;
    QList<int> (FiltersInteractor::*get)() const;
    void (FiltersInteractor::*set)(const QList<int> &);
};

// One table serves both restoreFilters and saveFilters, so a filter is read back in the form it
// was written. Sorting, distance and completion period are absent because they need more than a
// list of numbers, and are handled in the switches of those two methods.
const QHash<int, StoredList> &storedLists()
{
    static const QHash<int, StoredList> lists = {
        {TasksFilterModel::PriorityId,
         {true, &FiltersInteractor::getPriorityFilter, &FiltersInteractor::setPriorityFilter}},
        {TasksFilterModel::StageId, {true, &FiltersInteractor::getStageFilter, &FiltersInteractor::setStageFilter}},
        {TasksFilterModel::ExecBeforeId,
         {false, &FiltersInteractor::getExecBeforeFilter, &FiltersInteractor::setExecBeforeFilter}},
        {TasksFilterModel::PlannedId,
         {false, &FiltersInteractor::getPlannedFilter, &FiltersInteractor::setPlannedFilter}},
        {TasksFilterModel::StateId, {false, &FiltersInteractor::getStateFilter, &FiltersInteractor::setStateFilter}},
    };
    return lists;
}
} // namespace

TasksFilterModel::TasksFilterModel(BaseTaskListModel *sourceModel,
                                   ProgressTasksListInteractor *progressTasksListInteractor,
                                   FiltersInteractor *filtersInteractor, GeoManager *geoManager, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_sourceModel(sourceModel)
    , m_progressTasksListInteractor(progressTasksListInteractor)
    , m_filtersInteractor(filtersInteractor)
    , m_geoManager(geoManager)
    , m_showExecuted(filtersInteractor->showExecuted())
    , m_hideOverdue(filtersInteractor->hideOverdue())
{
    // Handed out by getFilterModel: known by name to the meta-object before the first call from QML.
    qRegisterMetaType<BaseFilterViewModel *>();
    // Resets and layout changes of the proxy both reach listeners as filtersAccepted, including
    // the layoutChanged that setSortType emits itself.
    connect(this, &QAbstractItemModel::modelReset, this, &TasksFilterModel::filtersAccepted);
    connect(this, &QAbstractItemModel::layoutChanged, this, &TasksFilterModel::filtersAccepted);
    setSourceModel(sourceModel);
    setDynamicSortFilter(true);
    // Needs m_showExecuted and m_sourceModel, which are already set, as they decide which filters
    // exist. restoreFilters comes after it because it only fills filters already in the list.
    resetFilterModels();
    restoreFilters();
}

TasksFilterModel::~TasksFilterModel() = default;

void TasksFilterModel::resetFilterModels()
{
    // Reporting a count of 0 first lets views let go of the old filters before the new ones are
    // announced. Holders of a shared pointer, such as the marker proxy, keep the old objects until
    // they copy the list again.
    if (!m_filterModels.isEmpty()) {
        m_filterModels.clear();
        emit filtersModelsCountChanged(0);
    }

    QList<FilterButtonItem> buttons;
    // The position of a title is the index that sortChoice switches on: 0 is the date, 1 the
    // priority, 2 the plan date and 3 the distance. Executed tasks offer only index 0, which then
    // means the completion date.
    const QStringList buttonTitles = m_showExecuted
        ? QStringList{tr("Дате завершения")}
        : QStringList{tr("Дате добавления"), tr("Важности"), tr("Плановой дате"), distanceLabel()};
    for (const QString &title : buttonTitles)
        buttons.append({title, SingleChoiceButtonsFilterViewModel::Unselected});
    m_filterModels.append(QSharedPointer<SingleChoiceButtonsFilterViewModel>::create(
        m_geoManager, SortingId, tr("Сортировать по:"), buttons));
    m_filterModels.append(
        QSharedPointer<SliderFilterViewModel>::create(m_geoManager, DistanceId, tr("Расстояние до точки"), 0));

    if (!m_showExecuted) {
        // TaskRowFilter tests these choices by position, so reordering the titles changes what a
        // choice selects, and also what a stored index means.
        m_filterModels.append(QSharedPointer<SingleChoiceFilterViewModel>::create(
            ExecBeforeId, tr("Выполнить до"),
            SelectableFilterItem::fromTitles(
                {tr("Сегодня"), tr("В течение недели"), tr("Больше недели"), tr("Просрочено")}),
            false));
        m_filterModels.append(QSharedPointer<SingleChoiceFilterViewModel>::create(
            PlannedId, tr("Запланировано"),
            SelectableFilterItem::fromTitles({tr("На сегодня"), tr("На неделю"), tr("Не запланированные")}), false));
        // The state filter exists only for the user's own tasks, so the filters have to be rebuilt
        // after the list type changes.
        if (m_sourceModel && m_sourceModel->activeTaskType() == BaseTaskListModel::MyTasks) {
            m_filterModels.append(QSharedPointer<MultiChoiceFilterViewModel>::create(
                StateId, tr("Состояние задания"),
                SelectableFilterItem::fromTitles({tr("К выполнению"), tr("В процессе"), tr("Выполнено")})));
        }
    } else {
        m_filterModels.append(QSharedPointer<SingleChoiceFilterViewModel>::create(
            CompletedAtId, tr("Период завершения"),
            SelectableFilterItem::fromTitles({tr("За сегодня"), tr("За неделю"), tr("За месяц"), tr("Задать период")}),
            false));
    }
    emit filtersModelsCountChanged(m_filterModels.size());
}

// Fresh filters start unselected, so the stored selection is put back right away; choices not yet
// accepted are lost.
void TasksFilterModel::initFilterModels()
{
    resetFilterModels();
    restoreFilters();
}

BaseFilterViewModel *TasksFilterModel::getFilterModel(int pos)
{
    return BaseFilterViewModel::forQml(m_filterModels, pos);
}

void TasksFilterModel::acceptFilters()
{
    // Sorting and filtering come before the signal, so listeners find the rows in their final
    // state. They may hear filtersAccepted twice, as a chosen sort order already triggers it
    // through layoutChanged.
    setSortType();
    invalidateFilter();
    saveFilters();
    emit filtersAccepted();
}

void TasksFilterModel::setTaskFilter(const QString &newTaskFilter)
{
    // Goes first because it clears m_searchText; storing the text earlier would lose it. Through
    // acceptFilters it also saves the current filter selection.
    updateSourceModel(m_sourceModel, false);
    m_searchText = newTaskFilter;
    invalidateFilter();
    emit filtersAccepted();
}

void TasksFilterModel::setSortType()
{
    const SortChoice choice = sortChoice(m_filterModels, m_showExecuted);
    setSortRole(choice.role);
    sort(0, choice.order);
    if (choice.chosen)
        emit layoutChanged();
}

// Works only on its arguments, so the marker proxy can derive the same order from the same
// buttons. With the third button ascending it returns PlanTimeVksRole, ascending, chosen; without
// a selection it returns the name, ascending, not chosen.
TasksFilterModel::SortChoice TasksFilterModel::sortChoice(const QList<QSharedPointer<BaseFilterViewModel>> &filters,
                                                          bool showExecuted)
{
    SingleChoiceButtonsFilterViewModel *buttons = nullptr;
    for (const auto &filter : filters) {
        if (filter->filterId() == SortingId) {
            buttons = qobject_cast<SingleChoiceButtonsFilterViewModel *>(filter.data());
            break;
        }
    }
    // chosen is false here, which keeps setSortType from emitting layoutChanged for the default
    // order.
    if (!buttons || !buttons->isSet())
        return {BaseTaskListModel::NameRole, Qt::AscendingOrder, false};
    const int index = buttons->selectedIndex();
    int role = BaseTaskListModel::NameRole;
    switch (index) {
    case 0:
        role = showExecuted ? BaseTaskListModel::CompletedAtRole : BaseTaskListModel::CreationAndStartRole;
        break;
    case 1:
        role = BaseTaskListModel::PriorityRole;
        break;
    case 2:
        role = BaseTaskListModel::PlanTimeVksRole;
        break;
    case 3:
        role = BaseTaskListModel::DistanceNumericRole;
        break;
    default:
        break;
    }
    // Any state other than ASC sorts descending.
    const bool ascending = buttons->buttonState(index) == SingleChoiceButtonsFilterViewModel::ASC;
    const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    return {role, order, true};
}

QString TasksFilterModel::distanceLabel() const
{
    return tr("Удаленности");
}

// Stored at once, without waiting for acceptFilters. The filter list still suits the old value
// until initFilterModels or resetFilterModels runs.
void TasksFilterModel::setShowExecuted(bool isExecuted)
{
    m_showExecuted = isExecuted;
    m_filtersInteractor->setShowExecuted(isExecuted);
    emit showExecutedChanged();
}

void TasksFilterModel::setHideOverdue(bool hideOverdue)
{
    m_hideOverdue = hideOverdue;
    m_filtersInteractor->setHideOverdue(hideOverdue);
    emit hideOverdueChanged();
}

void TasksFilterModel::updateSourceModel(BaseTaskListModel *model, bool resetSorting)
{
    // A search text belongs to the list it was typed for, so a change of source drops it.
    m_searchText.clear();
    m_sourceModel = model;
    // Resets the proxy, even for the model it already shows.
    setSourceModel(model);
    if (resetSorting)
        setSortType();
    acceptFilters();
}

// Restores only the members and filter objects: nothing is written to FiltersInteractor, so the
// stored selection stays and a later restoreFilters would bring it back. The rows are not tested
// again here either.
void TasksFilterModel::resetToDefaults()
{
    m_searchText.clear();
    // Set before the rebuild, which chooses the filters by this switch.
    m_showExecuted = false;
    m_hideOverdue = true;
    resetFilterModels();
    emit showExecutedChanged();
    emit hideOverdueChanged();
}

void TasksFilterModel::restoreFilters()
{
    m_showExecuted = m_filtersInteractor->showExecuted();
    for (const auto &filter : qAsConst(m_filterModels)) {
        auto *selectable = qobject_cast<SelectableFilterViewModel *>(filter.data());
        auto *multi = qobject_cast<MultiChoiceFilterViewModel *>(filter.data());
        auto *single = qobject_cast<SingleChoiceFilterViewModel *>(filter.data());
        auto *buttons = qobject_cast<SingleChoiceButtonsFilterViewModel *>(filter.data());
        auto *slider = qobject_cast<SliderFilterViewModel *>(filter.data());
        const auto stored = storedLists().constFind(filter->filterId());
        // Values kept by data can only be put back through a multi-choice filter; a filter of
        // another type falls through to the switch and is logged.
        if (stored != storedLists().constEnd() && selectable && (multi || !stored->byData)) {
            // Each single-choice call replaces the one before: the last stored index wins.
            for (int value : (m_filtersInteractor->*stored->get)()) {
                if (stored->byData)
                    multi->setIsSelectedByData(QVariant(value), true);
                else
                    selectable->setIsSelected(value, true);
            }
            continue;
        }
        // In this switch, continue means the filter was restored, while break leads to the error
        // log after it. A new filter id needs its own case or an entry in storedLists.
        switch (filter->filterId()) {
        case SortingId:
            if (!buttons)
                break;
            {
                const QPair<int, int> sorting = m_filtersInteractor->getSorting();
                buttons->setButtonState(sorting.first,
                                        SingleChoiceButtonsFilterViewModel::ButtonStates(sorting.second));
            }
            // Applied at once so the rows take the stored order without waiting for acceptFilters.
            setSortType();
            continue;
        case DistanceId:
            if (!slider)
                break;
            slider->setCurrentPosition(m_filtersInteractor->getDistanceFilter());
            continue;
        case CompletedAtId: {
            if (!single)
                break;
            const QPair<QString, QString> dates = m_filtersInteractor->getCompletedAtDates();
            // The period is filled in before the choice is selected, so an index that refers to it
            // finds its dates. One date is enough to restore the pair, though TaskRowFilter needs
            // both to match anything.
            if (!dates.first.isEmpty() || !dates.second.isEmpty()) {
                single->updatePeriodTitle(dates.first, dates.second);
                single->setDatesForFilter(dates.first, dates.second);
            }
            for (int index : m_filtersInteractor->getCompletedAtFilter())
                single->setIsSelected(index, true);
            continue;
        }
        default:
            break;
        }
        logInvalidFilter(*filter);
    }
}

// Writes only the filters now in the list. While open tasks are shown there is no completion
// filter, so its stored selection remains for the next time executed tasks are shown. The overdue
// switch is not written here because its setter has already stored it.
void TasksFilterModel::saveFilters()
{
    m_filtersInteractor->setShowExecuted(m_showExecuted);
    for (const auto &filter : qAsConst(m_filterModels)) {
        auto *selectable = qobject_cast<SelectableFilterViewModel *>(filter.data());
        auto *single = qobject_cast<SingleChoiceFilterViewModel *>(filter.data());
        auto *buttons = qobject_cast<SingleChoiceButtonsFilterViewModel *>(filter.data());
        auto *slider = qobject_cast<SliderFilterViewModel *>(filter.data());
        const auto stored = storedLists().constFind(filter->filterId());
        if (stored != storedLists().constEnd() && selectable) {
            (m_filtersInteractor->*stored->set)(stored->byData ? selectedData(*selectable)
                                                               : selectable->selectedIndexes());
            continue;
        }
        switch (filter->filterId()) {
        case SortingId:
            if (!buttons)
                break;
            {
                const int index = buttons->selectedIndex();
                // With no button selected there is no state to ask for, so index -1 is stored with
                // a state of 0.
                m_filtersInteractor->setSorting(index, index == -1 ? 0 : int(buttons->buttonState(index)));
            }
            continue;
        case DistanceId:
            if (!slider)
                break;
            // The slider's position is stored, matching setCurrentPosition in restoreFilters; the
            // row test uses currentValue instead.
            m_filtersInteractor->setDistanceFilter(slider->currentPosition());
            continue;
        case CompletedAtId:
            if (!single)
                break;
            m_filtersInteractor->setCompletedAtFilter(single->selectedIndexes());
            // The dates go along with the selected index, since the index of the period choice
            // says nothing about its bounds.
            m_filtersInteractor->setCompletedAtDates(single->fromDate(), single->toDate());
            continue;
        default:
            break;
        }
        logInvalidFilter(*filter);
    }
}

bool TasksFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // Reads the task straight from the source model; rows below the top level and rows without a
    // task are rejected.
    const TaskItem *task = m_sourceModel && !sourceParent.isValid() ? m_sourceModel->taskAt(sourceRow) : nullptr;
    if (!task)
        return false;
    // The clock is read for each row, so the date tests follow the time of filtering, not the time
    // the filters were set.
    return TaskRowFilter(m_filterModels, m_showExecuted, m_hideOverdue, m_searchText, m_clock())
        .accepts(*m_sourceModel, *task);
}

bool TasksFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Only this role holds a pair; the other roles are left to the standard comparison.
    if (sortRole() != BaseTaskListModel::CreationAndStartRole)
        return QSortFilterProxyModel::lessThan(left, right);
    return creationAndStartLess(left, right);
}

bool TasksFilterModel::creationAndStartLess(const QModelIndex &left, const QModelIndex &right)
{
    // The pair (creation time, start time), compared in that order.
    const QVariantList leftPair = left.data(BaseTaskListModel::CreationAndStartRole).toList();
    const QVariantList rightPair = right.data(BaseTaskListModel::CreationAndStartRole).toList();
    for (int i = 0; i < 2; ++i) {
        // A missing entry reads as 0, so a row without times sorts before rows with positive ones.
        // For (100, 5) and (100, 9) the first values tie and the second decides: the left row is
        // less.
        const qint64 leftValue = leftPair.value(i).toLongLong();
        const qint64 rightValue = rightPair.value(i).toLongLong();
        if (leftValue != rightValue)
            return leftValue < rightValue;
    }
    // Equal pairs are not less than one another, as sorting requires a strict order.
    return false;
}
