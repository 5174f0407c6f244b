/*
 * Proxies the notification rows for the pages: the radio choices and the search text decide which
 * rows pass, and the grouping choice picks the role the rows are sorted by. The filter models hold
 * what is ticked at the moment, while FiltersInteractor keeps the accepted indexes. Filter models
 * have to be built before the stored indexes can be put into them, so a rebuild is followed by a
 * restore. Accepting goes the other way: it sorts, filters again and then writes the indexes back.
 */
#include "NotificationsFilterModel.h"

#include "common/constants/FilterKeys.h"
#include "interactors/filters/FiltersInteractor.h"
#include "viewmodels/lists/NotificationsModel.h"
#include "viewmodels/lists/filters/SingleChoiceFilterViewModel.h"

#include <QDebug>
#include <QSet>

namespace {
/** Where each filter's selected index is kept. */
struct StoredIndex
{
    // Read by restoreFilters and written by acceptFilters through member pointers, so one table
    // serves both directions. A filter id without an entry is neither restored nor saved.
    int (FiltersInteractor::*get)() const;
    void (FiltersInteractor::*set)(int);
};

const QHash<int, StoredIndex> &storedIndexes()
{
    // Built on the first call and shared by every later one, so iterators from separate calls can
    // be compared with each other.
    static const QHash<int, StoredIndex> indexes = {
        {NotificationsFilterModel::GroupId,
         {&FiltersInteractor::getNotificationGroupFilter, &FiltersInteractor::setNotificationGroupFilter}},
        {NotificationsFilterModel::UpdatedAtId,
         {&FiltersInteractor::getNotificationUpdatedAtFilter, &FiltersInteractor::setNotificationUpdatedAtFilter}},
        {NotificationsFilterModel::UnseenId,
         {&FiltersInteractor::getNotificationUnseenFilter, &FiltersInteractor::setNotificationUnseenFilter}},
        {NotificationsFilterModel::TypeId,
         {&FiltersInteractor::getNotificationTypeFilter, &FiltersInteractor::setNotificationTypeFilter}},
        {NotificationsFilterModel::IsVksId,
         {&FiltersInteractor::getNotificationIsVksFilter, &FiltersInteractor::setNotificationIsVksFilter}},
    };
    return indexes;
}

/** The sort role of each element of the grouping filter; 3 and 4 are not in role order. */
const QList<int> kGroupingRoles = {NotificationsModel::UpdatedAtRole, NotificationsModel::TypeRole,
                                   NotificationsModel::IsEventAssigmentRole, NotificationsModel::IsEventReminderRole,
                                   NotificationsModel::IsEventTimeChangeRole};

const QString kOther = QStringLiteral("Другое");
} // namespace

NotificationsFilterModel::NotificationsFilterModel(NotificationsModel *sourceModel,
                                                   FiltersInteractor *filtersInteractor, QObject *parent)
    : QSortFilterProxyModel(parent), m_sourceModel(sourceModel), m_filtersInteractor(filtersInteractor)
{
    // getFilterModel hands this pointer type to QML, so the meta-type system has to know it.
    qRegisterMetaType<BaseFilterViewModel *>();
    setSourceModel(sourceModel);
    // With the dynamic mode off, a change in the source does not move rows by itself; the order
    // comes from the explicit sort in applyGrouping.
    setDynamicSortFilter(false);
    resetFilterModels();
    restoreFilters();
}

NotificationsFilterModel::~NotificationsFilterModel() = default;

// Element 0 is the default of each filter, grouping included. Grouping by type together with
// unread only gives 2. The live models are read, so a choice counts before it is accepted.
int NotificationsFilterModel::nonDefaultSelectionFiltersCount() const
{
    int count = 0;
    for (const auto &filter : m_filterModels) {
        const auto *selectable = qobject_cast<const SelectableFilterViewModel *>(filter.data());
        if (selectable && !selectable->isSelected(0))
            ++count;
    }
    return count;
}

QString NotificationsFilterModel::getStringGroupingRole() const
{
    // The role names come from the source model, which keeps the result in step with the roles its
    // rows offer.
    const QHash<int, QByteArray> names = m_sourceModel ? m_sourceModel->roleNames() : QHash<int, QByteArray>();
    // Rows sorted by date are sectioned by the period title instead: the raw timestamp would make
    // nearly every row a section of its own.
    if (sortRole() == NotificationsModel::UpdatedAtRole)
        return QString::fromUtf8(names.value(NotificationsModel::DeltaWithCurrTimeRole));
    if (sortRole() > Qt::UserRole && names.contains(sortRole()))
        return QString::fromUtf8(names.value(sortRole()));
    return QString();
}

