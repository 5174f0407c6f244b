/*
 * Keeps the element list and answers index queries from it, with an empty, false or null result
 * for an index outside the list. How a selection changes is left to the subclasses, which call
 * updateIsSet after writing to the elements.
 */
#include "SelectableFilterViewModel.h"

#include <QDebug>

SelectableFilterViewModel::SelectableFilterViewModel(int filterId, const QString &title,
                                                     const QList<SelectableFilterItem> &elements)
    : BaseFilterViewModel(filterId, title)
    , m_elements(elements)
{
}

QString SelectableFilterViewModel::titleElement(int index) const
{
    if (!isIndexValid(index)) {
        qInfo() << "Invalid index:" << index;
        return QString();
    }
    return m_elements.at(index).title;
}

bool SelectableFilterViewModel::isSelected(int index) const
{
    if (!isIndexValid(index)) {
        qInfo() << "Invalid index:" << index << m_elements.size();
        return false;
    }
    return m_elements.at(index).isSelected;
}

QList<int> SelectableFilterViewModel::selectedIndexes() const
{
    // Rebuilt from the flags on each call, in ascending order: flags false, true, true give 1 and
    // 2.
    QList<int> indexes;
    for (int i = 0; i < m_elements.size(); ++i) {
        if (m_elements.at(i).isSelected)
            indexes.append(i);
    }
    return indexes;
}

QVariant SelectableFilterViewModel::dataElement(int index) const
{
    if (!isIndexValid(index)) {
        qWarning() << "Invalid index:" << index;
        return QVariant();
    }
    return m_elements.at(index).data;
}

void SelectableFilterViewModel::updateIsSet()
{
    // Derived from the flags rather than counted, so unselecting the last selected element clears
    // it.
    setIsSet(!selectedIndexes().isEmpty());
}
