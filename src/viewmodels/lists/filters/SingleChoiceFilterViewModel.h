#pragma once

#include "viewmodels/lists/filters/SelectableFilterViewModel.h"

/**
 * A choice filter with at most one element selected. In radio-group mode one element is always
 * selected. The period element keeps its date range here.
 */
class SingleChoiceFilterViewModel : public SelectableFilterViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool m_isRadioGroupMode READ isRadioGroupMode CONSTANT)

public:
    SingleChoiceFilterViewModel(int filterId, const QString &title, const QList<SelectableFilterItem> &elements,
                                bool isRadioGroupMode);

    Q_INVOKABLE void setIsSelected(int index, bool isSelected) override;
    /** Texts in the form "dd.MM.yyyy"; neither the selection nor a title changes. */
    Q_INVOKABLE void setDatesForFilter(const QString &fromDateString, const QString &toDateString);

    bool isRadioGroupMode() const { return m_isRadioGroupMode; }
    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }
    /** Writes the range into every period element's title; a rewritten title still names the period. */
    void updatePeriodTitle(const QString &from, const QString &to);

signals:
    void isSelectedChanged();
    void isSetDatesChanged(QString fromDate, QString toDate);

private:
    QString m_fromDate;
    QString m_toDate;
    const bool m_isRadioGroupMode;
};