// Turns a section's raw value into its heading. The names compared here must stay equal to those
// in NotificationsModel::roleNames; an unknown name gives an empty text.
QString NotificationsFilterModel::getGroupText(const QString &roleName, const QVariant &value) const
{
    if (roleName == QLatin1String("isEventAssigment"))
        return value.toBool() ? QStringLiteral("О назначении мероприятия") : kOther;
    if (roleName == QLatin1String("isEventTimeChange"))
        return value.toBool() ? QStringLiteral("Об изменении времени мероприятия") : kOther;
    if (roleName == QLatin1String("isEventReminder"))
        return value.toBool() ? QStringLiteral("Напоминание о времени начала мероприятия") : kOther;
    // The period title is already readable text and passes through unchanged.
    if (roleName == QLatin1String("deltaWithCurrTime"))
        return value.toString();
    if (roleName == QLatin1String("type")) {
        switch (value.toInt()) {
        case 1:
            return QStringLiteral("Контрольное надзорное мероприятие");
        case 2:
            return QStringLiteral("Профилактическое мероприятие");
        case 3:
            return QStringLiteral("Оценка соответствия");
        // The source model reports 0 for a kind outside 1 to 3, which ends up here.
        default:
            return kOther;
        }
    }
    return QString();
}

void NotificationsFilterModel::resetFilterModels()
{
    if (!m_filterModels.isEmpty()) {
        m_filterModels.clear();
        // The count goes to 0 and then to the new size, so a view bound to it notices a rebuild
        // even when the size is the same before and after.
        emit filtersModelsCountChanged(0);
    }
    // The position of a title is its meaning: it is the index that gets stored and that
    // matchesFilter compares, so reordering titles changes what saved choices select.
    const auto radio = [this](int filterId, const QString &title, const QStringList &elements) {
        m_filterModels.append(QSharedPointer<SingleChoiceFilterViewModel>::create(
            filterId, title, SelectableFilterItem::fromTitles(elements), true));
    };
    // The elements must keep the order of kGroupingRoles, which is looked up by the same index.
    radio(GroupId, tr("Группировать по:"),
          {tr("Дате"), tr("Типу мероприятия"), tr("О назначении мероприятия"),
           tr("Напоминание о времени начала мероприятия"), tr("Об изменении времени мероприятия")});
    radio(UpdatedAtId, tr("Время получения:"), {tr("Все"), tr("Сегодня"), tr("Неделя"), tr("Месяц")});
    radio(UnseenId, tr("Статус:"), {tr("Все"), tr("Прочитанные"), tr("Непрочитанные")});
    radio(TypeId, tr("Тип мероприятия:"), {tr("Все"), tr("КНМ"), tr("ПМ"), tr("ОС")});
    radio(IsVksId, tr("Наличие ВКС:"), {tr("Все"), tr("С ВКС"), tr("Без ВКС")});
    emit filtersModelsCountChanged(m_filterModels.size());
}

// Drops choices that were ticked but not accepted and shows the stored ones again.
void NotificationsFilterModel::initFilterModels()
{
    resetFilterModels();
    restoreFilters();
}

BaseFilterViewModel *NotificationsFilterModel::getFilterModel(int pos)
{
    return BaseFilterViewModel::forQml(m_filterModels, pos);
}

void NotificationsFilterModel::acceptFilters()
{
    if (m_sourceModel)
        emit m_sourceModel->layoutChanged();
    applyGrouping();
    invalidateFilter();
    for (const auto &filter : qAsConst(m_filterModels)) {
        const auto *selectable = qobject_cast<const SelectableFilterViewModel *>(filter.data());
        const auto stored = storedIndexes().constFind(filter->filterId());
        if (!selectable || stored == storedIndexes().constEnd())
            continue;
        // A radio filter has one index to keep. With the third status element ticked, 2 is stored;
        // with nothing ticked, 0.
        const QList<int> selected = selectable->selectedIndexes();
        (m_filtersInteractor->*stored->set)(selected.isEmpty() ? 0 : selected.first());
    }
    // Emitted after the loop, so a listener that reads the interactor finds the new indexes.
    emit filtersAccepted();
}

void NotificationsFilterModel::setNotificationFilter(const QString &newNotificationFilter)
{
    // The text is emptied first, so the choices are accepted, saved and announced without a
    // search; a listener of filtersAccepted still sees an empty searchFilter. The new text narrows
    // the rows afterwards.
    m_searchText = QString();
    // Resets the proxy, even for the model it already shows.
    setSourceModel(m_sourceModel);
    acceptFilters();
    m_searchText = newNotificationFilter;
    invalidateFilter();
}

