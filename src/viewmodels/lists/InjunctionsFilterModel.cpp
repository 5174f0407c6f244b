/*
 * Filters and sorts the injunction rows of a source list by search text, state, federal subject
 * and two date periods. Row checks read the live ticks of the filter models, while
 * m_heldSelections keeps the ticks as last accepted. acceptFilters takes that snapshot, sorts and
 * filters; initFilterModels builds fresh filter models and puts the snapshot back, so ticks that
 * were not accepted are lost. Filter models are found by id, and their elements are known by
 * position, so the order of the elements is part of the logic.
 */
#include "InjunctionsFilterModel.h"

#include "common/constants/DisplayFormats.h"
#include "viewmodels/lists/filters/MultiChoiceFilterViewModel.h"
#include "viewmodels/progress/InjunctionsListModel.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSet>

namespace {

const QList<SelectableFilterItem> &subjectElements()
{
    // Built on the first call and then shared. Selections are held as positions in this list, so
    // its order must stay the same while the program runs.
    static const QList<SelectableFilterItem> elements = [] {
        QList<SelectableFilterItem> items;
        for (const auto &region : Regions::names)
            items.append(SelectableFilterItem(region.second));
        return items;
    }();
    return elements;
}

bool isSet(const boost::optional<QDate> &date)
{
    return date && date->isValid();
}

/** A row's date within a period; without a start every row passes, without an end only the start day. */
bool withinPeriod(const QDate &date, const boost::optional<QDate> &from, const boost::optional<QDate> &to)
{
    // Both ends are inclusive: from 3 to 5 March, the 5th passes and the 6th does not. An end
    // without a start filters nothing, and a row with no valid date fails once a start is set.
    if (!isSet(from))
        return true;
    if (isSet(to))
        return date.isValid() && *from <= date && date <= *to;
    return date.isValid() && date == *from;
}

bool isDefaultStateSelection(const SelectableFilterViewModel &filter)
{
    // The default is everything ticked but the last element: for four elements, true, true, true,
    // false. restoreSelections applies the same pattern, so the two must change together.
    const int last = filter.titleElementsSize() - 1;
    for (int i = 0; i <= last; ++i) {
        if (filter.isSelected(i) != (i != last))
            return false;
    }
    return true;
}

} // namespace

