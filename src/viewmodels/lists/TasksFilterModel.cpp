#include "TasksFilterModel.h"

#include "app/constants/TaskKinds.h"
#include "interactors/filters/FiltersInteractor.h"
#include "viewmodels/lists/BaseTaskListModel.h"
#include "viewmodels/lists/filters/MultiChoiceFilterViewModel.h"
#include "viewmodels/lists/filters/SingleChoiceButtonsFilterViewModel.h"
#include "viewmodels/lists/filters/SingleChoiceFilterViewModel.h"
#include "viewmodels/lists/filters/SliderFilterViewModel.h"

#include <QDebug>

namespace {
const QString kPeriodDateFormat = QStringLiteral("dd.MM.yyyy");
constexpr float kOverdueHours = 48;

QList<SelectableFilterItem> elements(const QStringList &titles)
{
    QList<SelectableFilterItem> items;
    for (const QString &title : titles)
        items.append(SelectableFilterItem(title));
    return items;
}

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
    bool byData;
    QList<int> (FiltersInteractor::*get)() const;
    void (FiltersInteractor::*set)(const QList<int> &);
};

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
    connect(this, &QAbstractItemModel::modelReset, this, &TasksFilterModel::filtersAccepted);
    connect(this, &QAbstractItemModel::layoutChanged, this, &TasksFilterModel::filtersAccepted);
    setSourceModel(sourceModel);
    setDynamicSortFilter(true);
    resetFilterModels();
    restoreFilters();
}

TasksFilterModel::~TasksFilterModel() = default;

void TasksFilterModel::resetFilterModels()
{
    if (!m_filterModels.isEmpty()) {
        m_filterModels.clear();
        emit filtersModelsCountChanged(0);
    }

    QList<FilterButtonItem> buttons;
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
        m_filterModels.append(QSharedPointer<SingleChoiceFilterViewModel>::create(
            ExecBeforeId, tr("Выполнить до"),
            elements({tr("Сегодня"), tr("В течение недели"), tr("Больше недели"), tr("Просрочено")}), false));
        m_filterModels.append(QSharedPointer<SingleChoiceFilterViewModel>::create(
            PlannedId, tr("Запланировано"), elements({tr("На сегодня"), tr("На неделю"), tr("Не запланированные")}),
            false));
        if (m_sourceModel && m_sourceModel->activeTaskType() == BaseTaskListModel::MyTasks) {
            m_filterModels.append(QSharedPointer<MultiChoiceFilterViewModel>::create(
                StateId, tr("Состояние задания"), elements({tr("К выполнению"), tr("В процессе"), tr("Выполнено")})));
        }
    } else {
        m_filterModels.append(QSharedPointer<SingleChoiceFilterViewModel>::create(
            CompletedAtId, tr("Период завершения"),
            elements({tr("За сегодня"), tr("За неделю"), tr("За месяц"), tr("Задать период")}), false));
    }
    emit filtersModelsCountChanged(m_filterModels.size());
}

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
    setSortType();
    invalidateFilter();
    saveFilters();
    emit filtersAccepted();
}

void TasksFilterModel::setTaskFilter(const QString &newTaskFilter)
{
    updateSourceModel(m_sourceModel, false);
    m_searchText = newTaskFilter;
    invalidateFilter();
    emit filtersAccepted();
}

