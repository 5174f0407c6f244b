#pragma once

#include <QString>

/** Keeps the screens of the signed-in user and answers which screen to start with. */
class StartScreenProvider
{
public:
    StartScreenProvider() = default;

    /** The first screen the sign-in reply lists; only it can be the start screen. */
    void setFirstScreen(int id, const QString &name);
    void clearScreens();
    void setOpenedTasksStart(bool openedTasksStart);
    QString startScreen() const;

private:
    int m_startScreenId = -1;
    bool m_openedTasksStart = false;
    bool m_hasFirstScreen = false;
    int m_firstScreenId = 0;
    QString m_firstScreenName;
};