InjunctionsFilterModel::InjunctionsFilterModel(InjunctionsListModel *source, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_source(source)
{
    qRegisterMetaType<BaseFilterViewModel *>();
    setSourceModel(source);
    // The order is renewed by the explicit sort in acceptFilters, not by changes in the source
    // rows.
    setDynamicSortFilter(false);
    resetFilterModels();
    restoreSelections();
}

InjunctionsFilterModel::~InjunctionsFilterModel() = default;

void InjunctionsFilterModel::resetFilterModels()
{
    // Listeners see the count fall to 0 and rise again. Without this step the count would go from
    // 2 to 2, and nothing would show that the old models are gone.
    if (!m_filterModels.isEmpty()) {
        m_filterModels.clear();
        emit filtersModelsCountChanged(0);
    }
    // matchesState switches on these positions 0 to 3, and the last one is the element left out by
    // default, so a new or moved element needs changes there as well.
    m_filterModels.append(QSharedPointer<MultiChoiceFilterViewModel>::create(
        StateId, tr("Статус исполнения предписания"),
        QList<SelectableFilterItem>{{tr("Есть нарушения к устранению"), true},
                                    {tr("Есть нарушения, ожидающие оценки"), true},
                                    {tr("Часть нарушений устранена"), true},
                                    {tr("Все нарушения устранены"), false}}));
    m_filterModels.append(
        QSharedPointer<MultiChoiceFilterViewModel>::create(SubjectId, tr("Субъекты РФ"), subjectElements()));
    for (const auto &filter : qAsConst(m_filterModels))
        filter->updateIsSet();
    emit filtersModelsCountChanged(m_filterModels.size());
}

void InjunctionsFilterModel::forgetChoices()
{
    // The held ticks go too, or the next initFilterModels would bring them back. Refiltering comes
    // last, when the rows are tested against the cleared values.
    m_searchText.clear();
    m_heldSelections.clear();
    resetDatePeriodFilters();
    resetFilterModels();
    m_selectedFiltersCount = 0;
    invalidateFilter();
}

void InjunctionsFilterModel::resetDatePeriodFilters()
{
    m_executionFrom = boost::none;
    m_executionTo = boost::none;
    m_injunctionFrom = boost::none;
    m_injunctionTo = boost::none;
}

void InjunctionsFilterModel::initFilterModels()
{
    resetFilterModels();
    restoreSelections();
}

BaseFilterViewModel *InjunctionsFilterModel::getFilterModel(int pos)
{
    return BaseFilterViewModel::forQml(m_filterModels, pos);
}

void InjunctionsFilterModel::acceptFilters()
{
    if (m_source) {
        // The source has not changed; the proxy listens to this pair of signals and drops its row
        // mapping, so the sort below starts from a fresh one.
        emit m_source->layoutAboutToBeChanged();
        emit m_source->layoutChanged();
    }
    m_heldSelections.clear();
    for (const auto &filter : qAsConst(m_filterModels)) {
        if (const auto *choice = qobject_cast<const SelectableFilterViewModel *>(filter.data()))
            m_heldSelections.insert(filter->filterId(), choice->selectedIndexes());
    }
    sort(0, Qt::AscendingOrder);
    invalidateFilter();
    emit filtersAccepted();
    selectedFiltersCountChanged();
}

void InjunctionsFilterModel::setInjunctionFilter(const QString &newInjunctionFilter)
{
    // The rows are first accepted and sorted with no search text, and the text then just removes
    // rows from that order. Since acceptFilters runs here, a new search also accepts the ticks
    // currently set in the filter models.
    m_searchText = QString();
    // Resets the proxy over the same list before the new text applies.
    setSourceModel(m_source);
    acceptFilters();
    m_searchText = newInjunctionFilter;
    invalidateFilter();
}

void InjunctionsFilterModel::selectInjunction(int index)
{
    // The index is a row of the filtered and sorted view, while the source needs its own: view row
    // 0 may be source row 7.
    const QModelIndex sourceIndex = mapToSource(this->index(index, 0));
    if (!sourceIndex.isValid() || !m_source) {
        qWarning("Injunctions List Model index %d is not valid", sourceIndex.row());
        return;
    }
    m_source->selectInjunction(sourceIndex.row());
}

void InjunctionsFilterModel::selectedFiltersCountChanged()
{
    int count = 0;
    // A period counts once, by its start, because an end alone filters nothing. An issue period
    // plus three ticked subjects gives 2.
    if (isSet(m_executionFrom))
        ++count;
    if (isSet(m_injunctionFrom))
        ++count;
    if (const SelectableFilterViewModel *state = selectable(StateId); state && !isDefaultStateSelection(*state))
        ++count;
    if (const SelectableFilterViewModel *subjects = selectable(SubjectId);
        subjects && !subjects->selectedIndexes().isEmpty())
        ++count;
    m_selectedFiltersCount = count;
}

BaseFilterViewModel *InjunctionsFilterModel::getStateFilterModel()
{
    for (int pos = 0; pos < m_filterModels.size(); ++pos) {
        if (m_filterModels.at(pos)->filterId() == StateId)
            return getFilterModel(pos);
    }
    return nullptr;
}

BaseFilterViewModel *InjunctionsFilterModel::getSubjectFilterModel()
{
    for (int pos = 0; pos < m_filterModels.size(); ++pos) {
        if (m_filterModels.at(pos)->filterId() == SubjectId)
            return getFilterModel(pos);
    }
    return nullptr;
}

void InjunctionsFilterModel::resetSubjectFilterModel()
{
    for (const auto &filter : qAsConst(m_filterModels)) {
        auto *subjects = qobject_cast<SelectableFilterViewModel *>(filter.data());
        if (filter->filterId() != SubjectId || !subjects)
            continue;
        // Clears the live ticks without refiltering; the held ones stay until acceptFilters, so
        // initFilterModels can still restore them.
        for (int i = 0; i < subjects->titleElementsSize(); ++i)
            subjects->setIsSelected(i, false);
    }
}

QStringList InjunctionsFilterModel::capitalisedWords(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList words;
    for (const QString &piece : text.split(blanks, Qt::SkipEmptyParts)) {
        const QChar first = piece.at(0);
        // Words in lower case or starting with a sign are dropped: "Московская область" gives
        // "Московская", and "Республика Саха (Якутия)" gives "Республика" and "Саха".
        const bool latinCapital = first >= QLatin1Char('A') && first <= QLatin1Char('Z');
        const bool otherCapital = first.unicode() > 127 && first.category() == QChar::Letter_Uppercase;
        if (latinCapital || otherCapital)
            words.append(piece);
    }
    return words;
}

bool InjunctionsFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!sourceModel())
        return false;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!matchesSearch(index))
        return false;
    // Both filters are asked whatever their selection.
    const SelectableFilterViewModel *state = selectable(StateId);
    const SelectableFilterViewModel *subjects = selectable(SubjectId);
    // A missing model lets the row pass, but an empty selection differs: no ticked state hides
    // every row, while no ticked subject hides none.
    const bool stateMatches = !state || matchesState(*state, index);
    const bool subjectMatches = !subjects || matchesSubject(*subjects, index);
    if (!stateMatches || !subjectMatches)
        return false;
    return withinPeriod(index.data(InjunctionsListModel::PlannedDate).toDate(), m_executionFrom, m_executionTo)
        && withinPeriod(index.data(InjunctionsListModel::IssueDate).toDate(), m_injunctionFrom, m_injunctionTo);
}

