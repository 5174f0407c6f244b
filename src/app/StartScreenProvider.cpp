#include "StartScreenProvider.h"

#include "PageNames.h"

void StartScreenProvider::setScreens(const QList<ScreenData> &screens)
{
    m_screens = screens;
}

void StartScreenProvider::setOpenedTasksStart(bool openedTasksStart)
{
    m_openedTasksStart = openedTasksStart;
}

QString StartScreenProvider::startScreen() const
{
    if (m_openedTasksStart)
        return PageNames::OpenedTasks;
    // Only the first screen is considered, and only when it is the configured start screen.
    if (m_screens.isEmpty() || m_screens.first().id != m_startScreenId)
        return QString();
    return m_screens.first().name;
}
