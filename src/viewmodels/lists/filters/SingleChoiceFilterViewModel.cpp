/*
 * Moves a single selection among the elements and keeps the period's two dates beside it. The
 * dates and the period title are updated by separate calls, and neither touches the selection.
 */
#include "SingleChoiceFilterViewModel.h"

#include <QDebug>

SingleChoiceFilterViewModel::SingleChoiceFilterViewModel(int filterId, const QString &title,
                                                         const QList<SelectableFilterItem> &elements,
                                                         bool isRadioGroupMode)
    : SelectableFilterViewModel(filterId, title, elements)
    , m_isRadioGroupMode(isRadioGroupMode)
{
    setObjectName(QStringLiteral("SingleChoiceFilterViewModel"));
    // Starts the group on its first element: if only element 2 came in selected, the selection
    // moves to 0. An empty list is just logged.
    if (m_isRadioGroupMode)
        setIsSelected(0, true);
}

void SingleChoiceFilterViewModel::setIsSelected(int index, bool isSelected)
{
    if (!isIndexValid(index)) {
        qInfo() << "Invalid index:" << index;
        return;
    }
    // A radio group can be neither emptied nor re-selected.
    if (m_isRadioGroupMode && (!isSelected || m_elements.at(index).isSelected))
        return;
    // All flags are cleared before one is written, so outside radio mode a call with false leaves
    // nothing selected, whichever index it names.
    for (SelectableFilterItem &element : m_elements)
        element.isSelected = false;
    m_elements[index].isSelected = isSelected;
    updateIsSet();
    emit isSelectedChanged();
}

void SingleChoiceFilterViewModel::setDatesForFilter(const QString &fromDateString, const QString &toDateString)
{
    m_fromDate = fromDateString;
    m_toDate = toDateString;
    emit isSetDatesChanged(fromDateString, toDateString);
}

void SingleChoiceFilterViewModel::updatePeriodTitle(const QString &from, const QString &to)
{
    const QString phrase = tr("Задать период");
    for (SelectableFilterItem &element : m_elements) {
        // Matches on the phrase, not the whole title, so a title that already shows a range is
        // replaced, not extended. A translation of the longer text must therefore contain the
        // translated phrase.
        if (element.title.contains(phrase))
            element.title = tr("Задать период (%1 - %2)").arg(from, to);
    }
}