bool InjunctionsFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Violations to fix, then awaiting evaluation, fixed, appealed, then the rest; each group by planned date.
    for (const int flag : {InjunctionsListModel::HaveNotFixed, InjunctionsListModel::HaveAwaitingEvaluation,
                           InjunctionsListModel::HaveFixed, InjunctionsListModel::HaveSuccessfullyAppealed}) {
        // The first flag on which the rows differ decides, whatever the dates. If both have it,
        // the later flags are skipped: two rows with violations to fix, planned for 1 and 20 May,
        // go by date even if just one also has fixed ones.
        const bool leftSet = left.data(flag).toBool();
        if (leftSet != right.data(flag).toBool())
            return leftSet;
        if (leftSet)
            break;
    }
    return left.data(InjunctionsListModel::PlannedDate).toDate() < right.data(InjunctionsListModel::PlannedDate).toDate();
}

void InjunctionsFilterModel::restoreSelections()
{
    for (const int filterId : {int(StateId), int(SubjectId)}) {
        SelectableFilterViewModel *filter = selectable(filterId);
        if (!filter)
            continue;
        const auto held = m_heldSelections.constFind(filterId);
        const int count = filter->titleElementsSize();
        for (int i = 0; i < count; ++i) {
            // A held but empty selection means that everything was unticked and is restored as
            // such; the defaults apply when nothing is held for the filter. They tick each state
            // but the last, and no subject.
            if (held != m_heldSelections.constEnd())
                filter->setIsSelected(i, held->contains(i));
            else
                filter->setIsSelected(i, filterId == StateId && i != count - 1);
        }
    }
    selectedFiltersCountChanged();
}

SelectableFilterViewModel *InjunctionsFilterModel::selectable(int filterId) const
{
    for (const auto &filter : m_filterModels) {
        if (filter->filterId() == filterId)
            return qobject_cast<SelectableFilterViewModel *>(filter.data());
    }
    return nullptr;
}

bool InjunctionsFilterModel::matchesSearch(const QModelIndex &index) const
{
    // The text must occur whole within a single field; words spread over two fields do not match.
    if (m_searchText.isEmpty())
        return true;
    for (const int role : {InjunctionsListModel::TypeOfControl, InjunctionsListModel::ErknmKnmId,
                           InjunctionsListModel::KnoName, InjunctionsListModel::TypeOfEvent,
                           InjunctionsListModel::Address}) {
        if (index.data(role).toString().contains(m_searchText, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool InjunctionsFilterModel::matchesState(const SelectableFilterViewModel &filter, const QModelIndex &index) const
{
    // A row with both unfixed and fixed violations matches elements 0 and 2; one with fixed
    // violations alone matches just 3, so the default ticks hide it. A row with none of the four
    // flags matches no element.
    const bool notFixed = index.data(InjunctionsListModel::HaveNotFixed).toBool();
    const bool awaiting = index.data(InjunctionsListModel::HaveAwaitingEvaluation).toBool();
    const bool settled = index.data(InjunctionsListModel::HaveFixed).toBool()
        || index.data(InjunctionsListModel::HaveSuccessfullyAppealed).toBool();
    for (const int element : filter.selectedIndexes()) {
        switch (element) {
        case 0:
            if (notFixed)
                return true;
            break;
        case 1:
            if (awaiting)
                return true;
            break;
        case 2:
            if (settled && (notFixed || awaiting))
                return true;
            break;
        case 3:
            if (settled && !notFixed && !awaiting)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

bool InjunctionsFilterModel::matchesSubject(const SelectableFilterViewModel &filter, const QModelIndex &index) const
{
    const QList<int> selected = filter.selectedIndexes();
    if (selected.isEmpty())
        return true;
    const QStringList rowWords = capitalisedWords(index.data(InjunctionsListModel::FederalSubjectName).toString());
    // An empty set is contained in any other, so without this check a row with no usable words
    // would match each ticked subject that has some. The check on the subject's words below guards
    // the other direction.
    if (rowWords.isEmpty())
        return false;
    const QSet<QString> rowSet(rowWords.cbegin(), rowWords.cend());
    // One shared word such as "Республика" is not enough: all words of one name must be in the other.
    for (const int element : selected) {
        const QStringList words = capitalisedWords(filter.titleElement(element));
        if (words.isEmpty())
            continue;
        const QSet<QString> subjectSet(words.cbegin(), words.cend());
        // Sets make word order and repeats irrelevant. A row "Татарстан" matches the title
        // "Республика Татарстан", being part of it, while "Республика Крым" does not, as each name
        // has a word the other lacks.
        if (subjectSet.contains(rowSet) || rowSet.contains(subjectSet))
            return true;
    }
    return false;
}
