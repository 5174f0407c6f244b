#pragma once

#include <QDateTime>

#include <functional>

/** Where the position services read the local time; tests put in their own. */
using LocalClock = std::function<QDateTime()>;

inline QDateTime systemLocalTime()
{
    return QDateTime::currentDateTime();
}
