/*
 * Builds, compares and prints one screen record; the comparison also serves lists of screens, such
 * as the one in AgentData.
 */
#include "ScreenData.h"

#include <QDebug>

ScreenData::ScreenData(int id, const QString &name, const QString &description, const QString &title,
                       const QString &platform)
    : id(id)
    , name(name)
    , description(description)
    , title(title)
    , platform(platform)
{
}

bool ScreenData::operator==(const ScreenData &other) const
{
    return id == other.id && name == other.name && description == other.description
        && title == other.title && platform == other.platform;
}

QDebug operator<<(QDebug debug, const ScreenData &screen)
{
    // Puts the caller's stream settings back on return; without it nospace() would stay on for
    // whatever is printed next.
    QDebugStateSaver saver(debug);
    // Texts come out quoted, for example (3, "tasks", "", "Tasks", "all").
    debug.nospace() << "(" << screen.id << ", " << screen.name << ", " << screen.description << ", "
                    << screen.title << ", " << screen.platform << ")";
    return debug;
}