void TasksFilterModel::setSortType()
{
    SingleChoiceButtonsFilterViewModel *buttons = nullptr;
    for (const auto &filter : qAsConst(m_filterModels)) {
        if (filter->filterId() == SortingId) {
            buttons = qobject_cast<SingleChoiceButtonsFilterViewModel *>(filter.data());
            break;
        }
    }
    if (!buttons || !buttons->isSet()) {
        setSortRole(BaseTaskListModel::NameRole);
        sort(0, Qt::AscendingOrder);
        return;
    }
    const int index = buttons->selectedIndex();
    switch (index) {
    case 0:
        setSortRole(m_showExecuted ? BaseTaskListModel::CompletedAtRole : BaseTaskListModel::CreationAndStartRole);
        break;
    case 1:
        setSortRole(BaseTaskListModel::PriorityRole);
        break;
    case 2:
        setSortRole(BaseTaskListModel::PlanTimeVksRole);
        break;
    case 3:
        setSortRole(BaseTaskListModel::DistanceNumericRole);
        break;
    default:
        setSortRole(BaseTaskListModel::NameRole);
        break;
    }
    sort(0, buttons->buttonState(index) == SingleChoiceButtonsFilterViewModel::ASC ? Qt::AscendingOrder
                                                                                     : Qt::DescendingOrder);
    emit layoutChanged();
}

QString TasksFilterModel::distanceLabel() const
{
    return tr("Удаленности");
}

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
    m_searchText.clear();
    m_sourceModel = model;
    // Resets the proxy, even for the model it already shows.
    setSourceModel(model);
    if (resetSorting)
        setSortType();
    acceptFilters();
}

void TasksFilterModel::resetToDefaults()
{
    m_searchText.clear();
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
        switch (filter->filterId()) {
        case SortingId:
            if (!buttons)
                break;
            {
                const QPair<int, int> sorting = m_filtersInteractor->getSorting();
                buttons->setButtonState(sorting.first,
                                        SingleChoiceButtonsFilterViewModel::ButtonStates(sorting.second));
            }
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
                m_filtersInteractor->setSorting(index, index == -1 ? 0 : int(buttons->buttonState(index)));
            }
            continue;
        case DistanceId:
            if (!slider)
                break;
            m_filtersInteractor->setDistanceFilter(slider->currentPosition());
            continue;
        case CompletedAtId:
            if (!single)
                break;
            m_filtersInteractor->setCompletedAtFilter(single->selectedIndexes());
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
    if (!sourceModel())
        return false;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return matchesSearch(index) && matchesFilters(index);
}

bool TasksFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (sortRole() != BaseTaskListModel::CreationAndStartRole)
        return QSortFilterProxyModel::lessThan(left, right);
    // The pair (creation time, start time), compared in that order.
    const QVariantList leftPair = left.data(sortRole()).toList();
    const QVariantList rightPair = right.data(sortRole()).toList();
    for (int i = 0; i < 2; ++i) {
        const qint64 leftValue = leftPair.value(i).toLongLong();
        const qint64 rightValue = rightPair.value(i).toLongLong();
        if (leftValue != rightValue)
            return leftValue < rightValue;
    }
    return false;
}

bool TasksFilterModel::matchesSearch(const QModelIndex &index) const
{
    if (m_searchText.isEmpty())
        return true;
    const auto contains = [this](const QString &text) { return text.contains(m_searchText, Qt::CaseInsensitive); };
    if (m_sourceModel) {
        const QString taskNumber = index.data(BaseTaskListModel::TaskNumberRole).toString();
        const int dimensions = m_sourceModel->dimensionSize(taskNumber);
        for (int i = 0; i < dimensions; ++i) {
            if (contains(m_sourceModel->dimensionValue(i)) || contains(m_sourceModel->dimensionLabel(i)))
                return true;
        }
        const int measures = m_sourceModel->measuresSize(taskNumber);
        for (int i = 0; i < measures; ++i) {
            if (contains(m_sourceModel->measuresValue(i)) || contains(m_sourceModel->measuresLabel(i)))
                return true;
        }
    }
    return contains(index.data(BaseTaskListModel::NameRole).toString())
        || contains(index.data(BaseTaskListModel::TaskNumberRole).toString())
        || contains(index.data(BaseTaskListModel::UpdateDateRole).toString());
}

