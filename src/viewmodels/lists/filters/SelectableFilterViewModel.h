#pragma once

#include "viewmodels/lists/filters/BaseFilterViewModel.h"
#include "viewmodels/lists/filters/SelectableFilterItem.h"

#include <QList>
#include <QVariant>

/** A filter made of a fixed list of elements that can be selected. */
class SelectableFilterViewModel : public BaseFilterViewModel
{
    Q_OBJECT

public:
    SelectableFilterViewModel(int filterId, const QString &title, const QList<SelectableFilterItem> &elements);

    Q_INVOKABLE virtual QString titleElement(int index) const;
    Q_INVOKABLE virtual bool isSelected(int index) const;
    Q_INVOKABLE virtual void setIsSelected(int index, bool isSelected) = 0;
    Q_INVOKABLE virtual int titleElementsSize() const { return m_elements.size(); }
    Q_INVOKABLE QList<int> selectedIndexes() const;
    Q_INVOKABLE bool searchNeeded() const { return m_searchNeeded; }

    void setSearchNeeded(bool searchNeeded) { m_searchNeeded = searchNeeded; }
    /** A null value, with a warning, for an index outside the list. */
    QVariant dataElement(int index) const;

public slots:
    void updateIsSet() override;

protected:
    bool isIndexValid(int index) const { return index >= 0 && index < m_elements.size(); }

    QList<SelectableFilterItem> m_elements;

private:
    bool m_searchNeeded = false;
};