void NotificationsFilterModel::forgetChoices()
{
    m_searchText.clear();
    resetFilterModels();
    restoreFilters();
    applyGrouping();
    // Restoring only sorts; the rows have to be tested again against the restored choices and the
    // emptied text.
    invalidateFilter();
}

void NotificationsFilterModel::restoreFilters()
{
    for (const auto &filter : qAsConst(m_filterModels)) {
        auto *selectable = qobject_cast<SelectableFilterViewModel *>(filter.data());
        const auto stored = storedIndexes().constFind(filter->filterId());
        if (!selectable || stored == storedIndexes().constEnd())
            continue;
        // Only the models change here. Apart from grouping, the restored choices reach the rows
        // when they are next filtered.
        selectable->setIsSelected((m_filtersInteractor->*stored->get)(), true);
        if (filter->filterId() == GroupId)
            applyGrouping();
    }
}

void NotificationsFilterModel::applyGrouping()
{
    // The update time stays the sort role when grouping has no choice or its index lies outside
    // kGroupingRoles.
    int role = NotificationsModel::UpdatedAtRole;
    for (const auto &filter : qAsConst(m_filterModels)) {
        if (filter->filterId() != GroupId)
            continue;
        const auto *selectable = qobject_cast<const SelectableFilterViewModel *>(filter.data());
        if (selectable && selectable->isSet())
            role = kGroupingRoles.value(selectable->selectedIndexes().first(), NotificationsModel::UpdatedAtRole);
        break;
    }
    setSortRole(role);
    // Descending puts the newest first by date. For a yes/no role, such as element 3, the
    // reminders, the matching rows come before the others.
    sort(0, Qt::DescendingOrder);
    emit layoutChanged();
}

// A row must pass the search and every set filter. Grouping is left out because it only orders
// rows.
bool NotificationsFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!sourceModel())
        return false;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!matchesSearch(index))
        return false;
    for (const auto &filter : m_filterModels) {
        if (filter->filterId() != GroupId && filter->isSet() && !matchesFilter(*filter, index))
            return false;
    }
    return true;
}

bool NotificationsFilterModel::matchesSearch(const QModelIndex &index) const
{
    if (m_searchText.isEmpty())
        return true;
    if (index.data(NotificationsModel::BodyRole).toString().contains(m_searchText, Qt::CaseInsensitive)
        || index.data(NotificationsModel::TitleRole).toString().contains(m_searchText, Qt::CaseInsensitive))
        return true;
    if (!m_sourceModel)
        return false;
    // Dimensions are searched last, and only those named in NotificationSearch::dimensions count;
    // the text is looked for in their values, not in their names.
    for (const DimensionItem &dimension : m_sourceModel->dimensionsAt(index)) {
        if (NotificationSearch::dimensions.contains(dimension.entityName)
            && dimension.entityValueName.contains(m_searchText, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool NotificationsFilterModel::matchesFilter(const BaseFilterViewModel &filter, const QModelIndex &index) const
{
    const auto *selectable = qobject_cast<const SelectableFilterViewModel *>(&filter);
    if (!selectable)
        return true;
    const QList<int> selected = selectable->selectedIndexes();
    if (selected.isEmpty())
        return true;
    const int element = selected.first();
    // The first element of each filter lets every row through.
    if (element == 0)
        return true;
    switch (filter.filterId()) {
    case UpdatedAtId: {
        // Taken from the source model, so the filter and the period titles count days from the
        // same date.
        const QDate today = m_sourceModel ? m_sourceModel->today() : QDate::currentDate();
        const qint64 days =
            NotificationsModel::daysSinceUpdate(index.data(NotificationsModel::UpdatedAtRole).toLongLong(), today);
        // The week and the month include today.
        const qint64 lastDay = element == 1 ? 0 : element == 2 ? 6 : 30;
        // An update dated tomorrow gives -1 and fails all three periods. Six days ago passes the
        // week, seven days ago only the month.
        return days >= 0 && days <= lastDay;
    }
    case UnseenId:
        // Element 2 wants unread rows and element 1 read ones, so the comparison covers both.
        return index.data(NotificationsModel::IsUnseenRole).toBool() == (element == 2);
    case TypeId:
        // The elements 1 to 3 are the same numbers as the values of TypeRole.
        return index.data(NotificationsModel::TypeRole).toInt() == element;
    case IsVksId:
        return index.data(NotificationsModel::IsVksRole).toBool() == (element == 1);
    default:
        return true;
    }
}
