#pragma once

#include <functional>

class InfoConnectionsModel;

/**
 * The busy indicator held by one server operation: shown once at the start, hidden once, however many
 * of the operation's callbacks end it (a task taken whose files then fail reports twice).
 */
class BusyIndicatorLease
{
public:
    /** Shows the indicator; the function returned hides it, the first time it is called only. */
    static std::function<void()> show(InfoConnectionsModel *info);
};
