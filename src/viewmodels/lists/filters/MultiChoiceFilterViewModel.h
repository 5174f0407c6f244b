#pragma once

#include "viewmodels/lists/filters/SelectableFilterViewModel.h"

/** A choice filter where any number of elements may be selected. */
class MultiChoiceFilterViewModel : public SelectableFilterViewModel
{
    Q_OBJECT

public:
    MultiChoiceFilterViewModel(int filterId, const QString &title, const QList<SelectableFilterItem> &elements);

    Q_INVOKABLE void setIsSelected(int index, bool isSelected) override;
    /** Selects the first element carrying `data`; restoring a saved choice, so no signal. */
    Q_INVOKABLE virtual void setIsSelectedByData(const QVariant &data, bool isSelected);

signals:
    void isSelectedChanged();
};
