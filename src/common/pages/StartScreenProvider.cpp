#include "common/pages/StartScreenProvider.h"

#include "common/pages/PageNames.h"

void StartScreenProvider::setFirstScreen(int id, const QString &name)
{
    m_hasFirstScreen = true;
    m_firstScreenId = id;
    m_firstScreenName = name;
}

void StartScreenProvider::clearScreens()
{
    m_hasFirstScreen = false;
    m_firstScreenId = 0;
    m_firstScreenName.clear();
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
    if (!m_hasFirstScreen || m_firstScreenId != m_startScreenId)
        return QString();
    return m_firstScreenName;
}
