/*
 * Keeps a row of buttons of which at most one is active, together with the index of that one.
 * setButtonState changes both, and whether the filter is set follows from the index alone, so
 * index and button states must change together.
 */
#include "SingleChoiceButtonsFilterViewModel.h"

#include "device/position/GeoManager.h"

#include <QDebug>

SingleChoiceButtonsFilterViewModel::SingleChoiceButtonsFilterViewModel(GeoManager *geoManager, int filterId,
                                                                       const QString &title,
                                                                       const QList<FilterButtonItem> &buttons)
    : BaseFilterViewModel(filterId, title)
    , m_geoManager(geoManager)
    , m_buttons(buttons)
{
    setObjectName(QStringLiteral("SingleChoiceButtonsFilterViewModel"));
    // Known by name to the meta-object before the first call from QML.
    qRegisterMetaType<SingleChoiceButtonsFilterViewModel::ButtonStates>();
}

QString SingleChoiceButtonsFilterViewModel::titleElement(int index) const
{
    if (!isIndexValid(index)) {
        qInfo() << "Invalid index:" << index;
        return QString();
    }
    return m_buttons.at(index).title;
}

SingleChoiceButtonsFilterViewModel::ButtonStates SingleChoiceButtonsFilterViewModel::buttonState(int index) const
{
    if (!isIndexValid(index)) {
        qInfo() << "Invalid index:" << index;
        return Unselected;
    }
    return m_buttons.at(index).state;
}

void SingleChoiceButtonsFilterViewModel::setButtonState(int index, ButtonStates state)
{
    // Clearing the whole row first keeps a single button active, and makes an invalid index work
    // as a reset.
    for (FilterButtonItem &button : m_buttons)
        button.state = Unselected;
    if (!isIndexValid(index)) {
        m_selectedIndex = -1;
        setIsSet(false);
        return;
    }
    m_selectedIndex = index;
    m_buttons[index].state = state;
    // Switching a button off leaves none active: index 2 with DESC stores 2, then index 2 with
    // Unselected stores -1 and the filter is no longer set.
    if (state == Unselected)
        m_selectedIndex = -1;
    updateIsSet();
    emit buttonStateChanged();
}

bool SingleChoiceButtonsFilterViewModel::isGpsActual() const
{
    // Without a geo manager the position counts as not actual.
    return m_geoManager && m_geoManager->isActual();
}

void SingleChoiceButtonsFilterViewModel::updateIsSet()
{
    setIsSet(m_selectedIndex != -1);
}
