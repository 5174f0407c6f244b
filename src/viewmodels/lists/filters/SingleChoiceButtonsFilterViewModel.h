#pragma once

#include "viewmodels/lists/filters/BaseFilterViewModel.h"

#include <QList>

class GeoManager;

/** A row of sort buttons: at most one is active, in one direction. */
class SingleChoiceButtonsFilterViewModel : public BaseFilterViewModel
{
    Q_OBJECT

public:
    enum ButtonStates { Unselected = 0, ASC = 1, DESC = 2 };
    Q_ENUM(ButtonStates)

    struct FilterButtonItem
    {
        QString title;
        ButtonStates state = Unselected;
    };

    SingleChoiceButtonsFilterViewModel(GeoManager *geoManager, int filterId, const QString &title,
                                       const QList<FilterButtonItem> &buttons);

    Q_INVOKABLE virtual QString titleElement(int index) const;
    Q_INVOKABLE virtual SingleChoiceButtonsFilterViewModel::ButtonStates buttonState(int index) const;
    /** Every other button goes back to Unselected; an index outside the row clears them all silently. */
    Q_INVOKABLE virtual void setButtonState(int index, SingleChoiceButtonsFilterViewModel::ButtonStates state);
    Q_INVOKABLE virtual int titleElementsSize() const { return m_buttons.size(); }
    Q_INVOKABLE bool isGpsActual() const;

    /** -1 when no button is active. */
    int selectedIndex() const { return m_selectedIndex; }

public slots:
    void updateIsSet() override;

signals:
    void buttonStateChanged();

private:
    bool isIndexValid(int index) const { return index >= 0 && index < m_buttons.size(); }

    GeoManager *m_geoManager;
    QList<FilterButtonItem> m_buttons;
    int m_selectedIndex = -1;
};

using FilterButtonItem = SingleChoiceButtonsFilterViewModel::FilterButtonItem;
