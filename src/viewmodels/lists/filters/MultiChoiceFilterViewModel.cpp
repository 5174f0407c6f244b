/*
 * Changes one element at a time and leaves the others alone, by index for the page or by data for
 * a restored choice; both ways then recompute whether the filter restricts anything.
 */
#include "MultiChoiceFilterViewModel.h"

#include <QDebug>

MultiChoiceFilterViewModel::MultiChoiceFilterViewModel(int filterId, const QString &title,
                                                       const QList<SelectableFilterItem> &elements)
    : SelectableFilterViewModel(filterId, title, elements)
{
    setObjectName(QStringLiteral("MultiChoiceFilterViewModel"));
}

void MultiChoiceFilterViewModel::setIsSelected(int index, bool isSelected)
{
    if (!isIndexValid(index)) {
        qInfo() << "Invalid index:" << index;
        return;
    }
    m_elements[index].isSelected = isSelected;
    // Comes before the signal, so that a slot reading isSet() sees the new state.
    updateIsSet();
    emit isSelectedChanged();
}

void MultiChoiceFilterViewModel::setIsSelectedByData(const QVariant &data, bool isSelected)
{
    for (SelectableFilterItem &element : m_elements) {
        if (element.data == data) {
            element.data = data;
            element.isSelected = isSelected;
            updateIsSet();
            // With duplicate data the later elements keep their state.
            return;
        }
    }
}