bool TasksFilterModel::matchesFilters(const QModelIndex &index) const
{
    const QString type = index.data(BaseTaskListModel::TypeRole).toString();
    if (type == TaskListKinds::executed && !m_showExecuted)
        return false;
    if (m_showExecuted && (type == TaskListKinds::my || type == TaskListKinds::inProgress))
        return false;
    if (!m_showExecuted && !matchesOverdue(index))
        return false;
    for (const auto &filter : m_filterModels) {
        if (filter->isSet() && !matchesFilter(*filter, index))
            return false;
    }
    return true;
}

bool TasksFilterModel::matchesOverdue(const QModelIndex &index) const
{
    const qint64 planTime = index.data(BaseTaskListModel::PlanTimeVksRole).toLongLong();
    if (planTime <= 0)
        return m_hideOverdue;
    const float hours = float(m_clock().toSecsSinceEpoch() - planTime) / 3600;
    const bool overdue = hours > kOverdueHours;
    return m_hideOverdue ? !overdue : overdue;
}

bool TasksFilterModel::matchesFilter(const BaseFilterViewModel &filter, const QModelIndex &index) const
{
    const auto *selectable = qobject_cast<const SelectableFilterViewModel *>(&filter);
    switch (filter.filterId()) {
    case PriorityId:
    case StageId:
    case StateId: {
        if (!selectable)
            return true;
        const int role = filter.filterId() == PriorityId ? BaseTaskListModel::PriorityRole
            : filter.filterId() == StateId               ? BaseTaskListModel::StatusRole
                                                         : BaseTaskListModel::NameRole;
        const QVariant value = index.data(role);
        for (int element : selectable->selectedIndexes()) {
            const bool matches = filter.filterId() == PriorityId
                ? value.toInt() == selectable->dataElement(element).toInt()
                : value.toString() == selectable->titleElement(element);
            if (matches)
                return true;
        }
        return false;
    }
    case DistanceId: {
        const auto *slider = qobject_cast<const SliderFilterViewModel *>(&filter);
        const int distance = index.data(BaseTaskListModel::DistanceNumericRole).toInt();
        return !slider || (distance != 0 && distance <= slider->currentValue());
    }
    case ExecBeforeId:
    case PlannedId:
    case CompletedAtId: {
        if (!selectable)
            return true;
        const int role = filter.filterId() == ExecBeforeId ? BaseTaskListModel::PlanTimeVksRole
            : filter.filterId() == PlannedId               ? BaseTaskListModel::PlannedStartRole
                                                           : BaseTaskListModel::CompletedAtRole;
        const qint64 seconds = index.data(role).toLongLong();
        for (int element : selectable->selectedIndexes()) {
            if (matchesDateElement(filter, element, filter.filterId(), seconds))
                return true;
        }
        return false;
    }
    default:
        return true;
    }
}

bool TasksFilterModel::matchesDateElement(const BaseFilterViewModel &filter, int element, int filterId,
                                          qint64 seconds) const
{
    if (seconds <= 0)
        return false;
    const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds);
    const QDate today = m_clock().date();
    const qint64 daysAhead = today.daysTo(time.date());
    switch (filterId * 10 + element) {
    case ExecBeforeId * 10 + 0:
    case PlannedId * 10 + 0:
        return daysAhead == 0;
    case ExecBeforeId * 10 + 1:
    case PlannedId * 10 + 1:
        return daysAhead >= 0 && daysAhead <= 6;
    case ExecBeforeId * 10 + 2:
        return daysAhead >= 7;
    case ExecBeforeId * 10 + 3:
    case PlannedId * 10 + 2:
        return daysAhead < 0;
    case CompletedAtId * 10 + 0:
        return daysAhead == 0;
    case CompletedAtId * 10 + 1:
        return -daysAhead >= 0 && -daysAhead <= 6;
    case CompletedAtId * 10 + 2:
        return -daysAhead >= 0 && -daysAhead <= 30;
    case CompletedAtId * 10 + 3: {
        const auto *single = qobject_cast<const SingleChoiceFilterViewModel *>(&filter);
        if (!single)
            return false;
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
