#pragma once

#include "model/account/ScreenData.h"

#include <QList>
#include <QString>

/** Keeps the screens of the signed-in user and answers which screen to start with. */
class StartScreenProvider
{
public:
    StartScreenProvider() = default;

    void setScreens(const QList<ScreenData> &screens);
    void setOpenedTasksStart(bool openedTasksStart);
    QString startScreen() const;

private:
    int m_startScreenId = -1;
    bool m_openedTasksStart = false;
    QList<ScreenData> m_screens;
};
